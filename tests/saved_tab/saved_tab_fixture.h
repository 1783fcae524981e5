#pragma once

#include "accessible_elements.h"
#include "saved_equipment_builder.h"
#include "stored_records.h"

#include "core/domain/entities/equipment_group.h"
#include "core/domain/entities/saved_equipment.h"
#include "core/models/equipment_group_list_model.h"
#include "core/models/saved_equipment_list_model.h"
#include "ui/kit/modal_layer.h"
#include "ui/widgets/saved/saved_devices_view.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTextDocument>

#include <algorithm>

// Records and user-like look-ups for the saved devices tab tests. Every address is on loopback.
namespace saved_tab_fixture {

using namespace zelk;

// Nothing listens on port 1 of loopback: a check of such a record ends offline at once.
inline const QString closedPort = QStringLiteral("1");

inline SavedEquipment record(const QString &id, const QString &name, const QString &groupId,
                             const QString &port = closedPort) {
    return SavedEquipmentBuilder(id)
        .customName(name)
        .mac(QStringLiteral("00:1E:C0:00:00:") + id.right(2).rightJustified(2, u'0'))
        .port(port)
        .groupId(groupId)
        .build();
}

template <typename T> T *visibleNamed(QWidget *root, const QString &name) {
    const QList<T *> all = root->findChildren<T *>();
    const auto it = std::find_if(all.cbegin(), all.cend(), [&name](T *widget) {
        return widget->accessibleName() == name && widget->isVisible();
    });
    return it == all.cend() ? nullptr : *it;
}

// The number of a counter, as a screen reader reads it: "<label>: <number>".
inline QString counter(QWidget *root, const QString &label) {
    const QString prefix = label + QStringLiteral(": ");
    for (QWidget *widget : root->findChildren<QWidget *>())
        if (widget->accessibleName().startsWith(prefix) && widget->isVisible())
            return widget->accessibleName().mid(prefix.size());
    return {};
}

// The name a screen reader reads for a widget.
inline QString spokenName(QWidget *widget) {
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// The list of groups and devices, when it is shown.
inline SavedDevicesView *savedView(QWidget *root) {
    auto *view = root->findChild<SavedDevicesView *>();
    return view && view->isVisible() ? view : nullptr;
}

// The accessible item of a row of the list, found where the row is shown, as a screen reader
// finds what is under the pointer.
inline QAccessibleInterface *accessibleRow(SavedDevicesView *view, const QModelIndex &index) {
    if (!view || !index.isValid())
        return nullptr;
    const QPoint centre = view->viewport()->mapToGlobal(view->visualRect(index).center());
    return QAccessible::queryAccessibleInterface(view)->childAt(centre.x(), centre.y());
}

// The centre of a button a row shows, in viewport coordinates, found among the row's accessible
// items by the start of its name ("Mais Ações", "Opções do Grupo", "Novo IP"); a null point when
// the row shows no such button.
inline QPoint buttonCentre(SavedDevicesView *view, const QModelIndex &index, const QString &name) {
    QAccessibleInterface *row = accessibleRow(view, index);
    for (int i = 0; row && i < row->childCount(); ++i) {
        QAccessibleInterface *button = row->child(i);
        if (button->role() == QAccessible::Button &&
            button->text(QAccessible::Name).startsWith(name))
            return view->viewport()->mapFromGlobal(button->rect().center());
    }
    return {};
}

// A point where a click on the row opens the device's web page or folds the group: a quarter
// across the row's accessible item, away from its buttons, in viewport coordinates.
inline QPoint activePoint(SavedDevicesView *view, const QModelIndex &index) {
    QAccessibleInterface *row = accessibleRow(view, index);
    if (!row)
        return {};
    const QRect rect = row->rect();
    return view->viewport()->mapFromGlobal(
        QPoint(rect.left() + rect.width() / 4, rect.center().y()));
}

// The name a screen reader reads for a row: "<name>, <address line>, <state>" for a device.
inline QString spokenName(SavedDevicesView *view, const QModelIndex &index) {
    QAccessibleInterface *row = accessibleRow(view, index);
    return row ? row->text(QAccessible::Name) : QString();
}

// The group row with that name, by the model's name role; invalid when there is none.
inline QModelIndex groupNamed(QWidget *root, const QString &name) {
    SavedDevicesView *view = savedView(root);
    if (!view)
        return {};
    QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 0).data(EquipmentGroupListModel::NameRole).toString() == name)
            return model->index(row, 0);
    return {};
}

