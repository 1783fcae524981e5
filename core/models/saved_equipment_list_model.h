#pragma once

#include "core/domain/entities/saved_equipment.h"
#include "core/models/equipment_reachability.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>

#include <algorithm>
#include <functional>
#include <optional>

namespace zelk {

// The saved equipment as a list model: one row per record, in stored order. The model holds the
// list itself; MyEquipmentsController, which owns it, is the only one that changes it, and every
// change is announced: a replaced record as dataChanged with the roles that differ (nothing when
// none does), insertions in one batch, removals in contiguous runs.
class SavedEquipmentListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole, // customName, also the display role
        IpRole,
        PortRole,
        MacRole,
        GroupIdRole, // no value when the record has no group id
        OnlineRole,
        WebUrlRole,
        // What the checks of this run found (never stored):
        ConnectTimeRole,  // milliseconds of the last check when it connected, else no value
        ConnectTimesRole, // QVariantList of the last ten connect times, oldest first
        LastAnswerRole,   // QDateTime of the last check that connected, else no value
        CheckedRole,      // whether a check has ended since the program started
        NewIpRole,        // the address discovery saw the device answer from, when another
        NewPortRole,      // ... and its port
        SeenBySearchRole, // whether the last search saw the device; no value before one ended
    };

    explicit SavedEquipmentListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<SavedEquipment> &peek() const { return m_records; }
    template <typename Pred> qsizetype indexWhere(Pred pred) const {
        const auto it = std::find_if(peek().cbegin(), peek().cend(), pred);
        return it == peek().cend() ? -1 : it - peek().cbegin();
    }
    // The row of the first record with that id, or -1; a hash look-up, since every connection
    // result asks it.
    qsizetype rowOf(const QString &id) const;
    int onlineCount() const { return m_onlineCount; }

    void assign(QList<SavedEquipment> records);
    void append(SavedEquipment record);
    void append(const QList<SavedEquipment> &records);
    void replace(qsizetype row, SavedEquipment record);
    // A check of that row ended: the record gets the online flag (a copy, as every change) and
    // the connect time and time of answer are noted, all in one change of the row.
    void recordCheck(qsizetype row, bool answered, std::optional<double> connectMilliseconds);
    // What discovery found of that row: the address it answered from when another (none
    // clears it), and whether the last search saw it.
    void recordDiscovery(qsizetype row,
                         const std::optional<std::pair<QString, QString>> &discoveredAddress,
                         std::optional<bool> seenBySearch);
    EquipmentReachability reachabilityOf(const QString &id) const {
        return m_reachability.value(id);
    }
    // Whether a check of the record with that id has ended since the program started.
    bool hasBeenChecked(const QString &id) const {
        const auto it = m_reachability.constFind(id);
        return it != m_reachability.cend() && it->lastCheckAnswered.has_value();
    }
    qsizetype removeIf(const std::function<bool(const SavedEquipment &)> &pred);

Q_SIGNALS:
    // The number of records or of online records changed.
    void countsChanged();
    // The record of that row now has another group id; sent before its dataChanged.
    void groupIdChanged(int row, const std::optional<QString> &previous);

private:
    void recount();
    void forgetRows() { m_rowById.reset(); }

    QList<SavedEquipment> m_records;
    QHash<QString, EquipmentReachability> m_reachability;
    int m_onlineCount = 0;
    // Built at the first look-up after a change of the rows or of an id.
    mutable std::optional<QHash<QString, qsizetype>> m_rowById;
};

} // namespace zelk
