#include "ui/pages/saved_devices_dialogs.h"
#include "ui/theme/current_theme.h"

#include "core/controllers/my_equipments_controller.h"
#include "core/models/equipment_group_list_model.h"
#include "core/models/saved_equipment_list_model.h"
#include "core/notifications/notifier.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/delete_group_dialog.h"
#include "ui/dialogs/equipment_form_dialog.h"
#include "ui/dialogs/export_group_dialog.h"
#include "ui/dialogs/group_name_dialog.h"
#include "ui/dialogs/history_dialog.h"
#include "ui/dialogs/move_equipment_dialog.h"
#include "ui/kit/popup_menu.h"
#include "ui/pages/web_page_opener.h"

#include <QAction>

namespace zelk {

namespace {

using EquipmentRole = SavedEquipmentListModel::Role;
using GroupRole = EquipmentGroupListModel::Role;

QCoro::Task<> moveToNewAddress(QPointer<MyEquipmentsController> controller, Notifier &notifier,
                               QString id) {
    if (!controller)
        co_return;
    if (co_await controller->moveToDiscoveredAddress(id))
        notifier.show(QStringLiteral("Atualizado"),
                      QStringLiteral("Endereço do dispositivo atualizado!"), false);
}

} // namespace

SavedDevicesDialogs::SavedDevicesDialogs(const CurrentTheme &theme,
                                         MyEquipmentsController *controller, Notifier &notifier,
                                         WebPageOpener &webPages, HistoryAccess history,
                                         QWidget *context)
    : QObject(context), m_theme(theme), m_controller(controller), m_notifier(notifier),
      m_webPages(webPages), m_history(history), m_context(context) {}

void SavedDevicesDialogs::openWebPage(const QModelIndex &device) {
    m_webPages.open(m_context, device.data(EquipmentRole::WebUrlRole).toString(),
                    device.data(EquipmentRole::IpRole).toString());
}

void SavedDevicesDialogs::showDeviceMenu(const QModelIndex &device, const QPoint &globalPos) {
    const QString id = device.data(EquipmentRole::IdRole).toString();
    const QString name = device.data(EquipmentRole::NameRole).toString();
    auto *menu = new PopupMenu(m_theme, QStringLiteral("Ações de ") + name, m_context);
    connect(menu->addItem(QStringLiteral("edit"), QStringLiteral("Editar")), &QAction::triggered,
            this, [this, id] {
                EquipmentFormDialog::openEdit(m_theme, m_context, m_controller, m_notifier, id);
            });
    connect(menu->addItem(QStringLiteral("drive_file_move"), QStringLiteral("Mover para")),
            &QAction::triggered, this, [this, id] {
                MoveEquipmentDialog::open(m_theme, m_context, m_controller, m_notifier, id);
            });
    connect(menu->addItem(QStringLiteral("history"), QStringLiteral("Histórico")),
            &QAction::triggered, this, [this, id, name] {
                HistoryDialog::open(m_theme, m_context,
                                    {m_history.store, m_history.fileDialogs, m_notifier}, id, name);
            });
    connect(menu->addItem(QStringLiteral("delete"), QStringLiteral("Remover"),
                          PopupMenu::Tone::Destructive),
            &QAction::triggered, this, [this, id] {
                if (m_controller)
                    m_controller->removeEquipment(id);
            });
    menu->popUpLeftOf(globalPos);
}

void SavedDevicesDialogs::showGroupMenu(const QModelIndex &group, const QPoint &globalPos) {
    const QString id = group.data(GroupRole::IdRole).toString();
    const QString name = group.data(GroupRole::NameRole).toString();
    auto *menu = new PopupMenu(m_theme, QStringLiteral("Opções do grupo ") + name, m_context);
    connect(menu->addItem(QStringLiteral("edit"), QStringLiteral("Editar Nome")),
            &QAction::triggered, this, [this, id, name] {
                GroupNameDialog::openRename(m_theme, m_context, m_controller, id, name);
            });
    connect(menu->addItem(QStringLiteral("download"), QStringLiteral("Exportar Grupo")),
            &QAction::triggered, this, [this, id, name] {
                ExportGroupDialog::open(m_theme, m_context, m_controller, m_notifier, id, name);
            });
    connect(menu->addItem(QStringLiteral("delete"), QStringLiteral("Excluir Grupo"),
                          PopupMenu::Tone::Destructive),
            &QAction::triggered, this, [this, id, name] {
                DeleteGroupDialog::open(m_theme, m_context, m_controller, id, name);
            });
    menu->popUpLeftOf(globalPos);
}

void SavedDevicesDialogs::confirmNewAddress(const QModelIndex &device) {
    const QString question =
        QStringLiteral("A busca encontrou \"%1\" em %2, porta %3. Salvar este endereço no lugar "
                       "de %4, porta %5?")
            .arg(device.data(EquipmentRole::NameRole).toString(),
                 device.data(EquipmentRole::NewIpRole).toString(),
                 device.data(EquipmentRole::NewPortRole).toString(),
                 device.data(EquipmentRole::IpRole).toString(),
                 device.data(EquipmentRole::PortRole).toString());
    ConfirmDialog::open(m_theme, m_context, QStringLiteral("Usar o novo endereço?"), question,
                        QStringLiteral("Usar Novo IP"),
                        [controller = m_controller, &notifier = m_notifier,
                         id = device.data(EquipmentRole::IdRole).toString()] {
                            return moveToNewAddress(controller, notifier, id);
                        });
}

void SavedDevicesDialogs::openNewGroup() {
    GroupNameDialog::openNew(m_theme, m_context, m_controller);
}

void SavedDevicesDialogs::openManualAdd() {
    EquipmentFormDialog::openManualAdd(m_theme, m_context, m_controller, m_notifier);
}

} // namespace zelk
