/*
 * Mirrors the device list as one zero-MAC flag per entry plus a running total, so that number
 * follows a change without rereading the whole list. The list's signals lead to handlers that
 * adjust flags and total together and then publish both numbers. The handlers rely on the list
 * being changed already, while m_zeroMac still matches it as it was before.
 */
#include "discovery_warning_counts.h"

#include "device_controller.h"
#include "tracking_scope.h"

namespace zelk {

DiscoveryWarningCounts::DiscoveryWarningCounts(DeviceController &controller, QObject *parent)
    : QObject(parent), m_controller(controller) {
    auto &devices = controller.devices;
    connect(&devices, &state::ObservableBase::inserted, this, &DiscoveryWarningCounts::onInserted);
    connect(&devices, &state::ObservableBase::replaced, this, &DiscoveryWarningCounts::onReplaced);
    connect(&devices, &state::ObservableBase::removed, this, &DiscoveryWarningCounts::onRemoved);
    connect(&devices, &state::ObservableBase::reset, this, &DiscoveryWarningCounts::recount);
    recount();
}

void DiscoveryWarningCounts::recount() {
    m_zeroMac.clear();
    m_zeroMacTotal = 0;
    for (const Device &device : m_controller.devices.peek()) {
        m_zeroMac.append(device.hasZeroMac());
        m_zeroMacTotal += m_zeroMac.last();
    }
    publish();
}

void DiscoveryWarningCounts::onInserted(qsizetype index, qsizetype count) {
    const QList<Device> &devices = m_controller.devices.peek();
    for (qsizetype i = index; i < index + count; ++i) {
        m_zeroMac.insert(i, devices.at(i).hasZeroMac());
        m_zeroMacTotal += m_zeroMac.at(i);
    }
    publish();
}

void DiscoveryWarningCounts::onReplaced(qsizetype index) {
    const bool zeroMac = m_controller.devices.peek().at(index).hasZeroMac();
    // A flag going from true to false adds 0 - 1 = -1; an unchanged flag adds 0.
    m_zeroMacTotal += int(zeroMac) - int(m_zeroMac.at(index));
    m_zeroMac[index] = zeroMac;
    publish();
}

void DiscoveryWarningCounts::onRemoved(qsizetype index, qsizetype count) {
    // Takes at the same index each time, as the later flags move down: index 2 and count 3 remove
    // the former 2, 3 and 4.
    for (qsizetype i = 0; i < count; ++i)
        m_zeroMacTotal -= m_zeroMac.takeAt(index);
    publish();
}

void DiscoveryWarningCounts::publish() {
    state::TrackingScope untracked; // a region being built must not come to depend on `devices`
    zeroMacCount.set(m_zeroMacTotal);
    ipConflictCount.set(m_controller.ipConflictCount());
}

} // namespace zelk
