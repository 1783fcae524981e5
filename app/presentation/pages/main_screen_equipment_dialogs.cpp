// Dialogs that change one saved device: manual add, edit and move.
#include "main_screen.h"

#include "app_theme.h"
#include "buttons.h"
#include "dialog_card.h"
#include "exclusive_click.h"
#include "form_inputs.h"
#include "group_picker.h"
#include "modal_dialogs.h"
#include "modal_layer.h"
#include "my_equipments_controller.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zelk {

namespace {

constexpr int formWidth = 380;
constexpr int moveWidth = 350;
// Title room beside the 40-unit icon square and its 12-unit gap.
constexpr int titleWidthBesideIcon = 52;
// Prefilled in the add form, and used again on saving when the port field was left blank.
const QString defaultPort = QStringLiteral("80");

// Plain pointers to the three inputs. The form's layout gives them an owner, so the struct can be
// copied freely into click handlers but is usable only while the dialog exists.
struct EquipmentFields {
    QLineEdit *name;
    QLineEdit *address;
    QLineEdit *port;
};

EquipmentFields equipmentFields(const QString &name, const QString &address, const QString &port) {
    return {FormInputs::lineEdit(QStringLiteral("Nome do Dispositivo"), name),
            FormInputs::lineEdit(QStringLiteral("Endereço IP ou URL"), address),
            FormInputs::lineEdit(QStringLiteral("Porta"), port)};
}

QWidget *scrollableForm(const EquipmentFields &fields, QWidget *extra = nullptr) {
    auto *form = new QWidget;
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    // The visible label is read back from the field's accessible name, so the two texts cannot
    // drift apart.
    layout->addWidget(FormInputs::labelled(fields.name->accessibleName(), fields.name));
    layout->addWidget(FormInputs::labelled(fields.address->accessibleName(), fields.address));
    layout->addWidget(FormInputs::labelled(fields.port->accessibleName(), fields.port));
    if (extra)
        layout->addWidget(extra);

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the form follow the width of the viewport. With the horizontal bar switched off, a form
    // that kept its own wider size would have a part nobody could scroll to.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(form);
    // setWidget switches auto fill on for the form, so both calls have to come after it; otherwise
    // the form would paint its own background over the card's colour.
    scroll->viewport()->setAutoFillBackground(false);
    form->setAutoFillBackground(false);
    // A form that wants 200 units gets a minimum of 120 and scrolls when room is short. One that
    // wants 90 keeps 90, so no empty space is forced on it.
    scroll->setMinimumHeight(std::min(form->sizeHint().height(), 120));
    // Makes the scroll area ask for the size of its form, so the bar is needed only when the
    // dialog cannot grant that height.
    scroll->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    return scroll;
}

// Text made only of spaces counts as missing: "  " with fallback "80" gives "80", while " 8080 "
// gives "8080".
QString trimmedOr(const QString &text, const QString &fallback) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? fallback : trimmed;
}

// Arguments are taken by value because the coroutine outlives the click that started it. A blank
// address stops it before anything is stored and leaves the dialog open, so the user can correct
// the entry.
QCoro::Task<> saveManualEquipment(QPointer<ModalLayer> layer,
                                  QPointer<MyEquipmentsController> controller, QString name,
                                  QString address, QString port, QString groupId) {
    address = address.trimmed();
    if (address.isEmpty()) {
        MainScreen::showCompactSnackbar(QStringLiteral("Erro"),
                                        QStringLiteral("Informe o Endereço IP ou URL"), true);
        co_return;
    }
    // The address is already trimmed here and doubles as the name. A blank name, the address " cam
    // " and a blank port are passed on as "cam", "cam" and "80".
    co_await controller->addManualEquipment(trimmedOr(name, address), groupId, address,
                                            trimmedOr(port, defaultPort));
    // The user may have closed the dialog while the save was running, so the layer is tested again
    // after the await.
    if (MainScreen::isStillShown(layer.data()))
        layer->close();
}

QCoro::Task<> saveEditedEquipment(QPointer<ModalLayer> layer,
                                  QPointer<MyEquipmentsController> controller,
                                  SavedEquipment equipment, QString name, QString address,
                                  QString port) {
    address = address.trimmed();
    // A blank address ends the save with the dialog still open and the list unchanged.
    if (address.isEmpty())
        co_return;
    const QString id = equipment.id();
    // The position is looked up by id at the time of saving, since the list can have changed while
    // the dialog was open. A negative index means the device is no longer in it, and nothing is
    // replaced.
    const qsizetype index = controller->equipments.indexWhere(
        [&id](const SavedEquipment &candidate) { return candidate.id() == id; });
    if (index >= 0) {
        controller->equipments.replace(index, equipment.copyWith({
                                                  .customName = trimmedOr(name, address),
                                                  .ip = address,
                                                  .porta = trimmedOr(port, defaultPort),
                                              }));
        co_await controller->saveEquipments();
        // During the await the controller can be destroyed or the list can shrink, and at()
        // requires an index in range, so both are tested once more before the connection check.
        if (controller && index < controller->equipments.peek().size())
            controller->checkConnection(controller->equipments.peek().at(index));
    }
    if (MainScreen::isStillShown(layer.data())) {
        layer->close();
        MainScreen::showCompactSnackbar(QStringLiteral("Atualizado"),
                                        QStringLiteral("Informações do dispositivo salvas!"));
    }
}

