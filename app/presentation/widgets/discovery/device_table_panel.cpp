/*
 * Shows the discovered devices in a card with two stacked pages, the table and the empty state,
 * above a button that clears the list. Changes of the model, the scan state and the selected
 * categories all lead to updateShownPage(), which works out the page afresh from the controller.
 * Signals of the table lead to the device's web page or to a row menu whose items open dialogs.
 */
#include "presentation/widgets/discovery/device_table_panel.h"

#include "presentation/controllers/device_controller.h"
#include "presentation/dialogs/add_discovered_dialog.h"
#include "presentation/dialogs/device_info_dialog.h"
#include "presentation/models/device_filter_proxy_model.h"
#include "presentation/pages/device_web_address.h"
#include "presentation/pages/main_screen.h"
#include "presentation/widgets/discovery/clear_table_button.h"
#include "presentation/widgets/discovery/device_table_view.h"
#include "presentation/widgets/discovery/discovery_empty_state.h"
#include "presentation/widgets/kit/clipped_card.h"
#include "presentation/widgets/kit/popup_menu.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace zelk {

namespace {
constexpr int spaceAroundClearLine = 10;
} // namespace

DeviceTablePanel::DeviceTablePanel(DeviceController &controller, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_card(new ClippedCard),
      m_table(new DeviceTableView), m_emptyState(new DiscoveryEmptyState),
      m_pages(new QStackedLayout), m_clear(new ClearTableButton) {
    setObjectName(QStringLiteral("deviceTablePanel"));
    m_card->setObjectName(QStringLiteral("deviceTableCard"));
    m_table->setModel(controller.shownDevices());
    // These widgets were created without a parent. They get one when their layout is joined to
    // that of the card or panel, and are deleted with it.
    m_pages->addWidget(m_table);
    m_pages->addWidget(m_emptyState);
    auto *cardLayout = new QVBoxLayout(m_card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->addLayout(m_pages);

    auto *clearLine = new QHBoxLayout;
    clearLine->setContentsMargins(0, 0, 0, 0);
    clearLine->addStretch(1);
    clearLine->addWidget(m_clear);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_card, 1);
    layout->addSpacing(spaceAroundClearLine);
    layout->addLayout(clearLine);
    layout->addSpacing(spaceAroundClearLine);

    QAbstractItemModel *shown = controller.shownDevices();
    connect(shown, &QAbstractItemModel::rowsInserted, this, &DeviceTablePanel::updateShownPage);
    connect(shown, &QAbstractItemModel::rowsRemoved, this, &DeviceTablePanel::updateShownPage);
    connect(shown, &QAbstractItemModel::modelReset, this, &DeviceTablePanel::updateShownPage);
    connect(shown, &QAbstractItemModel::layoutChanged, this, &DeviceTablePanel::updateShownPage);
    connect(&controller, &DeviceController::isScanningChanged, this,
            &DeviceTablePanel::updateShownPage);
    // The empty state has to learn of a filter change even when the rows stay the same.
    connect(&controller, &DeviceController::selectedCategoriesChanged, this,
            &DeviceTablePanel::updateShownPage);
    connect(m_table, &DeviceTableView::webPageRequested, this,
            [this](const Device &device) { openDevicePage(m_table, device); });
    connect(m_table, &DeviceTableView::actionMenuRequested, this, &DeviceTablePanel::showRowMenu);
    connect(m_clear, &QPushButton::clicked, this, [this] { m_controller.clearDevices(); });
    // The signals report only later changes. Without this call the table, as the first page added,
    // would stay up even with no device and no scan.
    updateShownPage();
}

void DeviceTablePanel::updateShownPage() {
    // Done before the early return below, because the filter can change while the empty state
    // stays on show.
    m_emptyState->setFilterActive(!m_controller.selectedCategories().isEmpty());
    // A scan keeps the table up even with 0 rows; the empty state needs both no rows and no scan.
    const bool showTable = m_controller.shownDevices()->rowCount() > 0 || m_controller.isScanning();
    QWidget *page = showTable ? static_cast<QWidget *>(m_table) : m_emptyState;
    if (m_pages->currentWidget() == page)
        return;
    // Sent while the table is still visible and focused, so a receiver can place the focus before
    // hiding the table makes Qt move it.
    if (!showTable && m_table->hasFocus())
        Q_EMIT focusedTableHiding();
    m_pages->setCurrentWidget(page);
}

void DeviceTablePanel::focusTable() {
    // The page is settled first, because a table on the hidden page would not get the focus at
    // once.
    updateShownPage();
    m_table->setFocus(Qt::OtherFocusReason);
}

void DeviceTablePanel::showRowMenu(const Device &device, const QPoint &globalPos) {
    auto *menu = new PopupMenu(QStringLiteral("Ações de ") + device.host(), this);
    menu->setObjectName(QStringLiteral("rowMenu"));
    // The menu items are triggered later, after this call may have returned. The guarded pointer
    // turns null if the table is gone by then, and the lambdas copy the device because the
    // reference belongs to the signal's sender.
    const QPointer<QWidget> context(m_table);
    QAction *info = menu->addItem(QStringLiteral("info_outline"), QStringLiteral("Informações"));
    connect(info, &QAction::triggered, this,
            [context, device] { DeviceInfoDialog::open(context, device); });
    QAction *add =
        menu->addItem(QStringLiteral("add_business"), QStringLiteral("Adicionar Dispositivo"));
    connect(add, &QAction::triggered, this,
            [context, device] { AddDiscoveredDialog::open(context, device); });
    // The button sits at the right end of the row: the menu opens towards the window.
    menu->popUpLeftOf(globalPos);
}

// The parameters are taken by value because a coroutine can outlive its caller's arguments once it
// suspends. Its frame keeps its own device, and the guarded pointer turns null if the widget is
// deleted meanwhile.
QCoro::Task<> DeviceTablePanel::openDevicePage(QPointer<QWidget> context, Device device) {
    // The port text came from the network: only a plain http address of the device's IPv4
    // address goes on; for anything else no host can match, and the page says "Erro ao Abrir".
    const QString host = DeviceWebAddress::isOpenable(device) ? device.ip() : QString();
    co_await MainScreen::_openWebPage(context, device.webUrl(), host);
}

} // namespace zelk
