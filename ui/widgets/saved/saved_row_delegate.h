#pragma once

#include <QFont>
#include <QStyledItemDelegate>

namespace zelk {

class CurrentTheme;

namespace history {
class HistoryStore;
}

// Paints the rows of the saved devices list over GroupedEquipmentModel, each row its part of its
// group's card: a group row is the card's header (fold chevron, name, device count, the
// "Opções do Grupo" button) with, while the group is open and empty, "Nenhum dispositivo neste
// grupo."; a device row holds the status dot, name, "ip · Porta porta", what the checks found,
// the "Novo IP" button when discovery saw the device elsewhere, the last 24 hours as an
// availability strip (when a history is given) and the "Mais Ações" button.
// The buttons are areas of the row that the view hit-tests with the rectangles below. Colours
// are read from the current theme at every paint.
class SavedRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static inline const QString deviceMenuName = QStringLiteral("Mais Ações");
    static inline const QString groupMenuName = QStringLiteral("Opções do Grupo");

    SavedRowDelegate(const CurrentTheme &theme, QObject *parent = nullptr);

    static bool isGroup(const QModelIndex &index) { return !index.parent().isValid(); }

    // Where the rows' availability strips come from; none shows no strip. The strips are read
    // from the history's memory, never from its file.
    void setHistory(const history::HistoryStore *history) { m_history = history; }
    // The strip of a device row in words; empty without a history.
    QString stripSummary(const QModelIndex &index) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // Areas of a row, given the rectangle the view gives it. The active area is the part that
    // a click acts on: a group's header, a device's line (not the space around the card).
    QRect activeRect(const QRect &row, const QModelIndex &index) const;
    QRect menuButtonRect(const QRect &row, const QModelIndex &index) const;
    // Empty when the row shows no "Novo IP" button.
    QRect newAddressRect(const QRect &row, const QModelIndex &index) const;
    // Empty without a history.
    QRect stripRect(const QRect &row, const QModelIndex &index) const;

private:
    const CurrentTheme &m_theme;
    const history::HistoryStore *m_history = nullptr;
    QRect cardRect(const QRect &row, const QModelIndex &index) const;
    QRect dotRect(const QRect &line) const;
    QRect checkRect(const QRect &line) const;
    QRect stripColumn(const QRect &line) const;
    QRect textRect(const QRect &row, const QModelIndex &index) const;
    int headerHeight() const;
    int emptyTextHeight() const;
    bool endsCard(const QModelIndex &index) const;

    void paintCard(QPainter *painter, const QRect &row, const QModelIndex &index) const;
    void paintGroup(QPainter *painter, const QStyleOptionViewItem &option,
                    const QModelIndex &index) const;
    void paintDevice(QPainter *painter, const QStyleOptionViewItem &option,
                     const QModelIndex &index) const;
    void paintStatusDot(QPainter *painter, const QRect &dot, bool online) const;
    void paintCheck(QPainter *painter, const QRect &column, const QModelIndex &index) const;
    void paintStrip(QPainter *painter, const QRect &column, const QModelIndex &index) const;
    void paintNewAddress(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const;
    void paintMenuButton(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index, const QString &glyph) const;

    QFont m_groupNameFont;
    QFont m_countFont;
    QFont m_emptyFont;
    QFont m_nameFont;
    QFont m_addressFont;
    QFont m_checkFont;
    QFont m_buttonFont;
    QFont m_stripCaptionFont;
};

} // namespace zelk
