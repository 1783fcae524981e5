/*
 * Keeps two flags and, after each change, passes their OR to the attached equipment controller;
 * attaching applies flags set earlier, and the QPointer test skips a controller already destroyed.
 */
#include "core/controllers/monitoring_schedule.h"

#include "core/controllers/my_equipments_controller.h"

namespace zelk {

void MonitoringSchedule::attach(MyEquipmentsController &equipments) {
    m_equipments = &equipments;
    apply();
}

void MonitoringSchedule::setSavedTabShown(bool shown) {
    m_savedTabShown = shown;
    apply();
}

void MonitoringSchedule::setInBackground(bool inBackground) {
    m_inBackground = inBackground;
    apply();
}

void MonitoringSchedule::apply() {
    if (m_equipments)
        m_equipments->setMonitoring(wantsMonitoring());
}

} // namespace zelk
