/*
 * Builds the control bar: a device count, two warnings, the category filter and the search button.
 * The parts that change sit in reactive regions, whose builder runs again when an observable it
 * read changes and returns a fresh widget, or nullptr for nothing. State therefore lives outside
 * the widgets, in the registry's DeviceController and in the warning counts owned by the bar;
 * clicks go to the controller and come back as a rebuilt region. Card, text and divider colours
 * are copied into the builders and stay the same until a new bar is built.
 */
#include "main_screen.h"

#include "app_theme.h"
#include "device_controller.h"
#include "discovery_warning_counts.h"
#include "elided_label.h"
#include "labels.h"
#include "material_icon.h"
#include "outline_button.h"
#include "popup_menu.h"
#include "progress_spinner.h"
#include "reactive_region.h"
#include "registry.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zelk {

using state::ReactiveRegion;
using state::Registry;

namespace {

constexpr int barItemHeight = 48;
constexpr int filterToSearchGap = 12;
// Counted from the button's top edge: with a button height of 48 the menu opens 4 pixels below it.
constexpr int filterMenuOffset = 52;

DeviceController &deviceController() {
    return Registry::global().find<DeviceController>();
}

QFont fontOf(int pixelSize, QFont::Weight weight) {
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// A horizontal layout for the content of a button, which ignores the mouse itself.
QHBoxLayout *contentLayout(QWidget *button, int paddingX) {
    auto *layout = new QHBoxLayout(button);
    layout->setContentsMargins(paddingX, 0, paddingX, 0);
    layout->setSpacing(8);
    return layout;
}

// The transparent background lets the box behind show through. The label is returned so the call
// can stand inside addWidget().
QLabel *styled(QLabel *label, int pixelSize, const QColor &colour) {
    label->setFont(fontOf(pixelSize, QFont::Bold));
    label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(Labels::css(colour)));
    return label;
}

// A press on the label goes to the button beneath, so the whole button surface reacts.
QLabel *mouseTransparent(QLabel *label) {
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

QWidget *MainScreen::_buildControlBar(const QColor &cardColor, const QColor &dividerColor,
                                      const QColor &textColor, const QColor &secondaryTextColor) {
    DeviceController &controller = deviceController();
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("controlBar"));
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The divider colour goes before the card colour here, the reverse of this method's own
    // parameters; both are QColor, so a swap would still compile.
    layout->addWidget(
        _buildStatCard(dividerColor, cardColor, QStringLiteral("router"), AppTheme::accentGreen(),
                       secondaryTextColor, textColor, QStringLiteral("Dispositivos Encontrados"),
                       [&controller] { return QString::number(controller.devices.size()); }));

    // A child of the bar, so it lives as long as the indicator regions that keep its pointer.
    auto *counts = new DiscoveryWarningCounts(controller, bar);
    auto *warnings = new QHBoxLayout;
    warnings->setSpacing(0);
    // The stretches on both sides keep the warnings centred in the width left between the card and
    // the buttons.
    warnings->addStretch(1);
    warnings->addWidget(_buildZeroMacIndicator(counts, cardColor, textColor));
    warnings->addWidget(_buildIpConflictIndicator(counts, cardColor, textColor));
    warnings->addStretch(1);
    layout->addLayout(warnings, 1);

    layout->addWidget(_buildFilterButton(cardColor, dividerColor, textColor));
    layout->addSpacing(filterToSearchGap);
    layout->addWidget(_buildSearchButton());
    return bar;
}

QWidget *MainScreen::_buildZeroMacIndicator(DiscoveryWarningCounts *counts, const QColor &cardColor,
                                            const QColor &textColor) {
    return new ReactiveRegion([this, counts, cardColor, textColor]() -> QWidget * {
        const int count = counts->zeroMacCount.get();
        // With no widget returned the indicator's outer margin goes too, since it is part of what
        // _buildWarningIndicator() returns.
        if (count == 0)
            return nullptr;
        return _buildWarningIndicator(
            QStringLiteral("warning_amber"), AppTheme::accentRed(), QStringLiteral("Atenção"),
            QString::number(count) + QStringLiteral(" MAC(s) zerado(s)"), cardColor, textColor);
    });
}

QWidget *MainScreen::_buildIpConflictIndicator(DiscoveryWarningCounts *counts,
                                               const QColor &cardColor, const QColor &textColor) {
    return new ReactiveRegion([this, counts, cardColor, textColor]() -> QWidget * {
        const int count = counts->ipConflictCount.get();
        if (count == 0)
            return nullptr;
        return _buildWarningIndicator(
            QStringLiteral("gpp_maybe"), AppTheme::accentOrange(), QStringLiteral("Conflito"),
            QString::number(count) + QStringLiteral(" Conflito(s) de IP"), cardColor, textColor);
    });
}

QWidget *MainScreen::_buildWarningIndicator(const QString &iconName, const QColor &accentColor,
                                            const QString &title, const QString &message,
                                            const QColor &cardColor, const QColor &textColor) {
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("warningIndicator"));
    // Gives the box one phrase for assistive tools, for example "Atenção: 3 MAC(s) zerado(s)".
    box->setAccessibleName(title + QStringLiteral(": ") + message);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setFixedHeight(barItemHeight);
    // The #warningIndicator selector keeps the border and background off the child labels, to
    // which a rule without a selector would also apply.
    box->setStyleSheet(
        QStringLiteral("#warningIndicator { background: %1; border: 1px solid %2;"
                       " border-radius: 10px; }")
            .arg(Labels::css(cardColor), Labels::css(AppTheme::withOpacity(accentColor, 0.5))));
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(16, 6, 16, 6);
    layout->setSpacing(10);
    layout->addWidget(MaterialIcon::label(iconName, 20, accentColor));
    auto *lines = new QVBoxLayout;
    lines->setSpacing(0);
    // The bar is crowded at the window's smallest width: rather an ellipsis than a cut.
    lines->addWidget(styled(new ElidedLabel(title), 10, accentColor));
    lines->addWidget(styled(new ElidedLabel(message), 13, textColor));
    layout->addLayout(lines);

