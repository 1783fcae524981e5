#pragma once

#include <QStyledItemDelegate>

namespace zelk {

// A pick of the export dialog: the tick (green box or empty outline, from the icon font), the
// device's name in bold and "ip · porta" in a monospaced font beneath. A click anywhere on the
// pick, or Space, toggles it.
class ExportPickDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
};

} // namespace zelk
