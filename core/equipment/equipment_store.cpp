/*
 * Loads the two saved lists into their models, repairs them, and writes them back on request.
 * Loading reads both lists first, sets aside what could not be read, and only then makes a missing
 * group and rehomes equipment, because each of those repairs saves over the stored text. The save
 * methods write whatever the models hold at that moment, so callers change the model first and
 * save afterwards. New ids for both lists come from one generator, each checked against the list
 * it is meant for.
 */
#include "core/equipment/equipment_store.h"

#include <QSet>

#include <algorithm>

namespace zelk {

namespace {

// The stored list, or empty when it could not be read for any reason.
template <typename Record>
QCoro::Task<std::optional<QList<Record>>> readable(QCoro::Task<QList<Record>> read) {
    try {
        QList<Record> records = co_await read;
        co_return records;
    } catch (const std::exception &) {
    }
    // Distinct from an empty list, so load can tell "nothing saved" from "could not be read".
    co_return std::nullopt;
}

template <typename Record> bool hasRecordWithId(const QList<Record> &records, const QString &id) {
    return std::any_of(records.cbegin(), records.cend(),
                       [&id](const Record &record) { return record.id() == id; });
}

} // namespace

EquipmentStore::EquipmentStore(platform::PreferencesStore &preferences, QObject *parent)
    : QObject(parent), m_storage(preferences) {}

QCoro::Task<std::optional<EquipmentOutcome>> EquipmentStore::load() {
    QStringList unreadableKeys;
    const std::optional<QList<EquipmentGroup>> storedGroups =
        co_await readable(m_storage.getGroups());
    if (!storedGroups)
        unreadableKeys << EquipmentStorageDatasource::groupsKey;
    m_groups.assign(storedGroups.value_or(QList<EquipmentGroup>{}));
    const std::optional<QList<SavedEquipment>> storedEquipments =
        co_await readable(m_storage.getEquipments());
    if (!storedEquipments)
        unreadableKeys << EquipmentStorageDatasource::equipmentsKey;
    m_equipments.assign(storedEquipments.value_or(QList<SavedEquipment>{}));

    std::optional<EquipmentOutcome> outcome;
    // Must come before the saves below. If the groups did not read, the list is empty, the default
    // group is made and saveGroups replaces the stored text; the copy has to exist by then.
    if (!unreadableKeys.isEmpty())
        outcome = co_await keepUnreadableLists(unreadableKeys);
    // Also guarantees the first group that moveOrphansToFirstGroup relies on.
    if (m_groups.peek().isEmpty()) {
        m_groups.append(EquipmentGroup(newGroupId(), defaultGroupName));
        co_await saveGroups();
    }
    if (moveOrphansToFirstGroup())
        co_await saveEquipments();
    for (const EquipmentGroup &group : m_groups.peek())
        m_groups.setExpanded(group.id(), true);
    co_return outcome;
}

// Needs at least one group whenever there is equipment, as it takes the first one without
// checking. Only the model changes; the caller saves when this returns true.
bool EquipmentStore::moveOrphansToFirstGroup() {
    if (m_equipments.peek().isEmpty())
        return false;
    const QString firstGroupId = m_groups.peek().first().id();
    QSet<QString> groupIds;
    for (const EquipmentGroup &group : m_groups.peek())
        groupIds.insert(group.id());
    bool moved = false;
    // Goes by index and fetches the list anew each time, because replace changes it during the
    // walk.
    for (qsizetype i = 0; i < m_equipments.peek().size(); ++i) {
        const SavedEquipment &equipment = m_equipments.peek().at(i);
        if (!equipment.groupId() || !groupIds.contains(*equipment.groupId())) {
            m_equipments.replace(i, equipment.copyWith({.groupId = firstGroupId}));
            moved = true;
        }
    }
    return moved;
}

QCoro::Task<EquipmentOutcome> EquipmentStore::keepUnreadableLists(QStringList keys) {
    bool copied = false;
    for (const QString &key : keys) {
        // Awaited on its own line: inside the "||" it would be skipped once one copy had
        // succeeded, leaving the other list without a copy.
        const bool kept = co_await m_storage.keepUnreadableCopy(key);
        copied = copied || kept;
    }
    co_return EquipmentOutcome{.kind = EquipmentOutcome::Kind::ListsUnreadable, .copyKept = copied};
}

QCoro::Task<> EquipmentStore::saveEquipments() {
    co_await m_storage.saveEquipments(m_equipments.peek());
}

QCoro::Task<> EquipmentStore::saveGroups() {
    co_await m_storage.saveGroups(m_groups.peek());
}

// The generator is shared with newEquipmentId, so a group and an equipment made in the same
// millisecond get different ids too.
QString EquipmentStore::newGroupId() {
    return m_ids.next([this](const QString &id) { return hasRecordWithId(m_groups.peek(), id); });
}

QString EquipmentStore::newEquipmentId() {
    return m_ids.next(
        [this](const QString &id) { return hasRecordWithId(m_equipments.peek(), id); });
}

// The caller trims the name; only case is evened out here. Passing a group's own id lets it be
// renamed from "lab" to "Lab", while an empty exceptGroupId equals no id, so all groups are
// compared.
bool EquipmentStore::hasGroupNamed(const QString &trimmedName,
                                   const std::optional<QString> &exceptGroupId) const {
    const QString wanted = trimmedName.toLower();
    for (const EquipmentGroup &group : m_groups.peek())
        if (group.id() != exceptGroupId && group.name().toLower() == wanted)
            return true;
    return false;
}

// Does not save; the caller follows with saveGroups.
void EquipmentStore::appendGroup(const EquipmentGroup &group) {
    m_groups.append(group);
    m_groups.setExpanded(group.id(), true);
}

} // namespace zelk
