/*
 * Stacks the control bar over the device table and passes the keyboard focus between them. When
 * the search button is being disabled, the focus is parked on the table and a flag remembers it;
 * when the button is enabled again, the flag and the table's state decide whether the focus goes
 * back. A table that hides while focused also gives it back to the button.
 */
#include "presentation/pages/discovery_page.h"

#include "presentation/bindings/saved_discovery_link.h"
#include "presentation/controllers/device_controller.h"
#include "presentation/widgets/discovery/device_table_panel.h"
#include "presentation/widgets/discovery/device_table_view.h"
#include "presentation/widgets/discovery/discovery_control_bar.h"
#include "presentation/widgets/discovery/search_button.h"
#include "state/registry.h"

#include <QVBoxLayout>

namespace zelk {

namespace {
constexpr int spaceBelowControlBar = 20;
}

DiscoveryPage::DiscoveryPage(QWidget *parent)
    : DiscoveryPage(state::Registry::global().find<DeviceController>(), parent) {}

DiscoveryPage::DiscoveryPage(DeviceController &controller, QWidget *parent)
    : QWidget(parent), m_controlBar(new DiscoveryControlBar(controller)),
      m_tablePanel(new DeviceTablePanel(controller)) {
    setObjectName(QStringLiteral("discoveryTab"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_controlBar);
    layout->addSpacing(spaceBelowControlBar);
    layout->addWidget(m_tablePanel, 1);
    // Follows the addWidget() calls because both widgets must be in the same window for a tab
    // order; before that they have no parent.
    setTabOrder(m_controlBar->searchButton(), m_tablePanel->table());
    new SavedDiscoveryLink(controller, this);

    connect(m_controlBar, &DiscoveryControlBar::searchButtonDisabling, this,
            &DiscoveryPage::parkFocusOnTable);
    connect(m_controlBar, &DiscoveryControlBar::searchButtonEnabled, this,
            &DiscoveryPage::onSearchButtonEnabled);
    connect(m_tablePanel, &DeviceTablePanel::focusedTableHiding, this,
            &DiscoveryPage::returnFocusToSearch);
}

void DiscoveryPage::parkFocusOnTable() {
    m_focusParked = true;
    m_tablePanel->focusTable();
}

void DiscoveryPage::onSearchButtonEnabled() {
    if (!m_focusParked)
        return;
    // Cleared before the test below, so a user who has moved on is not pulled back after a later
    // run.
    m_focusParked = false;
    // Moved to a row during the run: the user is reading the results.
    DeviceTableView *table = m_tablePanel->table();
    if (table->hasFocus() && !table->currentIndex().isValid())
        returnFocusToSearch();
}

void DiscoveryPage::returnFocusToSearch() {
    m_controlBar->searchButton()->setFocus(Qt::OtherFocusReason);
}

} // namespace zelk
