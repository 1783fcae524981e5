#include "ui/dialogs/add_discovered_dialog.h"
#include "ui/theme/current_theme.h"

#include "ui/kit/layouts.h"

#include "core/controllers/my_equipments_controller.h"
#include "core/notifications/notifier.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/group_picker.h"
#include "ui/kit/buttons.h"
#include "ui/kit/dialog_card.h"
#include "ui/kit/form_inputs.h"
#include "ui/kit/modal_dialogs.h"
#include "ui/kit/modal_layer.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelk {

namespace {
constexpr int spaceBetweenFields = 16;

bool isStillShown(const QPointer<QWidget> &context) {
    return context && context->isVisible();
}

QCoro::Task<> updateSaved(MyEquipmentsController &equipments, Notifier &notifier,
                          QString equipmentId, Device device) {
    if (co_await equipments.updateFromDiscovered(equipmentId, device))
        notifier.show(QStringLiteral("Atualizado"),
                      QStringLiteral("Dispositivo salvo atualizado com os dados da busca."), false);
}

// A device saved under the same MAC address is updated instead of saved twice.
void offerUpdate(const CurrentTheme &theme, QWidget *context, const SavedEquipment &saved,
                 const Device &device, MyEquipmentsController &equipments, Notifier &notifier) {
    const QString group = equipments.savedGroupNameForMac(device.mac()).value_or(QString());
    const QString question =
        QStringLiteral("Este dispositivo já está salvo como \"%1\" no grupo \"%2\". Atualizar o "
                       "registro salvo com os dados encontrados na busca (%3, porta %4)?")
            .arg(saved.customName(), group, device.ip(), device.port());
    ConfirmDialog::open(theme, context, QStringLiteral("Dispositivo já salvo"), question,
                        QStringLiteral("Atualizar"),
                        [&equipments, &notifier, id = saved.id(), device] {
                            return updateSaved(equipments, notifier, id, device);
                        });
}
} // namespace

QCoro::Task<> AddDiscoveredDialog::open(const CurrentTheme &theme, QPointer<QWidget> context,
                                        Device device, MyEquipmentsController &equipments,
                                        Notifier &notifier) {
    if (const std::optional<SavedEquipment> saved = equipments.savedWithMac(device.mac())) {
        offerUpdate(theme, context, *saved, device, equipments, notifier);
        co_return;
    }
    QString defaultGroupId;
    try {
        defaultGroupId = co_await equipments.ensureGroupForNewEquipment();
    } catch (...) {
        co_return; // storing the new default group failed: no dialog
    }
    // The table can have gone while the group was stored (a tab switch).
    if (!isStillShown(context))
        co_return;

    auto *dialog = new AddDiscoveredDialog(theme, device, defaultGroupId, equipments, notifier);
    auto *card =
        new DialogCard(theme, QStringLiteral("add_business"),
                       QStringLiteral("Adicionar a Meus Dispositivos"), dialog, contentWidth);
    card->showBareIcon();
    auto *save = buttons::filled(theme, QStringLiteral("Salvar"));
    dialog->m_layer = modal_dialogs::open(context, card, save);
    connect(save, &QPushButton::clicked, dialog, [dialog] { dialog->save(); });
    dialog->m_name->setFocus();
}

AddDiscoveredDialog::AddDiscoveredDialog(const CurrentTheme &theme, const Device &device,
                                         const QString &defaultGroupId,
                                         MyEquipmentsController &equipments, Notifier &notifier,
                                         QWidget *parent)
    : QWidget(parent), m_device(device), m_equipments(equipments), m_notifier(notifier),
      m_name(form_inputs::lineEdit(theme, QStringLiteral("Nome"), device.host())),
      m_group(new GroupPicker(theme, QStringLiteral("Grupo"), equipments.groupModel(),
                              defaultGroupId)) {
    setObjectName(QStringLiteral("addDiscovered"));
    auto *layout = layouts::borderless(new QVBoxLayout(this));
    layout->setSpacing(0);
    layout->addWidget(form_inputs::labelled(theme, QStringLiteral("Nome"), m_name));
    layout->addSpacing(spaceBetweenFields);
    layout->addWidget(m_group);
    connect(m_name, &QLineEdit::returnPressed, this, [this] { save(); });
}

QCoro::Task<> AddDiscoveredDialog::save() {
    // A second click while the first save waits for the store would save the device twice
    // (and then warn that it is already saved).
    if (m_saving)
        co_return;
    m_saving = true;
    const QPointer<AddDiscoveredDialog> self(this);
    const QPointer<ModalLayer> layer = m_layer;
    const Device device = m_device;
    const QString name = m_name->text().trimmed(); // empty: the controller uses the host name
    const std::optional<QString> groupId = m_group->pendingGroupId();
    bool saved = false;
    try {
        saved = co_await self->m_equipments.addEquipmentFromDiscovered(device, name, groupId);
    } catch (...) {
        // Storing failed: the dialog stays as it is, without a message.
    }
    if (!self)
        co_return; // closed meanwhile: nothing to show
    self->m_saving = false;
    // A refusal has been reported by the controller; the dialog stays open with the input.
    if (!saved || !isStillShown(layer.data()))
        co_return;
    layer->close();
    self->m_notifier.show(QStringLiteral("Adicionado!"),
                          QStringLiteral("Dispositivo salvo em Meus Dispositivos."), false);
}

} // namespace zelk
