#pragma once

#include "core/domain/entities/device.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

namespace zelk {

class CurrentTheme;

class AppContext;
class DeviceController;
class DeviceTablePanel;
class DiscoveryControlBar;
class ProductPictureLoader;
class WebPageOpener;

// The "Encontrar Dispositivos" tab: the control bar above the device table panel. Building it
// makes the discovery controller. While a search runs the search button is
// disabled; if it had the keyboard focus, the focus waits on the table and comes back to the
// button when the run ends, unless the user has moved on to a row. The page opens what the
// table panel asks for: web pages, the device dialogs and the routed search.
class DiscoveryPage : public QWidget {
    Q_OBJECT
public:
    DiscoveryPage(const CurrentTheme &theme, AppContext &context, WebPageOpener &webPages,
                  QWidget *parent = nullptr);

    DeviceTablePanel *tablePanel() const { return m_tablePanel; }

private:
    const CurrentTheme &m_theme;
    void connectRequests(AppContext &context, WebPageOpener &webPages);
    ProductPictureLoader &pictures();
    void parkFocusOnTable();
    void returnFocusToSearch();
    void onSearchButtonEnabled();

    DiscoveryControlBar *const m_controlBar;
    DeviceTablePanel *const m_tablePanel;
    ProductPictureLoader *m_pictures = nullptr;
    bool m_focusParked = false;
};

} // namespace zelk
