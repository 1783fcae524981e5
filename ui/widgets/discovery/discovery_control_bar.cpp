/*
 * Lays out the found counter, the warnings, the filter button and the search button by hand, and
 * keeps them in step with the controller. The warnings sit between counter and filter if they fit,
 * and otherwise move to a second line, which makes the bar taller. A change of a warning, the
 * filter count or the scanning state runs relayout, and a resize runs arrange. The same width
 * helpers serve the size hints and the placement, so the reserved height matches what is drawn.
 * User actions go straight to the controller, whose signals then update the bar.
 */
#include "ui/widgets/discovery/discovery_control_bar.h"

#include "core/controllers/device_controller.h"
#include "ui/kit/counter_card.h"
#include "ui/kit/popup_menu.h"
#include "ui/theme/current_theme.h"
#include "ui/widgets/discovery/category_filter_button.h"
#include "ui/widgets/discovery/search_button.h"
#include "ui/widgets/discovery/warning_indicator.h"

#include <QAction>
#include <QEvent>

#include <algorithm>

namespace zelk {

namespace {

// Handed to the indicators as a function that takes a theme, not as a fixed colour. The full-list
// warning uses it too.
QColor zeroMacTitle(const AppTheme &theme) {
    return theme.errorText();
}

QColor ipConflictTitle(const AppTheme &theme) {
    return theme.warningText();
}

} // namespace

DiscoveryControlBar::DiscoveryControlBar(const CurrentTheme &theme, DeviceController &controller,
                                         QWidget *parent)
    : QWidget(parent), m_theme(theme), m_controller(controller),
      m_found(new CounterCard(m_theme, QStringLiteral("router"), AppTheme::accentGreen(),
                              QStringLiteral("Dispositivos Encontrados"), this)),
      m_zeroMac(new WarningIndicator(theme, QStringLiteral("warning_amber"), AppTheme::accentRed(),
                                     zeroMacTitle, QStringLiteral("Atenção"),
                                     QStringLiteral(" MAC(s) zerado(s)"), this)),
      m_ipConflict(new WarningIndicator(
          theme, QStringLiteral("gpp_maybe"), AppTheme::accentOrange(), ipConflictTitle,
          QStringLiteral("Conflito"), QStringLiteral(" Conflito(s) de IP"), this)),
      m_listFull(new WarningIndicator(theme, QStringLiteral("block"), AppTheme::accentRed(),
                                      zeroMacTitle, QStringLiteral("Lista cheia"),
                                      QStringLiteral(" dispositivos; novos ignorados"), this)),
      m_filter(new CategoryFilterButton(theme, this)), m_search(new SearchButton(theme, this)) {
    setObjectName(QStringLiteral("controlBar"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Tab order follows the line: filter, then search.
    setTabOrder(m_filter, m_search);

    connect(&controller, &DeviceController::foundCountChanged, this,
            [this](int count) { m_found->setValue(count); });
    connect(&controller, &DeviceController::zeroMacCountChanged, this, [this](int count) {
        m_zeroMac->setCount(count);
        relayout();
    });
    connect(&controller, &DeviceController::ipConflictCountChanged, this, [this](int count) {
        m_ipConflict->setCount(count);
        relayout();
    });
    connect(&controller, &DeviceController::listFullChanged, this, [this](bool full) {
        // The device limit serves as the count while the list is full, and 0 stands for no
        // warning. The constructor's initial value follows the same rule.
        m_listFull->setCount(full ? m_controller.deviceLimit() : 0);
        relayout();
    });
    connect(&controller, &DeviceController::selectedCategoriesChanged, this,
            [this](const QStringList &categories) {
                m_filter->setSelectedCount(int(categories.size()));
                relayout();
            });
    connect(&controller, &DeviceController::isScanningChanged, this,
            &DiscoveryControlBar::showScanning);
    connect(m_filter, &QPushButton::clicked, this, &DiscoveryControlBar::showFilterMenu);
    connect(m_search, &QPushButton::clicked, this, [this] { m_controller.startDiscovery(); });

    // The signals tell of later changes only, so the controller's present state is read once here.
    // Placing the items is left to the first resize.
    m_found->setValue(controller.foundCount());
    m_zeroMac->setCount(controller.zeroMacCount());
    m_ipConflict->setCount(controller.ipConflictCount());
    m_listFull->setCount(controller.isListFull() ? controller.deviceLimit() : 0);
    m_filter->setSelectedCount(int(controller.selectedCategories().size()));
    m_search->setScanning(controller.isScanning());
}

void DiscoveryControlBar::showScanning(bool scanning) {
    // Emitted before setScanning, while the button still has the focus, so a listener can move it
    // in time. The counterpart below comes after the new state and layout are in place.
    if (scanning && m_search->hasFocus())
        Q_EMIT searchButtonDisabling();
    m_search->setScanning(scanning);
    relayout();
    if (!scanning)
        Q_EMIT searchButtonEnabled();
}

void DiscoveryControlBar::showFilterMenu() {
    auto *menu = new PopupMenu(m_theme, QStringLiteral("Filtrar por categoria"), this);
    menu->setObjectName(QStringLiteral("filterMenu"));
    const QStringList selected = m_controller.selectedCategories();
    // The clear entry and its divider appear only if a category is selected. The menu is built
    // from the controller's state at each opening, so its check marks need no updating in between.
    if (!selected.isEmpty()) {
        QAction *clear =
            menu->addItem(QStringLiteral("clear_all"), QStringLiteral("Limpar Filtros"),
                          PopupMenu::Tone::Destructive);
        connect(clear, &QAction::triggered, this, [this] { m_controller.clearCategoryFilter(); });
        menu->addDivider();
    }
    for (const QString &category : m_controller.allCategories()) {
        QAction *entry = menu->addCheckItem(category, selected.contains(category));
        connect(entry, &QAction::triggered, this,
                [this, category] { m_controller.toggleCategory(category); });
    }
    menu->popup(m_filter->mapToGlobal(QPoint(0, filterMenuOffset)));
}

// The size an item takes: its size hint within its own limits.
QSize DiscoveryControlBar::sizeOf(const QWidget *item) {
    // The maximum is applied last and wins if the two limits conflict. A layout would do this
    // itself; here the items are placed by hand.
    return item->sizeHint().expandedTo(item->minimumSize()).boundedTo(item->maximumSize());
}

int DiscoveryControlBar::firstLineHeight() const {
    return std::max(sizeOf(m_found).height(), int(BarButton::height));
}

// The width the bar needs without warnings. No gap is counted between the counter and the filter
// button.
int DiscoveryControlBar::fixedItemsWidth() const {
    return sizeOf(m_found).width() + sizeOf(m_filter).width() + filterToSearchGap +
           sizeOf(m_search).width();
}

int DiscoveryControlBar::warningsWidth() const {
    int width = 0;
    for (const WarningIndicator *warning : {m_zeroMac, m_ipConflict, m_listFull})
        if (!warning->isHidden())
            width += sizeOf(warning).width();
    return width;
}

bool DiscoveryControlBar::fitsOnOneLine(int width) const {
    return fixedItemsWidth() + warningsWidth() <= width;
}

// With fixed items of 600 and warnings of 300, a width of 900 keeps one line and 899 needs two.
// The second line takes its height from m_zeroMac even if another warning is the one showing, so
// the three need the same height.
int DiscoveryControlBar::heightForWidth(int width) const {
    if (warningsWidth() == 0 || fitsOnOneLine(width))
        return firstLineHeight();
    return firstLineHeight() + lineGap + sizeOf(m_zeroMac).height();
}

QSize DiscoveryControlBar::sizeHint() const {
    // Asks for enough width to keep one line, but gives the height for the width the bar has now.
    return QSize(fixedItemsWidth() + warningsWidth(), heightForWidth(width()));
}

QSize DiscoveryControlBar::minimumSizeHint() const {
    // Leaves the warnings out, so a warning that appears wraps to the second line instead of
    // forcing the window wider.
    return QSize(fixedItemsWidth(), firstLineHeight());
}

// updateGeometry tells the parent's layout that the hints changed. The items are also arranged at
// once, because no resize event comes if the bar keeps its size.
void DiscoveryControlBar::relayout() {
    updateGeometry();
    arrange();
}

void DiscoveryControlBar::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    arrange();
}

bool DiscoveryControlBar::event(QEvent *event) {
    // Qt posts this event when a child's size hint changes and the parent has no layout, as is the
    // case here.
    if (event->type() == QEvent::LayoutRequest)
        relayout();
    return QWidget::event(event);
}

void DiscoveryControlBar::arrange() {
    const int lineHeight = firstLineHeight();
    const auto place = [lineHeight](QWidget *item, int x, int top) {
        const QSize size = sizeOf(item);
        item->setGeometry(x, top + (lineHeight - size.height()) / 2, size.width(), size.height());
    };
    // Search and filter are placed from the right edge inwards, the counter from the left; the
    // space between is what the warnings can use.
    const int searchLeft = width() - sizeOf(m_search).width();
    const int filterLeft = searchLeft - filterToSearchGap - sizeOf(m_filter).width();
    place(m_found, 0, 0);
    place(m_filter, filterLeft, 0);
    place(m_search, searchLeft, 0);

    m_warningsWrapped = warningsWidth() > 0 && !fitsOnOneLine(width());
    const int areaLeft = m_warningsWrapped ? 0 : sizeOf(m_found).width();
    const int areaRight = m_warningsWrapped ? width() : filterLeft;
    const int top = m_warningsWrapped ? lineHeight + lineGap : 0;
    // Centres the visible warnings as a group: in an area from 200 to 700 with 300 of warnings,
    // the first starts at 300 and the others follow without gaps.
    int x = areaLeft + (areaRight - areaLeft - warningsWidth()) / 2;
    for (WarningIndicator *warning : {m_zeroMac, m_ipConflict, m_listFull}) {
        if (warning->isHidden())
            continue;
        const QSize size = sizeOf(warning);
        warning->setGeometry(x, m_warningsWrapped ? top : (lineHeight - size.height()) / 2,
                             size.width(), size.height());
        x += size.width();
    }
    // The height follows the width the page gives the bar.
    const int wanted = heightForWidth(width());
    // A changed fixed height brings a resize event and so another arrange. The check ends that
    // round, since the same width gives the same height the second time.
    if (minimumHeight() != wanted || maximumHeight() != wanted)
        setFixedHeight(wanted);
}

} // namespace zelk
