#pragma once

#include <QCoroTask>
#include <QObject>

namespace zelk::platform {
class PreferencesStore;
}

namespace zelk {

// The user's choice to keep checking the saved devices while the window is minimised or closed
// to the system tray, kept under "monitor_in_background" (off until chosen). The choice is in
// effect only where the desktop can take the program into its tray: the screen tells the
// controller whether it can.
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

    void setAvailable(bool available);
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

    platform::PreferencesStore &m_preferences;
    bool m_enabled = false;
    bool m_available = false;
    // Set once the user chose: a stored choice read later does not undo it.
    bool m_chosen = false;
};

} // namespace zelk
