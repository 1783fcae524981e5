#pragma once

#include <QCoroTask>
#include <QObject>

#include <functional>

namespace zelk::platform {
class PreferencesStore;
}

namespace zelk {

// The user's choice to keep checking the saved devices while the window is minimised or closed
// to the system tray, kept under "monitor_in_background" (off until chosen). The choice is in
// effect only where the desktop can take the program into its tray: the screen gives the
// controller the question to ask, which is asked only when the answer matters (the choice is on,
// or the settings are about to be shown), as asking can cost a round trip to the desktop.
class BackgroundMonitoringController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ isEnabled NOTIFY enabledChanged)
    Q_PROPERTY(bool available READ isAvailable NOTIFY availableChanged)
    Q_PROPERTY(bool inEffect READ isInEffect NOTIFY inEffectChanged)
public:
    static inline const QString preferenceKey = QStringLiteral("monitor_in_background");

    // Starts reading the stored choice at once; until it is read, the choice is off.
    explicit BackgroundMonitoringController(platform::PreferencesStore &preferences,
                                            QObject *parent = nullptr);

    bool isEnabled() const { return m_enabled; }
    bool isAvailable() const { return m_available; }
    bool isInEffect() const { return m_enabled && m_available; }

    void setAvailabilityQuestion(std::function<bool()> question);
    // Asks the question again (there is no tray without one) and takes the answer.
    void checkAvailability();
    // Takes the choice at once and stores it; a failing write is not reported (the old choice
    // comes back at the next start).
    QCoro::Task<> setEnabled(bool enabled);

Q_SIGNALS:
    void enabledChanged(bool enabled);
    void availableChanged(bool available);
    void inEffectChanged(bool inEffect);

private:
    QCoro::Task<> loadStoredChoice();
    void change(bool &flag, bool value, void (BackgroundMonitoringController::*signal)(bool));
    void checkAvailabilityWhenEnabled(bool enabled);

    platform::PreferencesStore &m_preferences;
    std::function<bool()> m_availabilityQuestion;
    bool m_enabled = false;
    bool m_available = false;
    // Set once the user chose: a stored choice read later does not undo it.
    bool m_chosen = false;
};

} // namespace zelk
