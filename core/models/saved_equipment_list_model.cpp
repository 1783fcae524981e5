/*
 * Holds the records of a flat list, answers role queries from them and from check findings kept in
 * a hash under the record id, and announces changes to followers. Methods that change the rows
 * drop the id-to-row table before the closing model signal, because a slot may call rowOf at once;
 * rowOf builds it anew when next asked. The online count follows in two ways: recount goes through
 * the list after changes of many rows, while replace and recordCheck shift it by one when the flag
 * of their row flips. Row arguments have to be in range, since they index the list directly.
 */
#include "core/models/saved_equipment_list_model.h"

#include <algorithm>

namespace zelk {

namespace {

using Role = SavedEquipmentListModel::Role;

// Exactly 32 runs are still removed one by one; the 33rd tips removeIf into a model reset.
constexpr qsizetype maxRemovalRuns = 32;

// The order of the tests matters for the last one, which reads the roles gathered so far: a change
// of port alone yields PortRole and WebUrlRole. An empty list tells replace to stay silent.
QList<int> changedRoles(const SavedEquipment &before, const SavedEquipment &after) {
    QList<int> roles;
    if (before.id() != after.id())
        roles << Role::IdRole;
    if (before.customName() != after.customName())
        roles << Qt::DisplayRole << Role::NameRole;
    if (before.ip() != after.ip())
        roles << Role::IpRole;
    if (before.port() != after.port())
        roles << Role::PortRole;
    if (before.mac() != after.mac())
        roles << Role::MacRole;
    if (before.groupId() != after.groupId())
        roles << Role::GroupIdRole;
    if (before.isOnline() != after.isOnline())
        roles << Role::OnlineRole;
    // protocol://ip:porta, compared by its parts
    if (roles.contains(Role::IpRole) || roles.contains(Role::PortRole) ||
        before.protocol() != after.protocol())
        roles << Role::WebUrlRole;
    return roles;
}

// An absent value becomes an invalid QVariant, so a view can tell not known from 0 or false.
QVariant reachabilityData(const EquipmentReachability &reachability, int role) {
    switch (role) {
    case Role::ConnectTimeRole: {
        const std::optional<double> latest = reachability.latestConnectTime();
        return latest ? QVariant(*latest) : QVariant();
    }
    case Role::ConnectTimesRole: {
        QVariantList times;
        for (double time : reachability.connectTimes)
            times.append(time);
        return times;
    }
    case Role::LastAnswerRole:
        return reachability.lastAnswer ? QVariant(*reachability.lastAnswer) : QVariant();
    // Asks whether an outcome exists, not which one: a check that failed counts too.
    case Role::CheckedRole:
        return reachability.lastCheckAnswered.has_value();
    case Role::NewIpRole:
        return reachability.discoveredAddress ? QVariant(reachability.discoveredAddress->first)
                                              : QVariant();
    case Role::NewPortRole:
        return reachability.discoveredAddress ? QVariant(reachability.discoveredAddress->second)
                                              : QVariant();
    case Role::SeenBySearchRole:
        return reachability.seenBySearch ? QVariant(*reachability.seenBySearch) : QVariant();
    default:
        return {};
    }
}

} // namespace

SavedEquipmentListModel::SavedEquipmentListModel(QObject *parent) : QAbstractListModel(parent) {}

int SavedEquipmentListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_records.size());
}

QVariant SavedEquipmentListModel::data(const QModelIndex &index, int role) const {
    // Also turns away rows past the end and indexes of another model, which keeps at() below
    // within bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SavedEquipment &record = m_records.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return record.customName();
    case IdRole:
        return record.id();
    case IpRole:
        return record.ip();
    case PortRole:
        return record.port();
    case MacRole:
        return record.mac();
    case GroupIdRole:
        return record.groupId() ? QVariant(*record.groupId()) : QVariant();
    case OnlineRole:
        return record.isOnline();
    case WebUrlRole:
        return record.webUrl();
    case ConnectTimeRole:
    case ConnectTimesRole:
    case LastAnswerRole:
    case CheckedRole:
    case NewIpRole:
    case NewPortRole:
    case SeenBySearchRole:
        // For an id without findings value() gives a default-constructed object and, unlike
        // operator[], adds no entry.
        return reachabilityData(m_reachability.value(record.id()), role);
    default:
        return {};
    }
}

QHash<int, QByteArray> SavedEquipmentListModel::roleNames() const {
    return {{Qt::DisplayRole, "display"},
            {IdRole, "id"},
            {NameRole, "customName"},
            {IpRole, "ip"},
            {PortRole, "porta"},
            {MacRole, "mac"},
            {GroupIdRole, "groupId"},
            {OnlineRole, "isOnline"},
            {WebUrlRole, "webUrl"},
            {ConnectTimeRole, "connectTime"},
            {ConnectTimesRole, "connectTimes"},
            {LastAnswerRole, "lastAnswer"},
            {CheckedRole, "checked"},
            {NewIpRole, "newIp"},
            {NewPortRole, "newPorta"},
            {SeenBySearchRole, "seenBySearch"}};
}

// With one id in rows 2 and 5, the loop stores 5 first and 2 overwrites it, so the answer is 2.
qsizetype SavedEquipmentListModel::rowOf(const QString &id) const {
    if (!m_rowById) {
        m_rowById.emplace();
        m_rowById->reserve(m_records.size());
        // From the end, so that the first record of an id is the one kept.
        for (qsizetype row = m_records.size() - 1; row >= 0; --row)
            m_rowById->insert(m_records.at(row).id(), row);
    }
    return m_rowById->value(id, -1);
}

