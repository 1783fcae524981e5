#pragma once

#include "saved_equipment_builder.h"
#include "stored_records.h"

#include "core/controllers/my_equipments_controller.h"
#include "core/data/datasources/equipment_storage_datasource.h"
#include "core/domain/entities/device.h"
#include "core/domain/entities/equipment_group.h"
#include "core/domain/entities/saved_equipment.h"
#include "core/models/equipment_group_list_model.h"
#include "fake_preferences_store.h"
#include "test_environment.h"

#include <QCoroTask>
#include <QDateTime>

#include <chrono>

// Records and stored lists for the saved-equipment tests. Addresses are always on loopback:
// the controller checks every loaded equipment at once.
namespace equipment_fixtures {

using namespace zelk;

inline const PreciseDateTime createdAt = PreciseDateTime::fromMicrosecondsSinceEpoch(
    QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 123)).toMSecsSinceEpoch() * 1000 + 456);

inline SavedEquipment equipment(const QString &id, const QString &mac, const QString &port,
                                std::optional<QString> groupId = QStringLiteral("g1"),
                                const QString &ip = QStringLiteral("127.0.0.1")) {
    return SavedEquipmentBuilder(id)
        .mac(mac)
        .port(port)
        .groupId(std::move(groupId))
        .ip(ip)
        .createdAt(createdAt)
        .build();
}

// A device as discovery reports it.
inline Device discovered(const QString &mac, const QString &ip, const QString &port) {
    return Device(QStringLiteral("ZELK-NEW"), mac, ip, QStringLiteral("0042"), port,
                  QStringLiteral("3.2.0"), QStringLiteral("C"));
}

inline void store(FakePreferencesStore &preferences, const QList<EquipmentGroup> &groups,
                  const QList<SavedEquipment> &equipments) {
    preferences.values.insert(EquipmentStorageDatasource::groupsKey, storedText(groups));
    preferences.values.insert(EquipmentStorageDatasource::equipmentsKey, storedText(equipments));
}

// The controller as the program makes it, with a short check period: made at this call, it
// starts loading.
inline MyEquipmentsController &
startController(TestEnvironment &env,
                std::chrono::milliseconds checkPeriod = std::chrono::milliseconds(50)) {
    return env.equipments(checkPeriod);
}

// Whether a group's card is open, as the saved devices page reads it from the model; nothing
// when there is no such group.
inline std::optional<bool> groupExpanded(MyEquipmentsController &controller,
                                         const QString &groupId) {
    QAbstractItemModel *groups = controller.groupedEquipmentModel();
    for (int row = 0; row < groups->rowCount(); ++row) {
        const QModelIndex group = groups->index(row, 0);
        if (group.data(EquipmentGroupListModel::IdRole).toString() == groupId)
            return group.data(EquipmentGroupListModel::ExpandedRole).toBool();
    }
    return std::nullopt;
}

namespace detail {
template <typename T> QCoro::Task<> noteFailure(QCoro::Task<T> task, bool *failed) {
    try {
        co_await task;
    } catch (...) {
        *failed = true;
    }
}
} // namespace detail

// Runs the task to its end (QCoro::waitFor never returns from a task that throws); true when
// it threw.
template <typename T> bool failsWhenAwaited(QCoro::Task<T> task) {
    bool failed = false;
    QCoro::waitFor(detail::noteFailure(std::move(task), &failed));
    return failed;
}

} // namespace equipment_fixtures

namespace zelk {
// Readable failures in QCOMPARE.
inline char *toString(const SavedEquipment &equipment) {
    return qstrdup(equipment.toJson().dump().c_str());
}
inline char *toString(const EquipmentGroup &group) {
    return qstrdup(group.toJson().dump().c_str());
}
} // namespace zelk
