#pragma once

#include "domain/entities/device.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

namespace zelk {

class DeviceController;
class DeviceTablePanel;
class DiscoveryControlBar;

// The "Encontrar Dispositivos" tab: the control bar above the device table panel. It looks
// its controller up once, when it is built. While a search runs the search button is
// disabled; if it had the keyboard focus, the focus waits on the table and comes back to the
// button when the run ends, unless the user has moved on to a row. The page opens what the
// table panel asks for: web pages, the device dialogs and the routed search.
class DiscoveryPage : public QWidget {
    Q_OBJECT
public:
    explicit DiscoveryPage(QWidget *parent = nullptr);
    explicit DiscoveryPage(DeviceController &controller, QWidget *parent = nullptr);

    DeviceTablePanel *tablePanel() const { return m_tablePanel; }

private:
    void connectRequests(DeviceController &controller);
    static QCoro::Task<> openDevicePage(QPointer<QWidget> context, Device device);
    void parkFocusOnTable();
    void returnFocusToSearch();
    void onSearchButtonEnabled();

    DiscoveryControlBar *const m_controlBar;
    DeviceTablePanel *const m_tablePanel;
    bool m_focusParked = false;
};

} // namespace zelk
