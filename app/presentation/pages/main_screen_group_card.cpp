// The group card of the saved devices tab: folding, the group options and the device rows.
#include "main_screen.h"

#include "action_menu.h"
#include "equipment_row.h"
#include "group_card.h"
#include "my_equipments_controller.h"

namespace zelk {

GroupCard *MainScreen::_buildGroupCard(QWidget *context, MyEquipmentsController *controller,
                                       const QString &groupId, const QString &groupName,
                                       const QList<SavedEquipment> &equipments,
                                       const QColor &cardColor, const QColor &dividerColor,
                                       const QColor &textColor, const QColor &secondaryTextColor) {
    auto *card =
        new GroupCard(groupId, groupName, {cardColor, dividerColor, textColor, secondaryTextColor});
    card->setEquipments(equipments);
    card->setOpen(controller->expandedGroups.value(groupId, true));

    connect(card, &GroupCard::headerClicked, card, [controller, card] {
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
    connect(card, &GroupCard::equipmentClicked, card,
            [this](EquipmentRow *row) {
                _openWebPage(row, row->equipment().webUrl(), row->equipment().ip());
            });
    return card;
}

void MainScreen::_showGroupOptions(QWidget *context, MyEquipmentsController *controller,
                                   GroupCard *card, QWidget *anchor, const QColor &textColor) {
    const QList<ActionMenu::Entry> entries{
        {QStringLiteral("edit"), QStringLiteral("Editar Nome"), QStringLiteral("edit")},
        {QStringLiteral("download"), QStringLiteral("Exportar Grupo"), QStringLiteral("export")},
        {QStringLiteral("delete"), QStringLiteral("Excluir Grupo"), QStringLiteral("delete"), true},
    };
    const QPointer<QWidget> view = context;
    ActionMenu::popUp(anchor, entries, textColor,
                      [this, view, controller, card](const QString &value) {
                          if (!view)
                              return;
                          const QString id = card->groupId();
                          const QString name = card->name();
                          if (value == QStringLiteral("edit"))
                              _showEditGroupModal(view, controller, id, name);
                          else if (value == QStringLiteral("export"))
                              _showExportGroupModal(view, controller, id, name);
                          else if (value == QStringLiteral("delete"))
                              _confirmDeleteGroup(view, controller, id, name);
                      });
}

void MainScreen::_showEquipmentActions(MyEquipmentsController *controller, EquipmentRow *row,
                                       QWidget *anchor, const QColor &textColor) {
    const QList<ActionMenu::Entry> entries{
        {QStringLiteral("edit"), QStringLiteral("Editar"), QStringLiteral("edit")},
        {QStringLiteral("drive_file_move"), QStringLiteral("Mover para"), QStringLiteral("move")},
        {QStringLiteral("delete"), QStringLiteral("Remover"), QStringLiteral("delete"), true},
    };
    ActionMenu::popUp(anchor, entries, textColor, [this, controller, row](const QString &value) {
        const SavedEquipment equipment = row->equipment();
        if (value == QStringLiteral("edit"))
            _showEditEquipmentModal(row, controller, equipment);
        else if (value == QStringLiteral("move"))
            _showMoveGroupModal(row, controller, equipment);
        else if (value == QStringLiteral("delete"))
            controller->removeEquipment(equipment.id());
    });
}

} // namespace zelk