QCoro::Task<> moveEquipment(QPointer<ModalLayer> layer, QPointer<MyEquipmentsController> controller,
                            QString equipmentId, QString groupId) {
    co_await controller->updateEquipmentGroup(equipmentId, groupId);
    // Closing and the message go together: if the user dismissed the dialog while the move was
    // running, neither happens.
    if (MainScreen::isStillShown(layer.data())) {
        layer->close();
        MainScreen::showCompactSnackbar(QStringLiteral("Atualizado"),
                                        QStringLiteral("Dispositivo movido com sucesso!"));
    }
}

} // namespace

QCoro::Task<> MainScreen::_showManualAddDialog(QPointer<QWidget> context,
                                               MyEquipmentsController *controller) {
    // Comes before the dialog is built because the picker needs a group to start from, and the
    // same id serves as the fallback on saving.
    const QString groupId = co_await controller->ensureGroupForNewEquipment();
    // The await may have taken a while; if the page was left in the meantime, no dialog is opened
    // over another one.
    if (!isStillShown(context))
        co_return;
    const EquipmentFields fields = equipmentFields({}, {}, defaultPort);
    auto *picker = new GroupPicker(QStringLiteral("Grupo"), controller->groups, groupId);
    auto *card = new DialogCard({}, QStringLiteral("Adicionar Dispositivo"),
                                scrollableForm(fields, picker), formWidth);
    auto *save = Buttons::filled(QStringLiteral("Salvar"));
    const QPointer<ModalLayer> layer = ModalDialogs::open(context, card, save);
    const QPointer<MyEquipmentsController> owner = controller;
    // Fields and picker are read at the moment of the click, not when the dialog opens. If the
    // picker shows no group, the one ensured above is used. The task is returned rather than
    // dropped, so ExclusiveClick receives the running save.
    ExclusiveClick::attach(save, [layer, owner, fields, picker, groupId] {
        return saveManualEquipment(layer, owner, fields.name->text(), fields.address->text(),
                                   fields.port->text(), picker->shownGroupId().value_or(groupId));
    });
    fields.name->setFocus();
}

void MainScreen::_showEditEquipmentModal(QWidget *context, MyEquipmentsController *controller,
                                         const SavedEquipment &equipment) {
    const EquipmentFields fields =
        equipmentFields(equipment.customName(), equipment.ip(), equipment.porta());
    const QString title =
        QStringLiteral("Editar \"") + equipment.customName() + QStringLiteral("\"");
    // The title has to share its line with the icon, so it is shortened to 380 - 52 = 328 units.
    auto *card = new DialogCard(QStringLiteral("edit"),
                                ModalDialogs::elidedTitle(title, formWidth - titleWidthBesideIcon),
                                scrollableForm(fields), formWidth);
    auto *save = Buttons::filled(QStringLiteral("Salvar"));
    const QPointer<ModalLayer> layer = ModalDialogs::open(context, card, save);
    const QPointer<MyEquipmentsController> owner = controller;
    // The record is captured by value: the reference belongs to the caller, and the click comes
    // after this method has returned. The copy also supplies the id and the fields this form does
    // not edit.
    ExclusiveClick::attach(save, [layer, owner, equipment, fields] {
        return saveEditedEquipment(layer, owner, equipment, fields.name->text(),
                                   fields.address->text(), fields.port->text());
    });
    fields.name->setFocus();
}

void MainScreen::_showMoveGroupModal(QWidget *context, MyEquipmentsController *controller,
                                     const SavedEquipment &equipment) {
    auto *picker = new GroupPicker(QStringLiteral("Selecione o Grupo Destino"), controller->groups,
                                   equipment.groupId());
    const QString title =
        QStringLiteral("Mover \"") + equipment.customName() + QStringLiteral("\"");
    // Narrower than the edit form, so the title is cut at 350 - 52 = 298 units.
    auto *card = new DialogCard(QStringLiteral("drive_file_move"),
                                ModalDialogs::elidedTitle(title, moveWidth - titleWidthBesideIcon),
                                picker, moveWidth);
    auto *move = Buttons::filled(QStringLiteral("Mover"));
    const QPointer<ModalLayer> layer = ModalDialogs::open(context, card, move);
    const QPointer<MyEquipmentsController> owner = controller;
    // Moving needs only the id, so the handler does not hold on to the whole record.
    const QString equipmentId = equipment.id();
    // The record's group is optional; a device without one yields an empty string as the last
    // fallback.
    const QString currentGroupId = equipment.groupId().value_or(QString());
    // Without a pick the device goes to the group the drop-down shows, which is the first group
    // when its own group id names none: it can never end up in no card at all.
    ExclusiveClick::attach(move, [layer, owner, equipmentId, picker, currentGroupId] {
        return moveEquipment(layer, owner, equipmentId,
                             picker->shownGroupId().value_or(currentGroupId));
    });
}

} // namespace zelk
