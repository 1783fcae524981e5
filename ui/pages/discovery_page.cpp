#include "ui/pages/discovery_page.h"
#include "ui/theme/current_theme.h"

#include "ui/kit/layouts.h"

#include "core/context/app_context.h"
#include "core/controllers/device_controller.h"
#include "ui/dialogs/add_discovered_dialog.h"
#include "ui/dialogs/device_info_dialog.h"
#include "ui/dialogs/subnet_search_dialog.h"
#include "ui/pages/device_web_address.h"
#include "ui/pages/web_page_opener.h"
#include "ui/widgets/discovery/device_table_panel.h"
#include "ui/widgets/discovery/device_table_view.h"
#include "ui/widgets/discovery/discovery_control_bar.h"
#include "ui/widgets/discovery/product_picture_loader.h"
#include "ui/widgets/discovery/search_button.h"

#include <QVBoxLayout>

namespace zelk {

namespace {
constexpr int spaceBelowControlBar = 20;
}

DiscoveryPage::DiscoveryPage(const CurrentTheme &theme, AppContext &context,
                             WebPageOpener &webPages, QWidget *parent)
    : QWidget(parent), m_theme(theme),
      m_controlBar(new DiscoveryControlBar(theme, context.devices())),
      m_tablePanel(new DeviceTablePanel(theme, context.devices(), context.deviceListExporter())) {
    setObjectName(QStringLiteral("discoveryTab"));
    auto *layout = layouts::borderless(new QVBoxLayout(this));
    layout->setSpacing(0);
    layout->addWidget(m_controlBar);
    layout->addSpacing(spaceBelowControlBar);
    layout->addWidget(m_tablePanel, 1);
    m_tablePanel->placeTableAfter(m_controlBar->searchButton());

    connect(m_controlBar, &DiscoveryControlBar::searchButtonDisabling, this,
            &DiscoveryPage::parkFocusOnTable);
    connect(m_controlBar, &DiscoveryControlBar::searchButtonEnabled, this,
            &DiscoveryPage::onSearchButtonEnabled);
    connect(m_tablePanel, &DeviceTablePanel::focusedTableHiding, this,
            &DiscoveryPage::returnFocusToSearch);
    connectRequests(context, webPages);
}

// Dialogs open over the table, which they name as their context.
// The equipment controller is made when "Adicionar Dispositivo" is first chosen, not before.
void DiscoveryPage::connectRequests(AppContext &context, WebPageOpener &webPages) {
    DeviceTablePanel *panel = m_tablePanel;
    connect(m_tablePanel, &DeviceTablePanel::webPageRequested, this,
            [panel, &webPages](const Device &device) {
                // The port text came from the network: only a plain http address of the
                // device's IPv4 address goes on; for anything else no host can match, and the
                // page says "Erro ao Abrir".
                const QString host =
                    device_web_address::isOpenable(device) ? device.ip() : QString();
                webPages.open(panel->table(), device.webUrl(), host);
            });
    connect(m_tablePanel, &DeviceTablePanel::infoRequested, this,
            [this, panel, &context](const Device &device) {
                DeviceInfoDialog::open(m_theme, panel->table(), device,
                                       context.catalogue().modelNameOf(device), pictures());
            });
    connect(m_tablePanel, &DeviceTablePanel::addRequested, this,
            [this, panel, &context](const Device &device) {
                AddDiscoveredDialog::open(m_theme, panel->table(), device, context.equipments(),
                                          context.notifier());
            });
    connect(m_tablePanel, &DeviceTablePanel::otherNetworkRequested, this, [this, panel, &context] {
        SubnetSearchDialog::open(m_theme, panel->table(), context.devices().subnetSearch());
    });
}

// Made at the first information dialog: start-up opens no picture cache.
ProductPictureLoader &DiscoveryPage::pictures() {
    if (!m_pictures)
        m_pictures = new ProductPictureLoader(ProductPictureLoader::defaultCacheDirectory(), this);
    return *m_pictures;
}

void DiscoveryPage::parkFocusOnTable() {
    m_focusParked = true;
    m_tablePanel->focusTable();
}

void DiscoveryPage::onSearchButtonEnabled() {
    if (!m_focusParked)
        return;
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
