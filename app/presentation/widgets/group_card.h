#pragma once

#include "saved_equipment.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QWidget>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace zelk {

class EquipmentRow;

// One group of saved devices: a header with the fold chevron, the name, the device count and
// the "Opções do Grupo" button, and while open one row per device. Rows are kept between
// updates, so a changed record repaints only its own row.
class GroupCard : public QWidget {
    Q_OBJECT
public:
    struct Colors {
        QColor card;
        QColor divider;
        QColor text;
        QColor secondaryText;
    };

    GroupCard(const QString &groupId, const QString &name, const Colors &colors,
              QWidget *parent = nullptr);

    const QString &groupId() const { return m_groupId; }
    const QString &name() const { return m_name; }
    void setName(const QString &name);
    bool isOpen() const { return m_open; }
    void setOpen(bool open);

    // Shows exactly these records in this order, reusing the rows of records already shown.
    void setEquipments(const QList<SavedEquipment> &equipments);
    // Refreshes the row of the record; false when the record has no row here.
    bool updateEquipment(const SavedEquipment &equipment);
    void removeEquipment(const QString &equipmentId);
    qsizetype equipmentCount() const { return m_rows.size(); }

Q_SIGNALS:
    void headerClicked();
    void optionsRequested(QWidget *anchor);
    void equipmentClicked(EquipmentRow *row);
    void equipmentMenuRequested(EquipmentRow *row, QWidget *anchor);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildBody();
    EquipmentRow *createRow(const SavedEquipment &equipment);
    void discardRow(EquipmentRow *row);
    void placeRows(const QList<EquipmentRow *> &ordered);
    void refreshCount();

    QString m_groupId;
    QString m_name;
    Colors m_colors;
    bool m_open = true;

    QWidget *m_header = nullptr;
    QLabel *m_chevron = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_countLabel = nullptr;
    QToolButton *m_optionsButton = nullptr;
    QWidget *m_body = nullptr;
    QLabel *m_emptyText = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;

    QList<EquipmentRow *> m_rows;
    QHash<QString, EquipmentRow *> m_rowById;
};

} // namespace zelk
