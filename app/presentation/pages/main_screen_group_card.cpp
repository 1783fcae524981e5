// The group card of the saved devices tab: folding, the group options and the device rows.
#include "main_screen.h"

#include "equipment_row.h"
#include "group_card.h"
#include "my_equipments_controller.h"
#include "popup_menu.h"

namespace zelk {

// The card is the receiver of its own signals, so the connections go when it is destroyed. The
// controller is captured as a plain pointer and therefore has to outlive the card.
GroupCard *MainScreen::_buildGroupCard(QWidget *context, MyEquipmentsController *controller,
                                       const QString &groupId, const QString &groupName,
                                       const QList<SavedEquipment> &equipments,
                                       const QColor &cardColor, const QColor &dividerColor,
                                       const QColor &textColor, const QColor &secondaryTextColor) {
    auto *card =
        new GroupCard(groupId, groupName, {cardColor, dividerColor, textColor, secondaryTextColor});
    card->setEquipments(equipments);
    // A group with no stored state counts as open. The click handler must use the same default: on
    // the first click it reads true and stores false, on the second it reads false and stores
    // true.
    card->setOpen(controller->expandedGroups.value(groupId, true));

    connect(card, &GroupCard::headerClicked, card, [controller, card] {
        // Read from the card at the time of the click, so the handler does not depend on the id
        // passed in when the card was built.
        const QString id = card->groupId();
        controller->expandedGroups.set(id, !controller->expandedGroups.value(id, true));
    });
    connect(card, &GroupCard::optionsRequested, card,
            [this, context, controller, card, textColor](QWidget *anchor) {
                _showGroupOptions(context, controller, card, anchor, textColor);
            });
    connect(card, &GroupCard::equipmentMenuRequested, card,
            [this, controller, textColor](EquipmentRow *row, QWidget *anchor) {
                _showEquipmentActions(controller, row, anchor, textColor);
            });
    // The row itself is the context for opening the page, so the request is tied to that row and
    // not to the whole card.
    connect(card, &GroupCard::equipmentClicked, card,
            [this](EquipmentRow *row) {
                _openWebPage(row, row->equipment().webUrl(), row->equipment().ip());
            });
    return card;
}

void MainScreen::_showGroupOptions(QWidget *context, MyEquipmentsController *controller,
                                   GroupCard *card, QWidget *anchor, const QColor &) {
    auto *menu = new PopupMenu(QStringLiteral("Opções do grupo ") + card->name(), anchor);
    // The menu is answered later, when the page may be gone. Each action tests this pointer before
    // it opens a dialog on it.
    const QPointer<QWidget> view = context;
    // Copies, so the actions need nothing from the card once the menu is open.
    const QString id = card->groupId();
    const QString name = card->name();
    // With the anchor as receiver, an action chosen after the anchor has been destroyed does
    // nothing.
    connect(menu->addItem(QStringLiteral("edit"), QStringLiteral("Editar Nome")),
            &QAction::triggered, anchor, [this, view, controller, id, name] {
                if (view)
                    _showEditGroupModal(view, controller, id, name);
            });
    connect(menu->addItem(QStringLiteral("download"), QStringLiteral("Exportar Grupo")),
            &QAction::triggered, anchor, [this, view, controller, id, name] {
                if (view)
                    _showExportGroupModal(view, controller, id, name);
            });
    connect(menu->addItem(QStringLiteral("delete"), QStringLiteral("Excluir Grupo"),
                          PopupMenu::Tone::Destructive),
            &QAction::triggered, anchor, [this, view, controller, id, name] {
                if (view)
                    _confirmDeleteGroup(view, controller, id, name);
            });
    menu->popUpUnder(anchor);
}

void MainScreen::_showEquipmentActions(MyEquipmentsController *controller, EquipmentRow *row,
                                       QWidget *anchor, const QColor &) {
    auto *menu = new PopupMenu(QStringLiteral("Ações de ") + row->equipment().customName(), anchor);
    // The row is both receiver and captured pointer: Qt drops the connection when the row is
    // destroyed, so the handler cannot run with a dangling row. The record is read when the action
    // fires, so the dialog starts from what the row holds then.
    connect(
        menu->addItem(QStringLiteral("edit"), QStringLiteral("Editar")), &QAction::triggered, row,
        [this, controller, row] { _showEditEquipmentModal(row, controller, row->equipment()); });
    connect(menu->addItem(QStringLiteral("drive_file_move"), QStringLiteral("Mover para")),
            &QAction::triggered, row,
            [this, controller, row] { _showMoveGroupModal(row, controller, row->equipment()); });
    // Calls the controller directly, with no dialog in between, unlike deleting a whole group.
    connect(menu->addItem(QStringLiteral("delete"), QStringLiteral("Remover"),
                          PopupMenu::Tone::Destructive),
            &QAction::triggered, row,
            [controller, row] { controller->removeEquipment(row->equipment().id()); });
    menu->popUpUnder(anchor);
}

} // namespace zelk
