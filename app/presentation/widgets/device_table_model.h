#pragma once

#include "device.h"
#include "observable.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QTimer>

namespace zelk {

class DeviceController;

// The rows of the discovered device table: the controller's devices after the category filter,
// one row per device. It follows the device list change by change: a device that answers
// again updates its own row, and devices that arrive in the same turn of the event loop are
// inserted together in the next one.
class DeviceTableModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        HostRole = Qt::UserRole + 1,
        ModelNameRole,
        MacRole,
        ZeroMacRole,
        IpRole,
        IpConflictRole,
        PortRole,
        FirmwareRole,
        HardwareRole,
    };

    explicit DeviceTableModel(DeviceController &controller, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    const Device &deviceAt(int row) const;
    // Shows the devices that arrived since the last insertion now instead of in the next turn.
    void insertArrivedDevices();

    // Whether the table has at least one row; changes only when that answer changes.
    state::Observable<bool> hasRows{false};

private:
    // One entry of the controller's list, with what the rows need of it computed once.
    struct Entry {
        Device device;
        QString modelName;
        bool zeroMac = false;
        bool shown = false;
    };

    Entry makeEntry(const Device &device) const;
    void rebuild();
    void onInserted(qsizetype index);
    void onReplaced(qsizetype index);
    void replaceShownRow(int row, bool stillShown);
    void showHiddenEntry(qsizetype sourceIndex);
    void scheduleArrivals();
    void takeCategoryFilter();
    bool passesFilter(const QString &modelName) const;
    int rowOfSource(qsizetype sourceIndex) const;
    void announceConflictChanges(const QSet<QString> &ips);
    void updateHasRows();

    DeviceController &m_controller;
    QList<Entry> m_entries;        // mirror of the controller's list, up to the arrivals
    QList<qsizetype> m_rowSources; // row -> index into m_entries, ascending
    QSet<QString> m_conflictingIps;
    QSet<QString> m_shownModelNames;
    bool m_filterActive = false;
    QTimer m_arrivalTimer;
};

} // namespace zelk
