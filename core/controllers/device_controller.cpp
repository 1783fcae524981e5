/*
 * Turns the replies to a discovery run into a list with one row per device and keeps the numbers
 * derived from it in step. Replies reach the merger either in batches on the repository's reader
 * thread or one by one through a signal; both ways end in one apply step, which updates rows,
 * address index and counts before announcing the numbers. Emptying the list starts a new merger
 * generation, so results computed for the old list are dropped. A run is a coroutine that sends
 * probes, waits out the reply window and then settles what to tell the user.
 */
#include "core/controllers/device_controller.h"

#include "core/data/catalogue/product_catalogue.h"
#include "core/discovery/subnet_search.h"
#include "core/domain/entities/discovery_failure.h"
#include "core/domain/repositories/device_repository.h"
#include "core/domain/usecases/discover_devices.h"
#include "core/models/device_filter_proxy_model.h"
#include "core/models/device_list_model.h"
#include "core/notifications/notifier.h"

#include <QPointer>
#include <QTimer>

#include <QCoroTimer>

#include <algorithm>
#include <utility>

namespace zelk {

DeviceController::DeviceController(DiscoverDevices &discoverDevices, DeviceRepository &repository,
                                   const ProductCatalogue &catalogue, Notifier &notifier,
                                   std::chrono::milliseconds replyWindow, QObject *parent,
                                   int deviceLimit)
    : QObject(parent), m_discoverDevices(discoverDevices), m_repository(repository),
      m_catalogue(catalogue), m_notifier(notifier), m_replyWindow(replyWindow),
      m_devices(new DeviceListModel(*this, catalogue, this)),
      m_shownDevices(new DeviceFilterProxyModel(catalogue, this)),
      m_subnetSearch(
          new SubnetSearch(repository, replyWindow, SubnetSearch::defaultProbesPerSecond, this)),
      m_deviceLimit(deviceLimit), m_merger(std::make_shared<DeviceMerger>(deviceLimit, catalogue)) {
    m_shownDevices->setSourceModel(m_devices);
    m_repositoryAlive = &m_repository;
    // The signal is connected only when the repository declines batches, so that no reply is
    // merged twice. batchWork copies m_merger, so this must run after the initialiser list has
    // created it.
    m_takesBatches = m_repository.takeReplyBatches(batchWork());
    if (!m_takesBatches)
        m_deviceSubscription = connect(&m_repository, &DeviceRepository::deviceDiscovered, this,
                                       &DeviceController::onDeviceDiscovered);
}

DeviceController::~DeviceController() {
    // The repository may be gone first.
    if (m_takesBatches && m_repositoryAlive)
        m_repository.takeReplyBatches({});
    // When batches were taken this is a default Connection, and disconnecting it does nothing.
    disconnect(m_deviceSubscription);
}

// Runs on the reader's thread: merges a batch there; its result is applied here.
DeviceRepository::ReplyBatchWork DeviceController::batchWork() {
    // The work shares ownership of the merger, so a batch can still be merged after the controller
    // is gone; the controller is reached only through the QPointer, tested just before applying.
    return [merger = m_merger, self = QPointer<DeviceController>(this)](
               std::vector<Device> replies) -> std::function<void()> {
        // The result holds unique_ptrs and cannot be copied, while std::function needs copyable
        // captures; hence the shared_ptr.
        auto merged = std::make_shared<DeviceMerger::Result>(merger->merge(std::move(replies)));
        return [self, merged] {
            if (self)
                self->apply(std::move(*merged));
        };
    };
}

int DeviceController::foundCount() const {
    return m_devices->rowCount();
}

// Replies of one turn are merged together in the next, behind the deliveries already queued.
void DeviceController::onDeviceDiscovered(const Device &device) {
    m_unmerged.push_back(device);
    // Only the first waiting reply queues a merge: three replies in one turn queue one call, which
    // takes all three.
    if (m_unmerged.size() == 1)
        QMetaObject::invokeMethod(this, &DeviceController::mergeUnmerged, Qt::QueuedConnection);
}

void DeviceController::mergeUnmerged() {
    // emptyDevices may have dropped the replies after this call was queued.
    if (m_unmerged.empty())
        return;
    apply(m_merger->merge(std::exchange(m_unmerged, {})));
}

// Applies one merged batch: the replaced rows, then the new ones in one insertion, and the
// numbers that changed.
void DeviceController::apply(DeviceMerger::Result merged) {
    if (merged.generation != m_generation)
        return; // worked out for a list that has since been emptied
    const Counts before = counts();
    // Has to be read before appendRows, as it marks where the old rows end.
    const int listed = foundCount();
    replaceRows(merged.replaced);
    appendRows(merged.fresh);
    // Merging only raises this flag; emptyDevices lowers it.
    if (merged.refused)
        setListFull(true);
    announceIpConflictChanges(listed);
    announceCounts(before);
}

void DeviceController::replaceRows(std::vector<std::pair<int, Device>> &replaced) {
    // The same answer again changes nothing.
    std::erase_if(replaced, [this](const std::pair<int, Device> &entry) {
        return m_devices->deviceAt(entry.first) == entry.second;
    });
    if (replaced.empty())
        return;
    // The old address and zero-MAC flag are read from the model, so this pass must come before
    // replaceDevices; the loop after it adds the new flags. A row that gains a proper MAC thus
    // counts -1, then 0.
    for (const auto &[row, device] : replaced) {
        if (const QString &listedIp = m_devices->deviceAt(row).ip(); listedIp != device.ip()) {
            uncountIp(listedIp, row);
            countIp(device.ip(), row);
        }
        m_zeroMacCount -= m_devices->hasZeroMacAt(row);
    }
    m_devices->replaceDevices(replaced);
    for (const auto &[row, device] : replaced)
        m_zeroMacCount += m_devices->hasZeroMacAt(row);
}

void DeviceController::appendRows(std::vector<std::unique_ptr<DeviceRow>> &fresh) {
    if (fresh.empty())
        return;
    const int listed = foundCount();
    // With 10 rows listed, two fresh ones are counted as rows 10 and 11, the places they take once
    // appended.
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        countIp(fresh[i]->device.ip(), listed + int(i));
        m_zeroMacCount += fresh[i]->zeroMac;
    }
    m_devices->appendRows(fresh);
}

