#pragma once

#include "controller.h"
#include "device.h"
#include "observable.h"
#include "observable_list.h"
#include "observable_set.h"

#include <QHash>
#include <QStringList>

#include <QCoroTask>

#include <chrono>

namespace zelk {

class DeviceRepository;
class DiscoverDevices;

// The state of the discovery tab: the devices found (one entry per MAC address, kept current
// from the repository's device stream), whether a run is under way, and the category filter.
class DeviceController : public state::Controller {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultReplyWindow{3000};

    // Tests shorten the time a run waits for replies after its probes.
    DeviceController(DiscoverDevices &discoverDevices, DeviceRepository &repository,
                     std::chrono::milliseconds replyWindow = defaultReplyWindow);

    // In order of first reply, at most one entry per MAC address. Written only by this
    // controller.
    state::ObservableList<Device> devices;
    state::Observable<bool> isScanning{false};
    state::ObservableSet<QString> selectedCategories;

    // Sends the probes and waits for replies; ignored while a run is under way. Never fails:
    // a failed run just ends.
    QCoro::Task<> startDiscovery();
    void clearDevices();

    // The entries of `devices` whose display name belongs to one of the selected categories,
    // or all of them when no category is selected.
    QList<Device> filteredDevices() const;
    QStringList allCategories() const;
    void toggleCategory(QString category);
    void clearCategoryFilter();

    // True when two or more entries share this IP address.
    bool hasIpConflict(const QString &ip) const;
    // The number of distinct IP addresses held by two or more entries.
    int ipConflictCount() const;

protected:
    void onInit() override;
    void onClose() override;

private:
    void _onDeviceDiscovered(const Device &device);
    void _appendDevice(const Device &device);
    void _replaceDevice(qsizetype index, const Device &device);
    void _emptyDevices();
    void _countIp(const QString &ip);
    void _uncountIp(const QString &ip);
    // Registers the caller of a getter that answers from the indexes as a reader of `devices`.
    void _trackDevices() const;

    DiscoverDevices &m_discoverDevices;
    DeviceRepository &m_repository;
    const std::chrono::milliseconds m_replyWindow;
    QMetaObject::Connection m_deviceSubscription;

    // Kept in step with `devices`, so that a reply is merged and counted without a scan.
    QHash<QString, qsizetype> m_indexByMac;
    QHash<QString, int> m_entriesByIp;
    int m_conflictingIps = 0;
};

} // namespace zelk