void SavedEquipmentListModel::assign(QList<SavedEquipment> records) {
    beginResetModel();
    m_records = std::move(records);
    // Findings go with the old list: a record that comes back under the same id counts as
    // unchecked.
    m_reachability.clear();
    forgetRows();
    endResetModel();
    recount();
}

void SavedEquipmentListModel::append(SavedEquipment record) {
    append(QList<SavedEquipment>{std::move(record)});
}

void SavedEquipmentListModel::append(const QList<SavedEquipment> &records) {
    // Qt expects the last row not to lie before the first, and an empty batch at 5 rows would
    // announce 5 to 4.
    if (records.isEmpty())
        return;
    const int first = int(m_records.size());
    beginInsertRows({}, first, first + int(records.size()) - 1);
    m_records.append(records);
    forgetRows();
    endInsertRows();
    recount();
}

void SavedEquipmentListModel::replace(qsizetype row, SavedEquipment record) {
    const QList<int> roles = changedRoles(m_records.at(row), record);
    // Read now, since the record is moved from below.
    const bool online = record.isOnline();
    // Rows keep their places here, so only another id makes the table wrong.
    if (roles.contains(IdRole))
        forgetRows();
    const std::optional<QString> previousGroupId = m_records.at(row).groupId();
    m_records[row] = std::move(record);
    // The new record is stored even so; just the signals are skipped.
    if (roles.isEmpty())
        return;
    if (roles.contains(GroupIdRole))
        Q_EMIT groupIdChanged(int(row), previousGroupId);
    const QModelIndex changed = index(int(row));
    Q_EMIT dataChanged(changed, changed, roles);
    if (roles.contains(OnlineRole)) {
        // OnlineRole is listed only when the flag flipped, so one step up or down keeps the count
        // exact.
        m_onlineCount += online ? 1 : -1;
        Q_EMIT countsChanged();
    }
}

void SavedEquipmentListModel::recordCheck(qsizetype row, bool answered,
                                          std::optional<double> connectMilliseconds) {
    SavedEquipment &record = m_records[row];
    const bool onlineChanged = record.isOnline() != answered;
    record = record.copyWith({.isOnline = answered});
    // In UTC: the local clock costs a time-zone lookup on every result.
    m_reachability[record.id()].recordCheck(answered, connectMilliseconds,
                                            QDateTime::currentDateTimeUtc());
    // Sent even when the online flag stays, since a check may change the times by itself.
    QList<int> roles{ConnectTimeRole, ConnectTimesRole, LastAnswerRole, CheckedRole};
    if (onlineChanged)
        roles.prepend(OnlineRole);
    const QModelIndex changed = index(int(row));
    Q_EMIT dataChanged(changed, changed, roles);
    if (onlineChanged) {
        m_onlineCount += answered ? 1 : -1;
        Q_EMIT countsChanged();
    }
}

// An empty discoveredAddress erases the earlier one, whereas an empty seenBySearch leaves the
// earlier answer in place.
void SavedEquipmentListModel::recordDiscovery(
    qsizetype row, const std::optional<std::pair<QString, QString>> &discoveredAddress,
    std::optional<bool> seenBySearch) {
    EquipmentReachability &reachability = m_reachability[m_records.at(row).id()];
    QList<int> roles;
    // The pair is compared whole, so a new port alone announces both roles.
    if (reachability.discoveredAddress != discoveredAddress)
        roles << NewIpRole << NewPortRole;
    // Going from no value to false counts as a change as well.
    if (seenBySearch && reachability.seenBySearch != seenBySearch)
        roles << SeenBySearchRole;
    reachability.discoveredAddress = discoveredAddress;
    if (seenBySearch)
        reachability.seenBySearch = seenBySearch;
    if (roles.isEmpty())
        return;
    const QModelIndex changed = index(int(row));
    Q_EMIT dataChanged(changed, changed, roles);
}

// Asks pred about each row once, last to first, before anything is removed. If rows 1, 2 and 5
// match, the runs are 5 to 5 and then 1 to 2; taking out 5 first leaves 1 and 2 where they were,
// and the result is 3.
qsizetype
SavedEquipmentListModel::removeIf(const std::function<bool(const SavedEquipment &)> &pred) {
    // The runs of rows to remove, from the end, so that the rows before a run keep their numbers.
    QList<std::pair<qsizetype, qsizetype>> runs;
    for (qsizetype row = m_records.size() - 1; row >= 0; --row) {
        if (!pred(m_records.at(row)))
            continue;
        if (!runs.isEmpty() && runs.last().first == row + 1)
            runs.last().first = row;
        else
            runs.append({row, row});
    }
    if (runs.isEmpty())
        return 0;
    qsizetype removed = 0;
    if (runs.size() > maxRemovalRuns) {
        // Scattered rows: one new list is cheaper for every follower than many removals.
        beginResetModel();
        for (const auto &[first, last] : std::as_const(runs)) {
            m_records.remove(first, last - first + 1);
            removed += last - first + 1;
        }
        forgetRows();
        endResetModel();
    } else {
        for (const auto &[first, last] : std::as_const(runs)) {
            beginRemoveRows({}, int(first), int(last));
            m_records.remove(first, last - first + 1);
            forgetRows();
            endRemoveRows();
            removed += last - first + 1;
        }
    }
    recount();
    return removed;
}

// Signals even when the online number stays, since the number of records may differ.
void SavedEquipmentListModel::recount() {
    const int online = int(std::count_if(m_records.cbegin(), m_records.cend(),
                                         [](const SavedEquipment &r) { return r.isOnline(); }));
    m_onlineCount = online;
    Q_EMIT countsChanged();
}

} // namespace zelk
