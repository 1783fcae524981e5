/*
 * Shows the controller's online and offline counts side by side on two cards, reading both again
 * whenever the controller reports a change.
 */
#include "presentation/widgets/saved/saved_counters.h"

#include "app_theme.h"
#include "presentation/controllers/my_equipments_controller.h"
#include "presentation/widgets/kit/counter_card.h"

#include <QHBoxLayout>

namespace zelk {

SavedCounters::SavedCounters(MyEquipmentsController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller),
      m_online(new CounterCard(QStringLiteral("wifi"), AppTheme::accentGreen(),
                               QStringLiteral("Dispositivos Online"))),
      m_offline(new CounterCard(QStringLiteral("wifi_off"), AppTheme::neutralGrey(),
                                QStringLiteral("Dispositivos Offline"))) {
    setObjectName(QStringLiteral("savedCounters"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_online);
    layout->addWidget(m_offline);
    // The signal tells of later changes only, so the counts of this moment are fetched by a direct
    // call.
    showCounts();
    connect(controller, &MyEquipmentsController::countsChanged, this, &SavedCounters::showCounts);
}

// Takes no values from the signal but asks the controller for both, so the two cards are set
// together.
void SavedCounters::showCounts() {
    m_online->setValue(m_controller->onlineCount());
    m_offline->setValue(m_controller->offlineCount());
}

} // namespace zelk
