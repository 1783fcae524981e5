#pragma once

#include "core/discovery/device_merger.h"
#include "core/discovery/search_problem.h"
#include "core/domain/entities/device.h"
#include "core/domain/repositories/device_repository.h"
#include "core/models/device_list_facts.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <QCoroTask>

#include <chrono>
#include <exception>
#include <memory>
#include <vector>

namespace zelk {

class DeviceFilterProxyModel;
class DeviceListModel;
class DiscoverDevices;
class Notifier;
class ProductCatalogue;
class SubnetSearch;

// The state of the discovery tab: the devices found (one row per MAC address, kept current
// from the repository's device stream), whether a run is under way, and the category filter.
// It publishes the devices as a table model, the filtered devices as a proxy of it, and its
// numbers as properties; views only read them and call the operations below.
class DeviceController : public QObject, public DeviceListFacts {
    Q_OBJECT
    Q_PROPERTY(bool isScanning READ isScanning NOTIFY isScanningChanged)
    Q_PROPERTY(int foundCount READ foundCount NOTIFY foundCountChanged)
    Q_PROPERTY(int zeroMacCount READ zeroMacCount NOTIFY zeroMacCountChanged)
    Q_PROPERTY(int ipConflictCount READ ipConflictCount NOTIFY ipConflictCountChanged)
    Q_PROPERTY(
        QStringList selectedCategories READ selectedCategories NOTIFY selectedCategoriesChanged)
    Q_PROPERTY(bool isListFull READ isListFull NOTIFY listFullChanged)
    Q_PROPERTY(zelk::SearchProblem searchProblem READ searchProblem NOTIFY searchProblemChanged)
    Q_PROPERTY(QString searchProblemText READ searchProblemText NOTIFY searchProblemChanged)
    Q_PROPERTY(QString searchProblemHint READ searchProblemHint NOTIFY searchProblemChanged)
    Q_PROPERTY(QString sharedPortWarning READ sharedPortWarning NOTIFY sharedPortWarningChanged)
public:
    static constexpr std::chrono::milliseconds defaultReplyWindow{3000};
    // A flood of made-up replies cannot grow the list without end: past this many devices,
    // new MAC addresses are not added (known ones are still updated).
    static constexpr int defaultDeviceLimit = 100'000;

    // Tests shorten the time a run waits for replies after its probes, and lower the limit.
    // Takes the repository's replies from the start until it is destroyed.
    DeviceController(DiscoverDevices &discoverDevices, DeviceRepository &repository,
                     const ProductCatalogue &catalogue, Notifier &notifier,
                     std::chrono::milliseconds replyWindow = defaultReplyWindow,
                     QObject *parent = nullptr, int deviceLimit = defaultDeviceLimit);
    ~DeviceController() override;

    // In order of first reply, at most one row per MAC address.
    DeviceListModel *devices() const { return m_devices; }
    // The devices after the category filter.
    DeviceFilterProxyModel *shownDevices() const { return m_shownDevices; }
    // "Procurar em outra rede": probes a routed subnet address by address; its replies join
    // the list like any other.
    SubnetSearch &subnetSearch() const { return *m_subnetSearch; }

    bool isScanning() const { return m_isScanning; }
    // All devices found, whatever the filter.
    int foundCount() const;
    // Devices whose MAC address is missing or unconfigured, whatever the filter.
    int zeroMacCount() const { return m_zeroMacCount; }
    // The number of distinct IP addresses held by two or more devices.
    int ipConflictCount() const { return m_conflictingIps; }
    // True once a new device was turned away because the list holds the limit; false again
    // when the list is emptied.
    bool isListFull() const { return m_listFull; }
    int deviceLimit() const { return m_deviceLimit; }
    // The chosen categories, in the order chosen.
    QStringList selectedCategories() const { return m_selectedCategories; }

