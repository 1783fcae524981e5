#pragma once

#include <QStyledItemDelegate>

namespace zelk {

class CurrentTheme;

// A pick of the export dialog: the tick (green box or empty outline, from the icon font), the
// device's name in bold and "ip · porta" in a monospaced font beneath. A click anywhere on the
// pick, or Space, toggles it.
class ExportPickDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ExportPickDelegate(const CurrentTheme &theme, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    const CurrentTheme &m_theme;
};

} // namespace zelk
