/*
 * Carries news both ways between the discovery table and the saved list. New or changed rows and
 * the start and end of a search go to the equipment controller, while the table asks for the group
 * of a MAC address through a lookup. equipments() fetches the controller at the first such event
 * and keeps it; until then the lookup answers that there is no group.
 */
#include "core/context/saved_discovery_link.h"

#include "core/context/app_context.h"
#include "core/controllers/device_controller.h"
#include "core/controllers/my_equipments_controller.h"
#include "core/models/device_list_model.h"

namespace zelk {

SavedDiscoveryLink::SavedDiscoveryLink(DeviceController &devices, AppContext &context,
                                       QObject *parent)
    : QObject(parent), m_devices(devices), m_context(context) {
    DeviceListModel *model = devices.devices();
    model->setSavedGroupLookup([this](const QString &mac) -> std::optional<QString> {
        return m_equipments ? m_equipments->savedGroupNameForMac(mac) : std::nullopt;
    });
    connect(&devices, &DeviceController::isScanningChanged, this, [this](bool scanning) {
        if (scanning)
            equipments().noteSearchStarted();
        else
            equipments().noteSearchFinished();
    });
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { noteRows(first, last); });
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight,
                   const QList<int> &roles) {
                // A change that names the group role concerns the lookup's answer and not the
                // device, so it is not passed on. An empty role list, which in Qt means that any
                // role may have changed, does get through.
                if (!roles.contains(DeviceListModel::SavedGroupRole))
                    noteRows(topLeft.row(), bottomRight.row());
            });
}

MyEquipmentsController &SavedDiscoveryLink::equipments() {
    if (m_equipments)
        return *m_equipments;
    m_equipments = &m_context.equipments();
    // Loading, and every later change of the saved list, shows in the table.
    connect(m_equipments, &MyEquipmentsController::savedDevicesChanged, this,
            &SavedDiscoveryLink::noteAllRows);
    // The controller may have loaded its list long before, with no change signal to come, so the
    // rows already in the table are passed on now.
    noteAllRows();
    return *m_equipments;
}

void SavedDiscoveryLink::noteRows(int first, int last) {
    MyEquipmentsController &saved = equipments();
    // Both ends count, as in the model's signals: 3 to 5 notes three rows.
    for (int row = first; row <= last; ++row)
        saved.noteDiscoveredDevice(m_devices.devices()->deviceAt(row));
}

void SavedDiscoveryLink::noteAllRows() {
    DeviceListModel *model = m_devices.devices();
    if (m_equipments)
        for (int row = 0; row < model->rowCount(); ++row)
            m_equipments->noteDiscoveredDevice(model->deviceAt(row));
    model->refreshSavedGroups();
}

} // namespace zelk
