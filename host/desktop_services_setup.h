#pragma once

#include "platform/desktop/desktop_services.h"

class QWidget;

// The Qt implementations of the platform services, for the application in window.
zelk::platform::DesktopServices desktopServicesFor(QWidget *window);
