/*
 * Builds the card that lists the found devices and handles what the user does with a row. The card
 * holds one region that shows either an empty state or a header strip above a table view, picked
 * from the model's rows and the controller's scan flag. Requests from a row come back as view
 * signals carrying the device, and lead to its web page or to a menu with the info and add
 * actions. A guarded pointer to the view travels with each request, because the region can replace
 * the view while a menu is open or a coroutine is suspended.
 */
#include "main_screen.h"

#include "app_theme.h"
#include "device_controller.h"
#include "device_row_delegate.h"
#include "device_table_columns.h"
#include "device_table_model.h"
#include "device_table_view.h"
#include "device_web_address.h"
#include "labels.h"
#include "material_icon.h"
#include "popup_menu.h"
#include "reactive_region.h"
#include "registry.h"
#include "rounded_card.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zelk {

using state::ReactiveRegion;
using state::Registry;

namespace {

constexpr int cardRadius = 12;

// A plain QWidget paints its palette colour only with auto fill on, so without that flag the line
// would be invisible. It is returned without a parent; the layout it is added to gives it one.
QWidget *dividerLine(const QColor &colour) {
    auto *line = new QWidget;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, colour);
    line->setPalette(palette);
    return line;
}

} // namespace

QWidget *MainScreen::_buildDeviceTableCard(const QColor &cardColor, const QColor &panelShade,
                                           const QColor &dividerColor, const QColor &textColor,
                                           const QColor &secondaryTextColor) {
    DeviceController &controller = Registry::global().find<DeviceController>();
    auto *card =
        new RoundedCard(cardColor, dividerColor, AppTheme::current().background, cardRadius);
    card->setObjectName(QStringLiteral("deviceTableCard"));
    // Owned by the card rather than by the table, so the same model and its rows carry over when
    // the region builds a new table.
    auto *model = new DeviceTableModel(controller, card);

    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    // Rebuilt only when the table appears or goes, and when the empty state's text changes;
    // rows follow the model on their own.
    layout->addWidget(new ReactiveRegion([=, this, &controller]() -> QWidget * {
        // While the model has rows, && stops before isScanning is read, so the scan flag matters
        // only for an empty model. No rows during a scan gives the table, ready to fill; no rows
        // with no scan running gives the empty state.
        if (!model->hasRows.get() && !controller.isScanning.get())
            return _buildEmptyState(!controller.selectedCategories.isEmpty(), textColor,
                                    secondaryTextColor);
        return _buildDeviceTable(model, panelShade, dividerColor, textColor, secondaryTextColor);
    }));
    return card;
}

QWidget *MainScreen::_buildDeviceTable(DeviceTableModel *model, const QColor &panelShade,
                                       const QColor &dividerColor, const QColor &textColor,
                                       const QColor &secondaryTextColor) {
    auto *table = new QWidget;
    auto *layout = new QVBoxLayout(table);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_buildHeaderStrip(panelShade));
    layout->addWidget(dividerLine(dividerColor));

    auto *view = new DeviceTableView;
    // setItemDelegate and setModel take no ownership. The delegate is freed through its parent,
    // the view, while the model belongs to the card and must not be tied to this view.
    view->setItemDelegate(
        new DeviceRowDelegate({textColor, secondaryTextColor, dividerColor}, view));
    view->setModel(model);
    // Turns null when the view is destroyed, which lets later steps find out whether the table
    // they started from still exists.
    const QPointer<QWidget> context(view);
    // The view is also the receiver, so the connection ends with it. A QCoro task starts at once
    // and runs on after its Task object is dropped, so the handler need not wait for it.
    connect(view, &DeviceTableView::webPageRequested, view,
            [this, context](const Device &device) { _openDeviceWebPage(context, device); });
    connect(view, &DeviceTableView::actionMenuRequested, view,
            [this, context](const Device &device, const QPoint &globalPos) {
                _showRowMenu(context, device, globalPos);
            });
    // The only stretch in this layout: the view takes the height left over by the header and the
    // divider.
    layout->addWidget(view, 1);
    return table;
}

