/*
 * Keeps the list of discovered devices and the figures shown with it. Replies from the repository
 * are collected and merged together when a timer fires; the merge updates the indexes by MAC and
 * IP address, then the table model, then announces what changed. Row numbers tie the indexes to
 * the model, so rows may only be appended, replaced in place or cleared together. startDiscovery
 * empties the list and sends the probes, while the subscription made in onInit fills it, also
 * outside a run.
 */
#include "device_controller.h"

#include "device_filter_proxy_model.h"
#include "device_list_model.h"
#include "device_repository.h"
#include "discover_devices.h"
#include "product_catalogue.h"

#include <QPointer>

#include <QCoroTimer>

#include <utility>

namespace zelk {

namespace {

// Replies without a MAC address are never merged with another entry.
bool identifiesDevice(const QString &mac) {
    return !mac.isEmpty() && mac != Device::placeholder;
}

} // namespace

DeviceController::DeviceController(DiscoverDevices &discoverDevices, DeviceRepository &repository,
                                   std::chrono::milliseconds replyWindow, QObject *parent)
    : state::Controller(parent), m_discoverDevices(discoverDevices), m_repository(repository),
      m_replyWindow(replyWindow), m_devices(new DeviceListModel(*this, this)),
      m_shownDevices(new DeviceFilterProxyModel(this)) {
    m_shownDevices->setSourceModel(m_devices);
    m_mergeTimer.setSingleShot(true);
    // An interval of 0 fires once the events already waiting have been handled, so a burst of
    // replies ends up in one merge.
    m_mergeTimer.setInterval(0);
    connect(&m_mergeTimer, &QTimer::timeout, this, &DeviceController::_mergePendingReplies);
}

void DeviceController::onInit() {
    m_deviceSubscription = connect(&m_repository, &DeviceRepository::deviceDiscovered, this,
                                   &DeviceController::_onDeviceDiscovered);
}

void DeviceController::onClose() {
    disconnect(m_deviceSubscription);
}

int DeviceController::foundCount() const {
    return m_devices->rowCount();
}

void DeviceController::_onDeviceDiscovered(const Device &device) {
    m_pendingReplies.append(device);
    if (!m_mergeTimer.isActive())
        m_mergeTimer.start();
}

// Every reply of the turn, in arrival order: a known MAC address replaces its row in place
// (also a row added earlier in the same turn), a new one is appended. The new rows go into
// the list in one insertion.
void DeviceController::_mergePendingReplies() {
    m_mergeTimer.stop();
    if (m_pendingReplies.isEmpty())
        return;
    const Counts before = _counts();
    const int listed = m_devices->rowCount();
    QList<Device> fresh;
    QHash<int, Device> replaced;
    // The newest state of a row within this merge: with 5 rows listed, row 6 is fresh[1]; a listed
    // row comes from replaced if an earlier reply has changed it. _uncountIp needs this, since the
    // index already holds the address of that latest reply.
    const auto current = [&](int row) -> const Device & {
        if (row >= listed)
            return fresh.at(row - listed);
        const auto found = replaced.constFind(row);
        return found != replaced.cend() ? found.value() : m_devices->deviceAt(row);
    };

    for (const Device &device : std::exchange(m_pendingReplies, {})) {
        const bool identified = identifiesDevice(device.mac());
        const auto known = identified ? m_rowByMac.constFind(device.mac()) : m_rowByMac.cend();
        if (known != m_rowByMac.cend()) {
            const int row = known.value();
            // An unchanged address leaves and returns, and the two steps cancel out in
            // m_conflictingIps and m_flippedIps.
            _uncountIp(current(row).ip(), row);
            _countIp(device.ip(), row);
            if (row >= listed)
                fresh[row - listed] = device;
            else
                replaced.insert(row, device);
            continue;
        }
        const int row = listed + int(fresh.size());
        if (identified)
            m_rowByMac.insert(device.mac(), row);
        _countIp(device.ip(), row);
        fresh.append(device);
    }

    // The IP index is complete by now, so hasIpConflict gives the final answer to whoever asks
    // during the insertion.
    m_devices->appendDevices(fresh);
    for (int row = listed; row < m_devices->rowCount(); ++row)
        m_zeroMacCount += m_devices->hasZeroMacAt(row);
    // A listed row answered several times in this turn is written once, with its last reply.
    for (auto it = replaced.cbegin(); it != replaced.cend(); ++it)
        _replaceListed(it.key(), it.value());
    _announceIpConflictChanges(listed);
    _announceCounts(before);
}

void DeviceController::_replaceListed(int row, const Device &device) {
    // The old row must be read before it is overwritten, or its share of the count could no longer
    // be taken off.
    m_zeroMacCount -= m_devices->hasZeroMacAt(row);
    m_devices->replaceDevice(row, device);
    m_zeroMacCount += m_devices->hasZeroMacAt(row);
}

void DeviceController::_countIp(const QString &ip, int row) {
    QList<int> &rows = m_rowsByIp[ip];
    rows.append(row);
    // Only the step from one row to two starts a conflict; a third changes nothing. An address
    // already marked has flipped back within this merge, so its mark goes and no row is announced
    // for it.
    if (rows.size() == 2) {
        ++m_conflictingIps;
        if (!m_flippedIps.remove(ip))
            m_flippedIps.insert(ip);
    }
}

void DeviceController::_uncountIp(const QString &ip, int row) {
    const auto it = m_rowsByIp.find(ip);
    if (it == m_rowsByIp.end())
        return;
    it->removeOne(row);
    // The mirror case: going from two rows to one ends the conflict, while from three to two it
    // stands.
    if (it->size() == 1) {
        --m_conflictingIps;
        if (!m_flippedIps.remove(ip))
            m_flippedIps.insert(ip);
    }
    if (it->isEmpty())
        m_rowsByIp.erase(it);
}

// Rows that were listed before this merge and whose address came into or out of conflict.
void DeviceController::_announceIpConflictChanges(int listedRows) {
    QList<int> rows;
    for (const QString &ip : std::as_const(m_flippedIps))
        for (const int row : m_rowsByIp.value(ip))
            if (row < listedRows)
                rows.append(row);
    m_flippedIps.clear();
    m_devices->announceIpConflictChanged(rows);
}

DeviceController::Counts DeviceController::_counts() const {
    return {foundCount(), m_zeroMacCount, m_conflictingIps};
}

void DeviceController::_announceCounts(const Counts &before) {
    if (before.found != foundCount())
        Q_EMIT foundCountChanged(foundCount());
    if (before.zeroMac != m_zeroMacCount)
        Q_EMIT zeroMacCountChanged(m_zeroMacCount);
    if (before.conflictingIps != m_conflictingIps)
        Q_EMIT ipConflictCountChanged(m_conflictingIps);
}

void DeviceController::_emptyDevices() {
    const Counts before = _counts();
    // Replies still waiting are dropped along with the timer, or they would be merged into the
    // emptied list.
    m_mergeTimer.stop();
    m_pendingReplies.clear();
    m_rowByMac.clear();
    m_rowsByIp.clear();
    m_flippedIps.clear();
    m_conflictingIps = 0;
    m_zeroMacCount = 0;
    m_devices->clear();
    _announceCounts(before);
}

void DeviceController::_setScanning(bool scanning) {
    if (m_isScanning == scanning)
        return;
    m_isScanning = scanning;
    Q_EMIT isScanningChanged(scanning);
}

QCoro::Task<> DeviceController::startDiscovery() {
    if (m_isScanning)
        co_return;
    _setScanning(true);
    _emptyDevices();

    // The controller may be destroyed while this coroutine is suspended, so self is checked after
    // a wait before a member is touched.
    const QPointer<DeviceController> self(this);
    try {
        co_await m_discoverDevices.execute();
        if (!self)
            co_return;
        QTimer replyWindow;
        replyWindow.setSingleShot(true);
        replyWindow.start(m_replyWindow);
        co_await replyWindow;
    } catch (...) {
        // A failed bind or send ends the run without a message; what arrived stays listed.
    }
    if (self)
        self->_setScanning(false);
}

void DeviceController::clearDevices() {
    // A run under way goes on, and later replies fill the list again.
    _emptyDevices();
    _setSelectedCategories({});
}

QStringList DeviceController::allCategories() const {
    return ProductCatalogue::instance().categoryNames();
}

void DeviceController::toggleCategory(QString category) {
    QStringList categories = m_selectedCategories;
    // With A and B chosen, toggling A leaves B; toggling it again gives B, A, since a newly chosen
    // category goes to the end.
    if (!categories.removeOne(category))
        categories.append(category);
    _setSelectedCategories(std::move(categories));
}

void DeviceController::clearCategoryFilter() {
    _setSelectedCategories({});
}

void DeviceController::_setSelectedCategories(QStringList categories) {
    if (categories == m_selectedCategories)
        return;
    m_selectedCategories = std::move(categories);
    // The proxy is updated first, so listeners to the signal find the new filter already set.
    m_shownDevices->setCategories(m_selectedCategories);
    Q_EMIT selectedCategoriesChanged(m_selectedCategories);
}

bool DeviceController::hasIpConflict(const QString &ip) const {
    const auto it = m_rowsByIp.constFind(ip);
    return it != m_rowsByIp.cend() && it->size() >= 2;
}

} // namespace zelk
