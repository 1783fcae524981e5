/*
 * Holds the background monitoring choice and its availability as two flags, and writes both
 * through change(), which sends the signals. Switching the choice on leads, through the class's
 * own enabledChanged, to a fresh availability check. The choice comes from the preferences at
 * construction and is stored again by setEnabled().
 */
#include "core/controllers/background_monitoring_controller.h"

#include "platform/preferences_store.h"

namespace zelk {

BackgroundMonitoringController::BackgroundMonitoringController(
    platform::PreferencesStore &preferences, QObject *parent)
    : QObject(parent), m_preferences(preferences) {
    // Has to come before the load, which runs at once up to its first wait and may already switch
    // the choice on.
    connect(this, &BackgroundMonitoringController::enabledChanged, this,
            &BackgroundMonitoringController::checkAvailabilityWhenEnabled);
    loadStoredChoice();
}

void BackgroundMonitoringController::change(bool &flag, bool value,
                                            void (BackgroundMonitoringController::*signal)(bool)) {
    if (flag == value)
        return;
    // Taken before the write, because a flag can change without altering the effect, and then
    // inEffectChanged is not sent from here.
    const bool wasInEffect = isInEffect();
    flag = value;
    Q_EMIT(this->*signal)(value);
    if (isInEffect() != wasInEffect)
        Q_EMIT inEffectChanged(isInEffect());
}

void BackgroundMonitoringController::setAvailabilityQuestion(std::function<bool()> question) {
    m_availabilityQuestion = std::move(question);
    // The choice may have been switched on before there was a question to ask, so the check is
    // made up for here.
    checkAvailabilityWhenEnabled(m_enabled);
}

void BackgroundMonitoringController::checkAvailability() {
    // Without a question the answer is false, and the feature counts as unavailable.
    const bool available = m_availabilityQuestion && m_availabilityQuestion();
    change(m_available, available, &BackgroundMonitoringController::availableChanged);
}

void BackgroundMonitoringController::checkAvailabilityWhenEnabled(bool enabled) {
    if (enabled)
        checkAvailability();
}

QCoro::Task<> BackgroundMonitoringController::loadStoredChoice() {
    try {
        const std::optional<bool> stored = co_await m_preferences.getBool(preferenceKey);
        // setEnabled() may have run while the read was waiting, and its value then wins over the
        // stored one.
        if (!m_chosen)
            change(m_enabled, stored.value_or(false),
                   &BackgroundMonitoringController::enabledChanged);
    } catch (const std::exception &) {
        // Another type under the key, or no store: the choice stays off.
    }
}

QCoro::Task<> BackgroundMonitoringController::setEnabled(bool enabled) {
    // Marked before the store is touched, so a read still under way cannot undo the new choice,
    // which holds even if storing it fails.
    m_chosen = true;
    change(m_enabled, enabled, &BackgroundMonitoringController::enabledChanged);
    try {
        co_await m_preferences.setBool(preferenceKey, enabled);
    } catch (const std::exception &) {
        // Not reported, as a theme choice that could not be stored.
    }
}

} // namespace zelk