// The shown row of a device (its group open), by the model's name role; invalid when none.
inline QModelIndex rowNamed(QWidget *root, const QString &name) {
    SavedDevicesView *view = savedView(root);
    if (!view)
        return {};
    QAbstractItemModel *model = view->model();
    for (int g = 0; g < model->rowCount(); ++g) {
        const QModelIndex group = model->index(g, 0);
        if (!view->isExpanded(group))
            continue;
        for (int row = 0; row < model->rowCount(group); ++row)
            if (model->index(row, 0, group).data(SavedEquipmentListModel::NameRole).toString() ==
                name)
                return model->index(row, 0, group);
    }
    return {};
}

// Names of the shown devices of a group, top to bottom.
inline QStringList rowNames(QWidget *root, const QString &groupName) {
    SavedDevicesView *view = savedView(root);
    const QModelIndex group = groupNamed(root, groupName);
    QStringList names;
    if (!view || !group.isValid() || !view->isExpanded(group))
        return names;
    QList<QModelIndex> rows;
    for (int row = 0; row < view->model()->rowCount(group); ++row)
        rows.append(view->model()->index(row, 0, group));
    std::sort(rows.begin(), rows.end(), [view](const QModelIndex &a, const QModelIndex &b) {
        return view->visualRect(a).y() < view->visualRect(b).y();
    });
    for (const QModelIndex &row : rows)
        names.append(row.data(SavedEquipmentListModel::NameRole).toString());
    return names;
}

// The device count a group row shows, as a screen reader reads it.
inline QString deviceCountText(QWidget *root, const QString &groupName) {
    SavedDevicesView *view = savedView(root);
    QAccessibleInterface *row = view ? accessibleRow(view, groupNamed(root, groupName)) : nullptr;
    return row ? row->text(QAccessible::Description) : QString();
}

inline ModalLayer *openDialog(QWidget *root) {
    for (ModalLayer *layer : root->window()->findChildren<ModalLayer *>())
        if (layer->isVisible())
            return layer;
    return nullptr;
}

// The name a screen reader reads for the open dialog: its title.
inline QString spokenDialogTitle(QWidget *root) {
    ModalLayer *layer = openDialog(root);
    const QList<QAccessibleInterface *> dialogs =
        layer ? accessibleElements(layer, QAccessible::Dialog) : QList<QAccessibleInterface *>();
    return dialogs.size() == 1 ? dialogs.first()->text(QAccessible::Name) : QString();
}

inline void click(QWidget *widget) {
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

inline void retype(QLineEdit *field, const QString &text) {
    QVERIFY(field);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// The export dialog's pick of a device, by the name it shows.
inline QModelIndex pickNamed(QListView *picks, const QString &name) {
    const QModelIndexList found = picks->model()->match(picks->model()->index(0, 0),
                                                        Qt::DisplayRole, name, 1, Qt::MatchExactly);
    return found.isEmpty() ? QModelIndex() : found.first();
}

inline bool isTicked(QListView *picks, const QString &name) {
    const QModelIndex pick = pickNamed(picks, name);
    return pick.isValid() && pick.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
}

inline void clickPick(QListView *picks, const QString &name) {
    const QModelIndex pick = pickNamed(picks, name);
    QVERIFY(pick.isValid());
    QTest::mouseClick(picks->viewport(), Qt::LeftButton, {}, picks->visualRect(pick).center());
}

// Whether a label under root shows exactly that text.
inline bool showsText(QWidget *root, const QString &text) {
    const QList<QLabel *> labels = root->findChildren<QLabel *>();
    return std::any_of(labels.cbegin(), labels.cend(), [&text](const QLabel *label) {
        return label->isVisible() && label->text() == text;
    });
}

// Whether every label under root that shows raw shows it as plain text; false when none does.
inline bool showsAsPlainText(QWidget *root, const QString &raw) {
    bool found = false;
    for (QLabel *label : root->findChildren<QLabel *>()) {
        if (!label->isVisible() || !label->text().contains(raw))
            continue;
        found = true;
        const bool plain =
            label->textFormat() == Qt::PlainText ||
            (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text()));
        if (!plain)
            return false;
    }
    return found;
}

inline void clickAt(QWidget *widget, const QPoint &pos) {
    QVERIFY(widget);
    QVERIFY(!pos.isNull());
    QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
}

// Clicks a row's menu button and then the entry with the given text in the menu that pops up.
inline void chooseFromMenu(SavedDevicesView *view, const QModelIndex &row, const QString &entry) {
    QVERIFY(view && row.isValid());
    const bool isDevice = row.parent().isValid();
    clickAt(view->viewport(), buttonCentre(view, row,
                                           isDevice ? QStringLiteral("Mais Ações")
                                                    : QStringLiteral("Opções do Grupo")));
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    for (QAction *action : menu->actions())
        if (action->text() == entry) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no menu entry ") + entry));
}

} // namespace saved_tab_fixture
