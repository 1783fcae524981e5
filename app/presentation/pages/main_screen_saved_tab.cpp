#include "main_screen.h"

namespace zelk {

QWidget *MainScreen::_buildSavedDevicesTab() {
    return new QWidget;
}

} // namespace zelk
