#pragma once

#include "core/models/device_list_model.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QStyledItemDelegate>

namespace zelk {

class CurrentTheme;

struct AppTheme;

// Paints the cells of the discovered device table: host and model name, the MAC and IP cells
// with their warning chips, port, the two version chips and the "Mais Ações" button; the
// row's hover and selection tints and the divider below it. Shows the tooltips of the chips and
// the button. Colours are read from the current theme at every paint.
class DeviceRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static inline const QString zeroMacTooltip = DeviceListModel::zeroMacWarning;
    static inline const QString ipConflictTooltip = DeviceListModel::ipConflictWarning;
    static inline const QString actionsTooltip = DeviceListModel::actionsName;

    // What the texts of a row lie on: the row's fill (the card, tinted green while the pointer is
    // over the row and more while the row is selected) and the fills of its chips over it.
    struct Shades {
        QColor row;
        QColor versionChip;
        QColor savedChip;
        QColor macChip;
        QColor ipChip;
    };
    static Shades shades(const AppTheme &theme, bool selected, bool hovered);

    DeviceRowDelegate(const CurrentTheme &theme, QObject *parent = nullptr);

    // The height of every row, its divider included.
    int rowHeight() const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // Where the "Mais Ações" button sits in the action cell.
    static QRect actionButtonRect(const QRect &actionCell);

private:
    const CurrentTheme &m_theme;
    // Where the MAC or IP warning chip sits in its cell; empty when the row has none. The IP
    // cell's chip is the conflict chip, or the wrong-subnet chip when there is no conflict.
    QRect macChipRect(const QRect &cell, const QModelIndex &index) const;
    QRect ipChipRect(const QRect &cell, const QModelIndex &index) const;
    QRect contentRect(const QRect &cell, int column) const;
    QRect chipRect(const QRect &content, const QString &text) const;
    void paintCell(QPainter *painter, const QStyleOptionViewItem &option,
                   const QModelIndex &index) const;
    void paintHostCell(QPainter *painter, const QRect &content, const QModelIndex &index,
                       const Shades &shades) const;
    void paintMacCell(QPainter *painter, const QRect &content, const QModelIndex &index,
                      const Shades &shades) const;
    void paintIpCell(QPainter *painter, const QRect &content, const QModelIndex &index,
                     const Shades &shades) const;
    void paintWarningChip(QPainter *painter, const QRect &content, const QColor &accent,
                          const QColor &fill, const QColor &textColour, const QPixmap &icon,
                          const QString &text) const;
    QString ipChipTooltip(const QModelIndex &index) const;
    void paintBadge(QPainter *painter, const QRect &content, const QString &version,
                    const QColor &fill) const;
    void paintActionButton(QPainter *painter, const QRect &cell, bool highlighted) const;

    QFont m_hostFont;
    QFont m_modelFont;
    QFont m_macFont;
    QFont m_chipFont;
    QFont m_ipFont;
    QFont m_plainFont;
    QFont m_badgeFont;
    QPixmap m_zeroMacIcon;
    QPixmap m_ipConflictIcon;
    QPixmap m_actionsIcon;
    QPixmap m_wrongSubnetIcon;
};

} // namespace zelk
