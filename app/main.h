#pragma once

#include <QCoroTask>
#include <QtGlobal>

class QWidget;

namespace zelk {

// Starts the application inside host, the content area of the host program's main window:
// attaches the platform services, prepares the window, registers the ThemeController and
// installs the root view. Completes once the root is in place.
QCoro::Task<> appMain(QWidget *host);

} // namespace zelk

// The entry point that the host program resolves after loading the library.
extern "C" Q_DECL_EXPORT void zelk_app_main(QWidget *host);
