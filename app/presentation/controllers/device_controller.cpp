#include "device_controller.h"

#include "device_repository.h"
#include "discover_devices.h"
#include "product_catalogue.h"

#include <QPointer>
#include <QSet>
#include <QTimer>

#include <QCoroTimer>

namespace zelk {

namespace {

// Replies without a MAC address are never merged with another entry.
bool identifiesDevice(const QString &mac) {
    return !mac.isEmpty() && mac != Device::placeholder;
}

} // namespace

DeviceController::DeviceController(DiscoverDevices &discoverDevices, DeviceRepository &repository,
                                   std::chrono::milliseconds replyWindow)
    : m_discoverDevices(discoverDevices), m_repository(repository), m_replyWindow(replyWindow) {}

void DeviceController::onInit() {
    m_deviceSubscription = connect(&m_repository, &DeviceRepository::deviceDiscovered, this,
                                   &DeviceController::_onDeviceDiscovered);
}

void DeviceController::onClose() {
    disconnect(m_deviceSubscription);
}

void DeviceController::_onDeviceDiscovered(const Device &device) {
    const auto known =
        identifiesDevice(device.mac()) ? m_indexByMac.constFind(device.mac()) : m_indexByMac.cend();
    if (known != m_indexByMac.cend())
        _replaceDevice(known.value(), device);
    else
        _appendDevice(device);
}

void DeviceController::_appendDevice(const Device &device) {
    if (identifiesDevice(device.mac()))
        m_indexByMac.insert(device.mac(), devices.peek().size());
    _countIp(device.ip());
    devices.append(device);
}

void DeviceController::_replaceDevice(qsizetype index, const Device &device) {
    _uncountIp(devices.peek().at(index).ip());
    _countIp(device.ip());
    devices.replace(index, device);
}

void DeviceController::_emptyDevices() {
    m_indexByMac.clear();
    m_entriesByIp.clear();
    m_conflictingIps = 0;
    devices.clear();
}

void DeviceController::_countIp(const QString &ip) {
    if (++m_entriesByIp[ip] == 2)
        ++m_conflictingIps;
}

void DeviceController::_uncountIp(const QString &ip) {
    const auto it = m_entriesByIp.find(ip);
    if (it == m_entriesByIp.end())
        return;
    if (--it.value() == 1)
        --m_conflictingIps;
    if (it.value() == 0)
        m_entriesByIp.erase(it);
}

QCoro::Task<> DeviceController::startDiscovery() {
    if (isScanning.peek())
        co_return;
    isScanning.set(true);
    _emptyDevices();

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
        isScanning.set(false);
}

void DeviceController::clearDevices() {
    _emptyDevices();
    selectedCategories.clear();
}

QList<Device> DeviceController::filteredDevices() const {
    const QList<QString> &selected = selectedCategories.values();
    if (selected.isEmpty())
        return devices.items();

    const ProductCatalogue &catalogue = ProductCatalogue::instance();
    QSet<QString> shownNames;
    for (const QString &category : selected)
        if (const QSet<QString> *products = catalogue.productsOf(category))
            shownNames.unite(*products);

    QList<Device> shown;
    for (const Device &device : devices.items())
        if (shownNames.contains(device.nomeModelo()))
            shown.append(device);
    return shown;
}

QStringList DeviceController::allCategories() const {
    return ProductCatalogue::instance().categoryNames();
}

void DeviceController::toggleCategory(QString category) {
    selectedCategories.toggle(category);
}

void DeviceController::clearCategoryFilter() {
    selectedCategories.clear();
}

bool DeviceController::hasIpConflict(const QString &ip) const {
    _trackDevices();
    return m_entriesByIp.value(ip) >= 2;
}

int DeviceController::ipConflictCount() const {
    _trackDevices();
    return m_conflictingIps;
}

void DeviceController::_trackDevices() const {
    devices.items();
}

} // namespace zelk