    // Why the last search found nothing, in Portuguese with what to check; None before the
    // first search, while one runs, and when the last one found devices.
    SearchProblem searchProblem() const { return m_searchProblem; }
    QString searchProblemText() const;
    QString searchProblemHint() const;
    // Set at the end of each search when other programs also receive on the discovery port
    // (replies may go to them); empty otherwise. Also shown as a notification.
    const QString &sharedPortWarning() const { return m_sharedPortWarning; }

    // Sends the probes and waits for replies; ignored while a run is under way. Never fails:
    // a failed run just ends, and searchProblem says why.
    QCoro::Task<> startDiscovery();
    void clearDevices();

    QStringList allCategories() const;
    void toggleCategory(QString category);
    void clearCategoryFilter();

    // True when two or more devices share this IP address.
    bool hasIpConflict(const QString &ip) const override;
    bool wasSearchedByUnicast(const QString &ip) const override;

    // Replies delivered one by one are merged together, right after the deliveries already
    // queued with them, so that a burst becomes one change of the list; true while some wait
    // for that.
    bool hasPendingReplies() const { return !m_unmerged.empty(); }

Q_SIGNALS:
    void isScanningChanged(bool isScanning);
    void foundCountChanged(int count);
    void zeroMacCountChanged(int count);
    void ipConflictCountChanged(int count);
    void selectedCategoriesChanged(const QStringList &categories);
    void searchProblemChanged();
    void listFullChanged(bool full);
    void sharedPortWarningChanged();

private:
    // The numbers as they stood before a change, to tell which ones to announce.
    struct Counts {
        int found;
        int zeroMac;
        int conflictingIps;
    };

    void onDeviceDiscovered(const Device &device);
    void mergeUnmerged();
    DeviceRepository::ReplyBatchWork batchWork();
    void apply(DeviceMerger::Result merged);
    void replaceRows(std::vector<std::pair<int, Device>> &replaced);
    void appendRows(std::vector<std::unique_ptr<DeviceRow>> &fresh);
    void emptyDevices();
    void setScanning(bool scanning);
    void setSearchProblem(SearchProblem problem, QString detail = {});
    void setListFull(bool full);
    void explainFailure(std::exception_ptr failure);
    void lookForOtherReceivers();
    void setSharedPortWarning(QString warning);
    void setSelectedCategories(QStringList categories);
    void countIp(const QString &ip, int row);
    void uncountIp(const QString &ip, int row);
    void flipIpConflict(const QString &ip, int change);
    void announceIpConflictChanges(int listedRows);
    Counts counts() const;
    void announceCounts(const Counts &before);

    DiscoverDevices &m_discoverDevices;
    DeviceRepository &m_repository;
    const ProductCatalogue &m_catalogue;
    Notifier &m_notifier;
    const std::chrono::milliseconds m_replyWindow;
    QMetaObject::Connection m_deviceSubscription;

    DeviceListModel *const m_devices;
    DeviceFilterProxyModel *const m_shownDevices;
    SubnetSearch *const m_subnetSearch;
    bool m_isScanning = false;
    QStringList m_selectedCategories;
    const int m_deviceLimit;
    bool m_listFull = false;
    SearchProblem m_searchProblem = SearchProblem::None;
    QString m_searchProblemDetail;
    QString m_sharedPortWarning;

    // Merges replies by MAC address: on the reader's thread when the repository hands its
    // replies over in batches, else here. Shared with the work running there.
    const std::shared_ptr<DeviceMerger> m_merger;
    // The merger's generation that the list is at: results of an earlier one were worked out
    // for a list since emptied.
    quint64 m_generation = 0;
    bool m_takesBatches = false;
    QPointer<DeviceRepository> m_repositoryAlive;
    // Replies delivered one by one on the device stream, waiting to be merged together.
    std::vector<Device> m_unmerged;

    // The rows of each address, kept in step with the list, so that a conflict that comes or
    // goes is counted and announced without a scan of the list.
    QHash<QString, QList<int>> m_rowsByIp;
    int m_conflictingIps = 0;
    int m_zeroMacCount = 0;
    // Addresses whose conflict came or went during the current change.
    QSet<QString> m_flippedIps;
};

} // namespace zelk
