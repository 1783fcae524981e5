#pragma once

#include "platform/desktop/desktop_services.h"

#include <QCoroTask>
#include <QtGlobal>

class QWidget;

namespace zelk {

// Starts the application inside host, the content area of the host program's main window:
// prepares the toolkit and the window, then installs the root view, which makes the
// application context on the platform services. Completes once the root is in place.
QCoro::Task<> appMain(QWidget *host, platform::DesktopServices services);

} // namespace zelk

// The entry point that the host program resolves after loading the library.
extern "C" Q_DECL_EXPORT void zelk_app_main(QWidget *host,
                                            const zelk::platform::DesktopServices *services);
