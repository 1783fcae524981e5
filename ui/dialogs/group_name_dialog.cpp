/*
 * Shows a one-field form for the name of a group, either a new one or one being renamed. Both open
 * functions build the form and its card, open them as a modal layer and attach a coroutine to the
 * button. The coroutine sends the name to the controller, waits for its answer and closes the
 * layer if the answer is true.
 */
#include "ui/dialogs/group_name_dialog.h"
#include "ui/theme/current_theme.h"

#include "ui/kit/layouts.h"

#include "core/controllers/my_equipments_controller.h"
#include "ui/kit/buttons.h"
#include "ui/kit/dialog_card.h"
#include "ui/kit/exclusive_click.h"
#include "ui/kit/form_inputs.h"
#include "ui/kit/modal_dialogs.h"
#include "ui/kit/modal_layer.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace zelk {

namespace {

constexpr int groupDialogWidth = 350;

// name is copied into the coroutine because the form it was read from may be gone before the
// controller answers.
QCoro::Task<> createGroup(QPointer<ModalLayer> layer, QPointer<MyEquipmentsController> controller,
                          QString name) {
    const bool created = co_await controller->addGroup(name);
    // The dialog can go away during the wait. The QPointer is null once the layer is deleted, and
    // isVisible is false for a layer that is hidden but still exists.
    if (created && layer && layer->isVisible())
        layer->close();
}

// The group is named by the id fixed at opening, while the new name comes from the click. The
// layer is tested after the wait as in createGroup.
QCoro::Task<> renameGroup(QPointer<ModalLayer> layer, QPointer<MyEquipmentsController> controller,
                          QString groupId, QString name) {
    const bool renamed = co_await controller->editGroupName(groupId, name);
    if (renamed && layer && layer->isVisible())
        layer->close();
}

} // namespace

// The visible label is taken from the field's accessible name, so the two cannot drift apart.
GroupNameDialog::GroupNameDialog(const CurrentTheme &theme, const QString &name)
    : m_field(form_inputs::lineEdit(theme, QStringLiteral("Nome do Grupo"), name)) {
    setObjectName(QStringLiteral("groupNameForm"));
    auto *layout = layouts::borderless(new QVBoxLayout(this));
    layout->addWidget(form_inputs::labelled(theme, m_field->accessibleName(), m_field));
}

QString GroupNameDialog::name() const {
    return m_field->text();
}

void GroupNameDialog::openNew(const CurrentTheme &theme, QWidget *context,
                              MyEquipmentsController *controller) {
    auto *form = new GroupNameDialog(theme, {});
    auto *card = new DialogCard(theme, {}, QStringLiteral("Novo Grupo"), form, groupDialogWidth);
    auto *create = buttons::filled(theme, QStringLiteral("Criar"));
    const QPointer<ModalLayer> layer = modal_dialogs::open(context, card, create);
    const QPointer<MyEquipmentsController> owner = controller;
    // The name is read at each click, so a second try after a refusal sends the text as it is
    // then.
    exclusive_click::attach(
        create, [layer, owner, form] { return createGroup(layer, owner, form->name()); });
    form->m_field->setFocus();
}

void GroupNameDialog::openRename(const CurrentTheme &theme, QWidget *context,
                                 MyEquipmentsController *controller, const QString &groupId,
                                 const QString &groupName) {
    auto *form = new GroupNameDialog(theme, groupName);
    auto *card =
        new DialogCard(theme, {}, QStringLiteral("Editar Nome do Grupo"), form, groupDialogWidth);
    auto *save = buttons::filled(theme, QStringLiteral("Salvar"));
    const QPointer<ModalLayer> layer = modal_dialogs::open(context, card, save);
    const QPointer<MyEquipmentsController> owner = controller;
    exclusive_click::attach(save, [layer, owner, groupId, form] {
        return renameGroup(layer, owner, groupId, form->name());
    });
    form->m_field->setFocus();
}

} // namespace zelk