void DeviceController::countIp(const QString &ip, int row) {
    QList<int> &rows = m_rowsByIp[ip];
    rows.append(row);
    // The conflict begins exactly at the second row; a third one must not count the address again.
    if (rows.size() == 2)
        flipIpConflict(ip, +1);
}

void DeviceController::uncountIp(const QString &ip, int row) {
    const auto it = m_rowsByIp.find(ip);
    if (it == m_rowsByIp.end() || !it->removeOne(row))
        return;
    // Mirrors countIp: going from 2 rows to 1 ends the conflict, from 3 to 2 does not.
    if (it->size() == 1)
        flipIpConflict(ip, -1);
    if (it->isEmpty())
        m_rowsByIp.erase(it);
}

void DeviceController::flipIpConflict(const QString &ip, int change) {
    m_conflictingIps += change;
    // A second flip of the same address cancels the first, so the set holds net changes only. If
    // one row leaves an address shared by two and a fresh row joins it in the same batch, the
    // count goes -1, +1 and nothing is announced.
    if (!m_flippedIps.remove(ip))
        m_flippedIps.insert(ip);
}

// Rows that were listed before this change and whose address came into or out of conflict;
// the rows inserted by the change are drawn afresh anyway.
void DeviceController::announceIpConflictChanges(int listedRows) {
    if (m_flippedIps.isEmpty())
        return;
    // An address that left conflict can still have one row, which needs redrawing too.
    QList<int> rows;
    for (const QString &ip : std::as_const(m_flippedIps))
        for (const int row : m_rowsByIp.value(ip))
            if (row < listedRows)
                rows.append(row);
    m_flippedIps.clear();
    // The set yields addresses in no fixed order, so the rows are sorted here.
    std::sort(rows.begin(), rows.end());
    m_devices->announceIpConflictChanged(rows);
}

DeviceController::Counts DeviceController::counts() const {
    return {foundCount(), m_zeroMacCount, m_conflictingIps};
}

void DeviceController::announceCounts(const Counts &before) {
    // Only the state before and after is compared, so changes that cancel out within one batch
    // emit nothing.
    if (before.found != foundCount())
        Q_EMIT foundCountChanged(foundCount());
    if (before.zeroMac != m_zeroMacCount)
        Q_EMIT zeroMacCountChanged(m_zeroMacCount);
    if (before.conflictingIps != m_conflictingIps)
        Q_EMIT ipConflictCountChanged(m_conflictingIps);
}

void DeviceController::emptyDevices() {
    const Counts before = counts();
    m_unmerged.clear();
    m_generation = m_merger->restart();
    m_rowsByIp.clear();
    m_flippedIps.clear();
    m_conflictingIps = 0;
    m_zeroMacCount = 0;
    // Cleared after the index and counts, so that a view reacting to the model finds no conflicts
    // left over from the old rows.
    m_devices->clear();
    setListFull(false);
    announceCounts(before);
}

void DeviceController::setScanning(bool scanning) {
    if (m_isScanning == scanning)
        return;
    m_isScanning = scanning;
    Q_EMIT isScanningChanged(scanning);
}

