#pragma once

#include "domain/entities/device.h"
#include "state/controller.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <QCoroTask>

#include <chrono>
#include <vector>

namespace zelk {

class DeviceFilterProxyModel;
class DeviceListModel;
class DeviceRepository;
class DiscoverDevices;

// The state of the discovery tab: the devices found (one row per MAC address, kept current
// from the repository's device stream), whether a run is under way, and the category filter.
// It publishes the devices as a table model, the filtered devices as a proxy of it, and its
// numbers as properties; views only read them and call the operations below.
class DeviceController : public state::Controller {
    Q_OBJECT
    Q_PROPERTY(bool isScanning READ isScanning NOTIFY isScanningChanged)
    Q_PROPERTY(int foundCount READ foundCount NOTIFY foundCountChanged)
    Q_PROPERTY(int zeroMacCount READ zeroMacCount NOTIFY zeroMacCountChanged)
    Q_PROPERTY(int ipConflictCount READ ipConflictCount NOTIFY ipConflictCountChanged)
    Q_PROPERTY(
        QStringList selectedCategories READ selectedCategories NOTIFY selectedCategoriesChanged)
public:
    static constexpr std::chrono::milliseconds defaultReplyWindow{3000};

    // Tests shorten the time a run waits for replies after its probes.
    DeviceController(DiscoverDevices &discoverDevices, DeviceRepository &repository,
                     std::chrono::milliseconds replyWindow = defaultReplyWindow,
                     QObject *parent = nullptr);

    // In order of first reply, at most one row per MAC address.
    DeviceListModel *devices() const { return m_devices; }
    // The devices after the category filter.
    DeviceFilterProxyModel *shownDevices() const { return m_shownDevices; }

    bool isScanning() const { return m_isScanning; }
    // All devices found, whatever the filter.
    int foundCount() const;
    // Devices whose MAC address is missing or unconfigured, whatever the filter.
    int zeroMacCount() const { return m_zeroMacCount; }
    // The number of distinct IP addresses held by two or more devices.
    int ipConflictCount() const { return m_conflictingIps; }
    // The chosen categories, in the order chosen.
    QStringList selectedCategories() const { return m_selectedCategories; }

    // Sends the probes and waits for replies; ignored while a run is under way. Never fails:
    // a failed run just ends.
    QCoro::Task<> startDiscovery();
    void clearDevices();

    QStringList allCategories() const;
    void toggleCategory(QString category);
    void clearCategoryFilter();

    // True when two or more devices share this IP address.
    bool hasIpConflict(const QString &ip) const;

    // New devices go into the list together, right after the deliveries already queued with
    // them, so that a burst becomes one insertion; true while some wait for that.
    bool hasPendingReplies() const { return !m_freshDevices.empty(); }

Q_SIGNALS:
    void isScanningChanged(bool isScanning);
    void foundCountChanged(int count);
    void zeroMacCountChanged(int count);
    void ipConflictCountChanged(int count);
    void selectedCategoriesChanged(const QStringList &categories);

protected:
    void onInit() override;
    void onClose() override;

private:
    // The numbers as they stood before a change, to tell which ones to announce.
    struct Counts {
        int found;
        int zeroMac;
        int conflictingIps;
    };

    void _onDeviceDiscovered(const Device &device);
    void _replaceKnown(int row, const Device &device);
    void _insertFreshDevices();
    void _emptyDevices();
    void _setScanning(bool scanning);
    void _setSelectedCategories(QStringList categories);
    void _countIp(const QString &ip);
    void _uncountIp(const QString &ip);
    void _announceIpConflictChanges(int listedRows);
    Counts _counts() const;
    void _announceCounts(const Counts &before);

    DiscoverDevices &m_discoverDevices;
    DeviceRepository &m_repository;
    const std::chrono::milliseconds m_replyWindow;
    QMetaObject::Connection m_deviceSubscription;

    DeviceListModel *const m_devices;
    DeviceFilterProxyModel *const m_shownDevices;
    bool m_isScanning = false;
    QStringList m_selectedCategories;

    // Devices seen for the first time, waiting for their insertion.
    std::vector<Device> m_freshDevices;
    bool m_insertionQueued = false;

    // Kept in step with the list, so that a reply is merged and counted without a scan. The
    // rows of the MAC addresses include those of the waiting fresh devices; the other indexes
    // describe the listed rows only.
    QHash<QString, int> m_rowByMac;
    QHash<QString, int> m_entriesByIp;
    int m_conflictingIps = 0;
    int m_zeroMacCount = 0;
    // Addresses whose conflict came or went during the current change.
    QSet<QString> m_flippedIps;
};

} // namespace zelk
