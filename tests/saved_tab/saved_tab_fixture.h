#pragma once

#include "stored_records.h"

#include "domain/entities/equipment_group.h"
#include "domain/entities/saved_equipment.h"
#include "presentation/widgets/kit/modal_layer.h"
#include "presentation/widgets/saved/equipment_row.h"
#include "presentation/widgets/saved/group_card.h"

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
                             const QString &porta = closedPort) {
    const PreciseDateTime created = PreciseDateTime::now();
    return SavedEquipment({
        .id = id,
        .customName = name,
        .host = QStringLiteral("ZELK-") + id,
        .mac = QStringLiteral("00:1E:C0:00:00:") + id.right(2).rightJustified(2, u'0'),
        .ip = QStringLiteral("127.0.0.1"),
        .porta = porta,
        .zelkOs = QStringLiteral("3.1.0"),
        .hardware = QStringLiteral("B"),
        .modelo = QStringLiteral("0042"),
        .groupId = groupId,
        .protocol = QStringLiteral("http"),
        .createdAt = created,
        .updatedAt = created,
    });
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

// The row of a device, named "<name>, <address line>, <state>".
inline EquipmentRow *rowNamed(QWidget *root, const QString &name) {
    for (EquipmentRow *row : root->findChildren<EquipmentRow *>())
        if (row->isVisible() && spokenName(row).startsWith(name + QStringLiteral(", ")))
            return row;
    return nullptr;
}

inline GroupCard *cardOf(QWidget *widget) {
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (auto *card = qobject_cast<GroupCard *>(w))
            return card;
    return nullptr;
}

// Names of the visible rows of a card, top to bottom.
inline QStringList rowNames(GroupCard *card) {
    QList<EquipmentRow *> rows;
    for (EquipmentRow *row : card->findChildren<EquipmentRow *>())
        if (row->isVisible())
            rows.append(row);
    std::sort(rows.begin(), rows.end(),
              [](EquipmentRow *a, EquipmentRow *b) { return a->y() < b->y(); });
    QStringList names;
    for (EquipmentRow *row : rows)
        names.append(row->deviceName());
    return names;
}

inline QString deviceCountText(GroupCard *card) {
    for (QLabel *label : card->findChildren<QLabel *>())
        if (label->text().endsWith(QStringLiteral(" dispositivo(s)")))
            return label->text();
    return {};
}

inline ModalLayer *openDialog(QWidget *root) {
    for (ModalLayer *layer : root->window()->findChildren<ModalLayer *>())
        if (layer->isVisible())
            return layer;
    return nullptr;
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

// Clicks a menu button and then the entry with the given text in the menu that pops up.
inline void chooseFromMenu(QWidget *menuButton, const QString &entry) {
    click(menuButton);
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