QCoro::Task<> DeviceController::startDiscovery() {
    if (m_isScanning)
        co_return;
    // Set before the first co_await, so a second call made while this one is suspended returns at
    // once.
    setScanning(true);
    setSearchProblem(SearchProblem::None);
    setSharedPortWarning({});
    emptyDevices();

    // The controller can be destroyed during either wait, so this pointer is tested after each one
    // before a member is touched.
    const QPointer<DeviceController> self(this);
    std::exception_ptr failure;
    try {
        co_await m_discoverDevices.execute();
        if (!self)
            co_return;
        QTimer replyWindow;
        replyWindow.setSingleShot(true);
        replyWindow.start(m_replyWindow);
        co_await replyWindow;
    } catch (...) {
        // A failed bind or send ends the run; what arrived stays listed.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        self->explainFailure(failure);
    else
        self->lookForOtherReceivers();
    // Comes last, so that listeners to the end of the run find the problem and the warning already
    // set.
    self->setScanning(false);
}

// Port reuse lets another socket on the port (or one bound to a card's own address) take
// replies: the user is told which programs, and an empty search names them as its reason.
void DeviceController::lookForOtherReceivers() {
    const QStringList others = m_repositoryAlive ? m_repository.otherReceivers() : QStringList();
    // Replies received one by one but not yet merged count as answers, though they are not in the
    // list yet.
    const bool nothingCame = foundCount() == 0 && !hasPendingReplies();
    if (others.isEmpty()) {
        if (nothingCame)
            setSearchProblem(SearchProblem::NoAnswer);
        return;
    }
    const QString warning = search_problem_text::sharedPort(others);
    setSharedPortWarning(warning);
    // With no devices the warning becomes the detail of the search problem; otherwise it goes out
    // as a notification.
    if (nothingCame)
        setSearchProblem(SearchProblem::SharedPort, warning);
    else
        m_notifier.show(QStringLiteral("Aviso"), warning, false);
}

void DeviceController::setSharedPortWarning(QString warning) {
    // startDiscovery clears the warning first, so the same programs found by the next run are
    // announced again.
    if (warning == m_sharedPortWarning)
        return;
    m_sharedPortWarning = std::move(warning);
    Q_EMIT sharedPortWarningChanged();
}

void DeviceController::explainFailure(std::exception_ptr failure) {
    // Rethrowing lets the handlers tell the stored exception's type. Anything other than a
    // DiscoveryFailure is shown as BindFailed, with its text if it is a std::exception.
    try {
        std::rethrow_exception(failure);
    } catch (const DiscoveryFailure &known) {
        using Kind = DiscoveryFailure::Kind;
        switch (known.kind()) {
        case Kind::PortInUse:
            setSearchProblem(SearchProblem::PortInUse, known.detail());
            return;
        case Kind::BindFailed:
            setSearchProblem(SearchProblem::BindFailed, known.detail());
            return;
        case Kind::NoBroadcastInterface:
            setSearchProblem(SearchProblem::NoBroadcastInterface);
            return;
        case Kind::SendsFailed:
            setSearchProblem(SearchProblem::SendsFailed, known.detail());
            return;
        }
    } catch (const std::exception &other) {
        setSearchProblem(SearchProblem::BindFailed, QString::fromLocal8Bit(other.what()));
    } catch (...) {
        setSearchProblem(SearchProblem::BindFailed);
    }
}

void DeviceController::setListFull(bool full) {
    if (m_listFull == full)
        return;
    m_listFull = full;
    Q_EMIT listFullChanged(full);
}

void DeviceController::setSearchProblem(SearchProblem problem, QString detail) {
    // The detail is compared as well, since it is part of the text that shares this signal.
    if (problem == m_searchProblem && detail == m_searchProblemDetail)
        return;
    m_searchProblem = problem;
    m_searchProblemDetail = std::move(detail);
    Q_EMIT searchProblemChanged();
}

QString DeviceController::searchProblemText() const {
    return search_problem_text::message(m_searchProblem, m_searchProblemDetail);
}

QString DeviceController::searchProblemHint() const {
    return search_problem_text::hint(m_searchProblem);
}

void DeviceController::clearDevices() {
    emptyDevices();
    setSearchProblem(SearchProblem::None);
    // A new search keeps the chosen categories; only clearing the list resets them along with it.
    setSelectedCategories({});
}

QStringList DeviceController::allCategories() const {
    return m_catalogue.categoryNames();
}

void DeviceController::toggleCategory(QString category) {
    // Edits a copy, because setSelectedCategories compares it with the current list. With A and B
    // chosen, toggling A leaves B; toggling A again gives B, A.
    QStringList categories = m_selectedCategories;
    if (!categories.removeOne(category))
        categories.append(category);
    setSelectedCategories(std::move(categories));
}

void DeviceController::clearCategoryFilter() {
    setSelectedCategories({});
}

void DeviceController::setSelectedCategories(QStringList categories) {
    if (categories == m_selectedCategories)
        return;
    m_selectedCategories = std::move(categories);
    // The proxy is updated first, so listeners to the signal see rows that match the new choice.
    m_shownDevices->setCategories(m_selectedCategories);
    Q_EMIT selectedCategoriesChanged(m_selectedCategories);
}

bool DeviceController::hasIpConflict(const QString &ip) const {
    // value() gives an empty list for an unknown address, so the answer is false and the hash does
    // not grow.
    return m_rowsByIp.value(ip).size() >= 2;
}

bool DeviceController::wasSearchedByUnicast(const QString &ip) const {
    return m_subnetSearch->hasSearched(ip);
}

} // namespace zelk
