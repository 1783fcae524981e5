/*
 * Joins the device table, its empty state and the line of actions below them, and decides which of
 * the two pages the card shows. Changes in the shown rows, the scanning state, the category
 * filter, the search problem and the search text all lead to updateShownPage, which sets the
 * explanation first and then switches the page if needed. The table is built on first use through
 * table(), so code that must not force its creation tests m_table instead. Row and export menus
 * are built anew on each request, and their entries emit signals or call the exporter.
 */
#include "ui/widgets/discovery/device_table_panel.h"
#include "ui/theme/current_theme.h"

#include "ui/kit/layouts.h"

#include "core/controllers/device_controller.h"
#include "core/discovery/device_list_exporter.h"
#include "core/models/device_filter_proxy_model.h"
#include "ui/kit/buttons.h"
#include "ui/kit/clear_button_on_first_use.h"
#include "ui/kit/clipped_card.h"
#include "ui/kit/form_inputs.h"
#include "ui/kit/popup_menu.h"
#include "ui/widgets/discovery/clear_table_button.h"
#include "ui/widgets/discovery/device_table_view.h"
#include "ui/widgets/discovery/discovery_empty_state.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace zelk {

namespace {
constexpr int spaceAroundClearLine = 10;
constexpr int searchFieldWidth = 320;
} // namespace

DeviceTablePanel::DeviceTablePanel(const CurrentTheme &theme, DeviceController &controller,
                                   DeviceListExporter &exporter, QWidget *parent)
    : QWidget(parent), m_theme(theme), m_controller(controller), m_exporter(exporter),
      m_card(new ClippedCard(m_theme)), m_emptyState(new DiscoveryEmptyState(theme)),
      m_pages(new QStackedLayout), m_clear(new ClearTableButton(theme)),
      m_search(form_inputs::themedLineEdit(m_theme, QStringLiteral("Pesquisar"), QString())),
      m_export(
          buttons::flat(m_theme, QStringLiteral("Exportar lista"), buttons::Ink::Accent, true)),
      m_otherNetwork(buttons::flat(m_theme, otherNetworkText, buttons::Ink::Accent, true)) {
    setObjectName(QStringLiteral("deviceTablePanel"));
    m_card->setObjectName(QStringLiteral("deviceTableCard"));
    // The first widget added becomes the current page, so the card starts on the empty state
    // without a table.
    m_pages->addWidget(m_emptyState);
    auto *cardLayout = layouts::borderless(new QVBoxLayout(m_card));
    cardLayout->addLayout(m_pages);

    auto *clearLine = new QHBoxLayout;
    layouts::borderless(clearLine);
    m_search->setObjectName(QStringLiteral("deviceSearch"));
    m_search->setPlaceholderText(QStringLiteral("Pesquisar por host, MAC, IP ou modelo"));
    ClearButtonOnFirstUse::attach(m_search, QStringLiteral("Limpar pesquisa"));
    m_search->setMaximumWidth(searchFieldWidth);
    m_export->setObjectName(QStringLiteral("exportList"));
    clearLine->addWidget(m_search, 1);
    clearLine->addStretch(1);
    m_otherNetwork->setObjectName(QStringLiteral("otherNetwork"));
    clearLine->addWidget(m_otherNetwork);
    clearLine->addWidget(m_export);
    clearLine->addWidget(m_clear);

    auto *layout = layouts::borderless(new QVBoxLayout(this));
    layout->setSpacing(0);
    layout->addWidget(m_card, 1);
    layout->addSpacing(spaceAroundClearLine);
    layout->addLayout(clearLine);
    layout->addSpacing(spaceAroundClearLine);

    // The model reports changed rows; the controller's signals cover changes that alter the page
    // or its explanation while the rows stay the same, such as a search that starts on an empty
    // list.
    QAbstractItemModel *shown = controller.shownDevices();
    connect(shown, &QAbstractItemModel::rowsInserted, this, &DeviceTablePanel::updateShownPage);
    connect(shown, &QAbstractItemModel::rowsRemoved, this, &DeviceTablePanel::updateShownPage);
    connect(shown, &QAbstractItemModel::modelReset, this, &DeviceTablePanel::updateShownPage);
    connect(shown, &QAbstractItemModel::layoutChanged, this, &DeviceTablePanel::updateShownPage);
    connect(&controller, &DeviceController::isScanningChanged, this,
            &DeviceTablePanel::updateShownPage);
    connect(&controller, &DeviceController::selectedCategoriesChanged, this,
            &DeviceTablePanel::updateShownPage);
    connect(&controller, &DeviceController::searchProblemChanged, this,
            &DeviceTablePanel::updateShownPage);
    connect(m_clear, &QPushButton::clicked, this, [this] { m_controller.clearDevices(); });
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_controller.shownDevices()->setSearchText(text);
        // Called by hand because a new text can change the explanation without a row coming or
        // going, for example when the list was already empty.
        updateShownPage();
    });
    connect(m_export, &QPushButton::clicked, this, &DeviceTablePanel::showExportMenu);
    connect(m_otherNetwork, &QPushButton::clicked, this, &DeviceTablePanel::otherNetworkRequested);
    // The signals report later changes only, so the state at construction is read once here.
    updateShownPage();
}

