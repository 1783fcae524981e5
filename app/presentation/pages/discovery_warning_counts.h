#pragma once

#include "observable.h"

#include <QList>
#include <QObject>

namespace zelk {

class DeviceController;

// The two numbers behind the control bar's warnings, kept current from the device list change
// by change. They notify only when a number changes, so the indicators are not rebuilt for
// every reply that leaves them as they were.
class DiscoveryWarningCounts : public QObject {
    Q_OBJECT
public:
    explicit DiscoveryWarningCounts(DeviceController &controller, QObject *parent = nullptr);

    // Devices whose MAC address is missing or unconfigured, whatever the category filter.
    state::Observable<int> zeroMacCount{0};
    // Distinct IP addresses held by two or more devices.
    state::Observable<int> ipConflictCount{0};

private:
    void recount();
    void onInserted(qsizetype index, qsizetype count);
    void onReplaced(qsizetype index);
    void onRemoved(qsizetype index, qsizetype count);
    void publish();

    DeviceController &m_controller;
    QList<bool> m_zeroMac; // per entry of the device list
    int m_zeroMacTotal = 0;
};

} // namespace zelk