QWidget *MainScreen::_buildHeaderStrip(const QColor &panelShade) {
    auto *strip = new QWidget;
    strip->setObjectName(QStringLiteral("tableHeader"));
    strip->setAutoFillBackground(true);
    QPalette palette = strip->palette();
    palette.setColor(QPalette::Window, panelShade);
    strip->setPalette(palette);
    auto *layout = new QHBoxLayout(strip);
    layout->setContentsMargins(DeviceTableColumns::horizontalPadding, 12,
                               DeviceTableColumns::horizontalPadding, 12);
    layout->setSpacing(0);
    // Label and weight are looked up by the same column number, so the columns must stay numbered
    // from 0 to Count - 1 without gaps.
    for (int column = 0; column < DeviceTableColumns::Count; ++column) {
        const auto which = DeviceTableColumns::Column(column);
        layout->addWidget(
            _buildHeaderCell(DeviceTableColumns::label(which), DeviceTableColumns::weight(which)));
    }
    return strip;
}

QWidget *MainScreen::_buildHeaderCell(const QString &label, int weight) {
    auto *cell =
        Labels::text(label, 11, QFont::Bold, AppTheme::withOpacity(AppTheme::current().text, 0.8));
    cell->setAlignment(Qt::AlignCenter);
    // Ignored width: the cells share the strip by their weights alone, like the rows below.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The weight becomes the stretch factor. Weights 2 and 1 sharing 300 units of width give cells
    // of 200 and 100, however long the labels are.
    policy.setHorizontalStretch(weight);
    cell->setSizePolicy(policy);
    return cell;
}

QWidget *MainScreen::_buildEmptyState(bool filterActive, const QColor &textColor,
                                      const QColor &secondaryTextColor) {
    auto *state = new QWidget;
    state->setObjectName(QStringLiteral("emptyState"));
    auto *layout = new QVBoxLayout(state);
    layout->setSpacing(0);
    // This stretch and the equal one at the end share the spare height, which keeps the block
    // centred vertically.
    layout->addStretch(1);
    layout->addWidget(MaterialIcon::label(QStringLiteral("wifi_find"), 56,
                                          AppTheme::withOpacity(AppTheme::accentGreen(), 0.4)),
                      0, Qt::AlignHCenter);
    layout->addSpacing(12);
    // The choice rests on the filter alone: one selected category is enough for the first text,
    // however many devices the scan found.
    const QString message =
        filterActive
            ? QStringLiteral("Nenhum dispositivo encontrado para as categorias selecionadas")
            : QStringLiteral("Nenhum dispositivo encontrado na rede local");
    layout->addWidget(Labels::text(message, 14, QFont::Medium, textColor), 0, Qt::AlignHCenter);
    layout->addSpacing(4);
    layout->addWidget(
        Labels::text(
            QStringLiteral("Clique em \"Procurar Dispositivos\" para iniciar a varredura."), 12,
            QFont::Normal, secondaryTextColor),
        0, Qt::AlignHCenter);
    layout->addStretch(1);
    return state;
}

void MainScreen::_showRowMenu(QPointer<QWidget> context, const Device &device, QPoint globalPos) {
    auto *menu = new PopupMenu(QStringLiteral("Ações de ") + device.host(), this);
    menu->setObjectName(QStringLiteral("rowMenu"));
    QAction *info = menu->addItem(QStringLiteral("info_outline"), QStringLiteral("Informações"));
    // The action fires after this method has returned, when the device reference may no longer be
    // valid, so each handler keeps its own copy. With the menu as receiver, the connections go
    // when the menu does.
    connect(info, &QAction::triggered, menu,
            [this, context, device] { _showDeviceInfo(context, device); });
    QAction *add =
        menu->addItem(QStringLiteral("add_business"), QStringLiteral("Adicionar Dispositivo"));
    connect(add, &QAction::triggered, menu,
            [this, context, device] { _showAddDiscoveredModal(context, device); });
    // The button sits at the right end of the row: the menu opens towards the window.
    menu->popUpLeftOf(globalPos);
}

// Pointer and device are taken by value, since the coroutine can suspend and outlive the arguments
// of the signal that started it.
QCoro::Task<> MainScreen::_openDeviceWebPage(QPointer<QWidget> context, Device device) {
    const QString address = device.webUrl();
    // The port text came from the network: anything but a plain port number is refused here
    // rather than handed to the browser.
    if (DeviceWebAddress::isOpenable(device)) {
        co_await _openWebPage(context, address, device.ip());
        co_return;
    }
    // Reached only for a refused address, as the branch above returns. The message is skipped when
    // the table it refers to is no longer on screen.
    if (isStillShown(context))
        showCompactSnackbar(QStringLiteral("Erro ao Abrir"),
                            QStringLiteral("Não foi possível navegar para ") + address, true);
}

} // namespace zelk
