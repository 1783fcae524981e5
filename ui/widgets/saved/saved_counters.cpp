/*
 * Shows two numbers read from a controller on a pair of cards. A change signal doesn't touch the
 * cards but starts a single-shot timer, and its timeout reads both counts afresh, so the cards
 * show the latest values and not those at the signal.
 */
#include "ui/widgets/saved/saved_counters.h"

#include "ui/kit/layouts.h"

#include "core/controllers/my_equipments_controller.h"
#include "ui/kit/counter_card.h"
#include "ui/theme/current_theme.h"

#include <QHBoxLayout>

namespace zelk {

namespace {

constexpr std::chrono::milliseconds refreshInterval{100};

} // namespace

SavedCounters::SavedCounters(const CurrentTheme &theme, MyEquipmentsController *controller,
                             QWidget *parent)
    : QWidget(parent), m_theme(theme), m_controller(controller), m_refresh(new QTimer(this)),
      m_online(new CounterCard(m_theme, QStringLiteral("wifi"), AppTheme::accentGreen(),
                               QStringLiteral("Dispositivos Online"))),
      m_offline(new CounterCard(m_theme, QStringLiteral("wifi_off"), AppTheme::neutralGrey(),
                                QStringLiteral("Dispositivos Offline"))) {
    setObjectName(QStringLiteral("savedCounters"));
    auto *layout = layouts::borderless(new QHBoxLayout(this));
    layout->setSpacing(8);
    layout->addWidget(m_online);
    layout->addWidget(m_offline);
    showCounts();
    m_refresh->setSingleShot(true);
    m_refresh->setInterval(refreshInterval);
    connect(m_refresh, &QTimer::timeout, this, &SavedCounters::showCounts);
    connect(controller, &MyEquipmentsController::countsChanged, this, [this] {
        // A running timer is left alone: changes at 0, 30 and 90 ms share the one update at 100
        // ms. Restarting it on each signal would put the update off for as long as signals kept
        // coming close together.
        if (!m_refresh->isActive())
            m_refresh->start();
    });
}

void SavedCounters::showCounts() {
    m_online->setValue(m_controller->onlineCount());
    m_offline->setValue(m_controller->offlineCount());
}

} // namespace zelk
