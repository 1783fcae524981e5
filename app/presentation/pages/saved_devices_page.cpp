/*
 * Lays out the counters and actions above the group list and ties the controller's monitoring to
 * the page's visibility. Showing the page turns monitoring on and hiding it turns it off, except
 * for a first showing that came with the controller's creation. Child widgets and page share the
 * one controller from the registry.
 */
#include "presentation/pages/saved_devices_page.h"

#include "presentation/controllers/my_equipments_controller.h"
#include "presentation/widgets/saved/group_card_list.h"
#include "presentation/widgets/saved/saved_actions.h"
#include "presentation/widgets/saved/saved_counters.h"
#include "state/registry.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

namespace zelk {

namespace {

constexpr int gapAboveList = 20;

// Asks without building anything, unlike find(), which creates the controller on first use.
bool controllerExists() {
    return state::Registry::global().isBuilt<MyEquipmentsController>();
}

MyEquipmentsController *lookUpController() {
    return &state::Registry::global().find<MyEquipmentsController>();
}

} // namespace

// Initialisation follows the declaration order in the class: the flag must be taken before the
// lookup, which would otherwise make the controller exist and the flag always false. The three
// widgets need the controller, so they come after it.
SavedDevicesPage::SavedDevicesPage(QWidget *parent)
    : QWidget(parent), m_firstShowUnseen(!controllerExists()), m_controller(lookUpController()),
      m_counters(new SavedCounters(m_controller)), m_actions(new SavedActions(m_controller)),
      m_groupList(new GroupCardList(m_controller)) {
    setObjectName(QStringLiteral("savedDevicesPage"));
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(m_counters);
    header->addStretch(1);
    header->addWidget(m_actions);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gapAboveList);
    layout->addLayout(header);
    layout->addWidget(m_groupList, 1);
}

MyEquipmentsController *SavedDevicesPage::controller() const {
    return m_controller;
}

// A page taken away without being hidden first stops what its showing started.
SavedDevicesPage::~SavedDevicesPage() {
    // Once this destructor has run, a hide no longer reaches the override below, so monitoring is
    // stopped here. The pointer is tested because the controller may have been destroyed before
    // the page.
    if (isVisible() && m_controller)
        m_controller->setMonitoring(false);
}

// Only the application shows and hides the page; a minimised window changes nothing.
void SavedDevicesPage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    // The flag is used up by the first real showing. If the controller existed before the page, it
    // is false from the start and the first showing already monitors.
    if (m_firstShowUnseen) {
        m_firstShowUnseen = false;
        return;
    }
    m_controller->setMonitoring(true);
}

void SavedDevicesPage::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        m_controller->setMonitoring(false);
}

} // namespace zelk
