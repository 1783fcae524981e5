/*
 * Builds the dialog that moves one saved device to another group. open() looks the device up, puts
 * a group picker with its present group id into a card, and ties the confirm button to a
 * coroutine. That coroutine waits for the controller's update, then closes the layer and reports
 * success.
 */
#include "ui/dialogs/move_equipment_dialog.h"
#include "ui/theme/current_theme.h"

#include "ui/kit/layouts.h"

#include "core/controllers/my_equipments_controller.h"
#include "core/notifications/notifier.h"
#include "ui/dialogs/group_picker.h"
#include "ui/dialogs/plain_dialog_title.h"
#include "ui/kit/buttons.h"
#include "ui/kit/dialog_card.h"
#include "ui/kit/exclusive_click.h"
#include "ui/kit/modal_dialogs.h"
#include "ui/kit/modal_layer.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace zelk {

namespace {

constexpr int moveWidth = 350;

// The ids and the guarded pointers are taken by value, so the coroutine keeps its own copies
// across the wait. The notifier is only a reference and must outlive it.
QCoro::Task<> moveEquipment(QPointer<ModalLayer> layer, QPointer<MyEquipmentsController> controller,
                            Notifier &notifier, QString equipmentId, QString groupId) {
    co_await controller->updateEquipmentGroup(equipmentId, groupId);
    // The layer may have been closed or destroyed during the wait; then there is nothing to close
    // and no message is shown.
    if (layer && layer->isVisible()) {
        layer->close();
        notifier.show(QStringLiteral("Atualizado"),
                      QStringLiteral("Dispositivo movido com sucesso!"), false);
    }
}

} // namespace

MoveEquipmentDialog::MoveEquipmentDialog(GroupPicker *picker) : m_picker(picker) {
    setObjectName(QStringLiteral("moveEquipmentForm"));
    auto *layout = layouts::borderless(new QVBoxLayout(this));
    layout->addWidget(picker);
}

void MoveEquipmentDialog::open(const CurrentTheme &theme, QWidget *context,
                               MyEquipmentsController *controller, Notifier &notifier,
                               const QString &equipmentId) {
    const std::optional<SavedEquipment> equipment = controller->equipmentWithId(equipmentId);
    if (!equipment)
        return;
    auto *picker = new GroupPicker(theme, QStringLiteral("Selecione o Grupo Destino"),
                                   controller->groupModel(), equipment->groupId());
    auto *content = new MoveEquipmentDialog(picker);
    const QString title =
        QStringLiteral("Mover \"") + equipment->customName() + QStringLiteral("\"");
    auto *card = new DialogCard(
        theme, QStringLiteral("drive_file_move"),
        modal_dialogs::elidedTitle(title, moveWidth - modal_dialogs::titleWidthBesideIcon), content,
        moveWidth);
    showTitleAsPlainText(card);
    auto *move = buttons::filled(theme, QStringLiteral("Mover"));
    const QPointer<ModalLayer> layer = modal_dialogs::open(context, card, move);
    const QPointer<MyEquipmentsController> owner = controller;
    // Copied because equipment is gone by the time the button is clicked. A device without a group
    // gives an empty string.
    const QString currentGroupId = equipment->groupId().value_or(QString());
    // Without a pick the device goes to the group the drop-down shows, which is the first group
    // when its own group id names none: it can never end up in no card at all.
    exclusive_click::attach(move, [layer, owner, &notifier, equipmentId, picker, currentGroupId] {
        // Read at the click, not when the dialog opens: with group A stored and B shown, B is
        // sent; A is sent only if the picker returns no id.
        return moveEquipment(layer, owner, notifier, equipmentId,
                             picker->shownGroupId().value_or(currentGroupId));
    });
    picker->comboBox()->setFocus();
}

} // namespace zelk
