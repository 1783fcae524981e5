#pragma once

#include "saved_equipment.h"

#include <QColor>
#include <QFont>
#include <QWidget>

class QToolButton;

namespace zelk {

class StatusDot;

// One saved device in a group card: status dot, name, "ip · Porta porta" and the "Mais Ações"
// button. A click anywhere else on the row asks to open the device's web page.
//
// A card may hold hundreds of rows, so a row draws its texts itself and places its two children
// by hand: no labels, no layouts to build and measure.
class EquipmentRow : public QWidget {
    Q_OBJECT
public:
    struct Colors {
        QColor divider;
        QColor text;
        QColor secondaryText;
    };

    EquipmentRow(const SavedEquipment &equipment, const Colors &colors, QWidget *parent = nullptr);

    const SavedEquipment &equipment() const { return m_equipment; }
    // Shows the record, repainting only what changed.
    void setEquipment(const SavedEquipment &equipment);
    void setSeparatorAbove(bool separator);

    static QString addressLine(const SavedEquipment &equipment);
    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked();
    void menuRequested(QWidget *anchor);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRect textRect() const;

    SavedEquipment m_equipment;
    Colors m_colors;
    StatusDot *const m_dot;
    QToolButton *const m_menuButton;
    bool m_separatorAbove = false;
    bool m_pressed = false;
};

} // namespace zelk
