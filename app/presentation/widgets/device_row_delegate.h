#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QStyledItemDelegate>

namespace zelk {

// Paints one row of the discovered device table: host and model name, the MAC and IP cells
// with their warning chips, port, the two version chips and the "Mais Ações" button. Shows
// the tooltips of the chips and of the button.
class DeviceRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    struct Colours {
        QColor text;
        QColor secondaryText;
        QColor divider;
    };

    static inline const QString zeroMacTooltip =
        QStringLiteral("Atenção: Endereço MAC com sufixo zerado ou desconfigurado!");
    static inline const QString ipConflictTooltip =
        QStringLiteral("Atenção: IP duplicado detectado para múltiplos dispositivos!");
    static inline const QString actionsTooltip = QStringLiteral("Mais Ações");

    explicit DeviceRowDelegate(Colours colours, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // Where the "Mais Ações" button sits in a row.
    static QRect actionButtonRect(const QRect &rowRect);
    // Where the MAC or IP warning chip of the row sits; empty when the row has none.
    QRect macChipRect(const QRect &rowRect, const QModelIndex &index) const;
    QRect ipChipRect(const QRect &rowRect, const QModelIndex &index) const;

private:
    struct Chip {
        QColor accent;
        QPixmap icon;
        QString text;
    };

    QRect contentRect(const QRect &rowRect) const;
    QRect chipRect(const QRect &cell, const QString &text) const;
    void paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                  const QModelIndex &index) const;
    void paintHostCell(QPainter *painter, const QRect &cell, const QModelIndex &index) const;
    void paintMacCell(QPainter *painter, const QRect &cell, const QModelIndex &index) const;
    void paintIpCell(QPainter *painter, const QRect &cell, const QModelIndex &index) const;
    void paintWarningChip(QPainter *painter, const QRect &cell, const Chip &chip) const;
    void paintBadge(QPainter *painter, const QRect &cell, const QString &version) const;
    void paintCentredText(QPainter *painter, const QRect &cell, const QString &text,
                          const QFont &font, const QColor &colour) const;
    void paintActionButton(QPainter *painter, const QRect &rowRect, bool hovered) const;

    Colours m_colours;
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
};

} // namespace zelk