    // The 6 pixels on each side lie outside the border, so two indicators side by side put 12
    // pixels between their borders.
    auto *margin = new QWidget;
    auto *marginLayout = new QHBoxLayout(margin);
    marginLayout->setContentsMargins(6, 0, 6, 0);
    marginLayout->addWidget(box);
    return margin;
}

QWidget *MainScreen::_buildFilterButton(const QColor &cardColor, const QColor &dividerColor,
                                        const QColor &textColor) {
    return new ReactiveRegion([this, cardColor, dividerColor, textColor] {
        // Reading the size here makes the region follow the selection. With two categories chosen
        // the button gets a green 1.5 pixel border, a green icon and a badge "2"; with none, a 1
        // pixel border in the divider colour and the word "Filtrar".
        const qsizetype selected = deviceController().selectedCategories.size();
        const bool active = selected > 0;
        const QColor green = AppTheme::accentGreen();
        auto *button =
            new OutlineButton(cardColor, active ? green : dividerColor, active ? 1.5 : 1, 10);
        button->setObjectName(QStringLiteral("filterButton"));
        // Needed because the badge takes the place of the visible word while a filter is active.
        button->setAccessibleName(QStringLiteral("Filtrar"));
        button->setFocusPolicy(Qt::TabFocus);
        button->setFixedHeight(barItemHeight);
        auto *layout = contentLayout(button, 16);
        layout->addWidget(mouseTransparent(
            MaterialIcon::label(QStringLiteral("filter_alt"), 18, active ? green : textColor)));
        if (active) {
            auto *badge = Labels::text(QString::number(selected), 10, QFont::Bold, Qt::white);
            badge->setObjectName(QStringLiteral("filterCount"));
            badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            badge->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 8px;"
                                                " padding: 2px 6px;")
                                     .arg(Labels::css(green)));
            layout->addSpacing(8);
            layout->addWidget(mouseTransparent(badge), 0, Qt::AlignVCenter);
        } else {
            layout->addWidget(mouseTransparent(
                Labels::text(QStringLiteral("Filtrar"), 13, QFont::Normal, textColor)));
        }
        // The button is also the connection's context, so the connection and the pointer it
        // captures end together when the region replaces the button.
        connect(button, &QPushButton::clicked, button,
                [this, button, textColor] { _showFilterMenu(button, textColor); });
        return button;
    });
}

void MainScreen::_showFilterMenu(QWidget *button, const QColor &) {
    DeviceController &controller = deviceController();
    // The parent is the screen and not the button, because picking an entry changes the selection,
    // and that replaces the button.
    auto *menu = new PopupMenu(QStringLiteral("Filtrar por categoria"), this);
    menu->setObjectName(QStringLiteral("filterMenu"));

    if (!controller.selectedCategories.values().isEmpty()) {
        QAction *clear =
            menu->addItem(QStringLiteral("clear_all"), QStringLiteral("Limpar Filtros"),
                          PopupMenu::Tone::Destructive);
        connect(clear, &QAction::triggered, menu,
                [&controller] { controller.clearCategoryFilter(); });
        menu->addDivider();
    }
    for (const QString &category : controller.allCategories()) {
        // The ticks show the selection as it was when the menu was built.
        QAction *entry =
            menu->addCheckItem(category, controller.selectedCategories.contains(category));
        // The name is copied into the handler, as the loop's reference does not outlive its pass.
        connect(entry, &QAction::triggered, menu,
                [&controller, category] { controller.toggleCategory(category); });
    }
    menu->popup(button->mapToGlobal(QPoint(0, filterMenuOffset)));
}

QWidget *MainScreen::_buildSearchButton() {
    return new ReactiveRegion([] {
        DeviceController &controller = deviceController();
        // Makes the region rebuild at the start and end of a search, which swaps label, icon and
        // colour in one go.
        const bool scanning = controller.isScanning.get();
        const QString label =
            scanning ? QStringLiteral("Escaneando...") : QStringLiteral("Procurar Dispositivos");
        const QColor green = AppTheme::accentGreen();
        auto *button = new OutlineButton(scanning ? AppTheme::withOpacity(green, 0.6) : green,
                                         Qt::transparent, 0, 10);
        button->setObjectName(QStringLiteral("searchButton"));
        button->setAccessibleName(label);
        button->setFocusPolicy(Qt::TabFocus);
        button->setFixedHeight(barItemHeight);
        // While a search runs the button takes no clicks, so it cannot start a second one.
        button->setEnabled(!scanning);
        auto *layout = contentLayout(button, 20);
        if (scanning)
            layout->addWidget(new ProgressSpinner(18, 2, Qt::white));
        else
            layout->addWidget(
                mouseTransparent(MaterialIcon::label(QStringLiteral("search"), 20, Qt::white)));
        layout->addWidget(mouseTransparent(Labels::text(label, 13, QFont::Bold, Qt::white)));
        connect(button, &QPushButton::clicked, button,
                [&controller] { controller.startDiscovery(); });
        return button;
    });
}

} // namespace zelk
