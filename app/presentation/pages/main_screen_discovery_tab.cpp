#include "main_screen.h"

namespace zelk {

QWidget *MainScreen::_buildDiscoveryTab() {
    return new QWidget;
}

} // namespace zelk