// Picks the explanation by priority: a search text that hides found devices comes first, then a
// search problem if no category is chosen, then the text for the filter state. With a search text
// but a found count of 0, the first case is passed over, since the text is not what keeps the list
// empty.
void DeviceTablePanel::updateShownPage() {
    const bool filterActive = !m_controller.selectedCategories().isEmpty();
    const bool searchActive = !m_controller.shownDevices()->searchText().isEmpty();
    if (searchActive && m_controller.foundCount() > 0)
        m_emptyState->setExplanation(
            QStringLiteral("Nenhum dispositivo corresponde à pesquisa"),
            QStringLiteral("Mude ou apague o texto da pesquisa para ver os outros dispositivos."));
    else if (!filterActive && m_controller.searchProblem() != SearchProblem::None)
        m_emptyState->setExplanation(m_controller.searchProblemText(),
                                     m_controller.searchProblemHint());
    else
        m_emptyState->setFilterActive(filterActive);
    // A running search shows the table even with no rows yet, so the header is there before the
    // first device.
    const bool showTable = m_controller.shownDevices()->rowCount() > 0 || m_controller.isScanning();
    // table() is evaluated only when the table is wanted; calling it before the condition would
    // build the view at start-up. The cast gives both branches a common type.
    QWidget *page = showTable ? static_cast<QWidget *>(table()) : m_emptyState;
    // The explanation has been set by now, so it also changes when the empty state stays the
    // current page.
    if (m_pages->currentWidget() == page)
        return;
    // Emitted before the switch, while the table still has the focus. Once it is hidden, Qt moves
    // the focus on by itself and a listener could no longer choose where it goes.
    if (!showTable && m_table && m_table->hasFocus())
        Q_EMIT focusedTableHiding();
    m_pages->setCurrentWidget(page);
}

DeviceTableView *DeviceTablePanel::table() {
    if (!m_table)
        makeTable();
    return m_table;
}

// Runs once, from table(). The view has no parent until m_pages takes it in, and that must happen
// before setTabOrder, which needs both widgets in the same window. The view keeps a reference to
// the exporter's list text, so the exporter has to outlive it.
void DeviceTablePanel::makeTable() {
    m_table = new DeviceTableView(m_theme, m_exporter.listText());
    m_table->setModel(m_controller.shownDevices());
    m_pages->addWidget(m_table);
    if (m_tableTabPredecessor)
        setTabOrder(m_tableTabPredecessor, m_table);
    connect(m_table, &DeviceTableView::webPageRequested, this, &DeviceTablePanel::webPageRequested);
    connect(m_table, &DeviceTableView::actionMenuRequested, this, &DeviceTablePanel::showRowMenu);
}

void DeviceTablePanel::placeTableAfter(QWidget *predecessor) {
    // Kept for a table that is made later. The QPointer turns null if the predecessor is deleted
    // first, and makeTable then leaves the tab order alone.
    m_tableTabPredecessor = predecessor;
    if (m_table)
        setTabOrder(predecessor, m_table);
}

void DeviceTablePanel::focusTable() {
    // Brings the page up to date before the focus is set, as a widget on a hidden page cannot hold
    // it yet. The table page comes up if there are rows or a search runs.
    updateShownPage();
    table()->setFocus(Qt::OtherFocusReason);
}

void DeviceTablePanel::showRowMenu(const Device &device, const QPoint &globalPos) {
    auto *menu = new PopupMenu(m_theme, QStringLiteral("Ações de ") + device.host(), this);
    menu->setObjectName(QStringLiteral("rowMenu"));
    QAction *info = menu->addItem(QStringLiteral("info_outline"), QStringLiteral("Informações"));
    // The handler holds its own copy of the device, because rows can move or go while the menu is
    // open.
    connect(info, &QAction::triggered, this, [this, device] { Q_EMIT infoRequested(device); });
    QAction *add =
        menu->addItem(QStringLiteral("add_business"), QStringLiteral("Adicionar Dispositivo"));
    connect(add, &QAction::triggered, this, [this, device] { Q_EMIT addRequested(device); });
    // The button sits at the right end of the row: the menu opens towards the window.
    menu->popUpLeftOf(globalPos);
}

void DeviceTablePanel::showExportMenu() {
    auto *menu = new PopupMenu(m_theme, QStringLiteral("Exportar lista"), this);
    menu->setObjectName(QStringLiteral("exportMenu"));
    const auto addFormat = [this, menu](const QString &text, DeviceListExporter::Format format) {
        QAction *action = menu->addItem(QStringLiteral("file_download"), text);
        // The rows are read when the entry is chosen, not when the menu opens, so devices that
        // arrive in between are exported too. If no table exists yet, table() makes it here.
        connect(action, &QAction::triggered, this,
                [this, format] { m_exporter.exportDevices(table()->shownDevices(), format); });
    };
    addFormat(QStringLiteral("Exportar como CSV"), DeviceListExporter::Format::Csv);
    addFormat(QStringLiteral("Exportar como JSON"), DeviceListExporter::Format::Json);
    menu->popUpLeftOf(m_export->mapToGlobal(m_export->rect().bottomRight()));
}

} // namespace zelk
