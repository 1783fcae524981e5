/*
 * Supplies the discovery tab as a new DiscoveryPage without a parent.
 */
#include "main_screen.h"

#include "discovery_page.h"

namespace zelk {

QWidget *MainScreen::_buildDiscoveryTab() {
    return new DiscoveryPage;
}

} // namespace zelk
