#pragma once

#include "core/notifications/notifier.h"

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace zelk {

// Desktop notifications through the org.freedesktop.Notifications service of the session bus
// (or of the bus given). Nothing waits for the service: the calls are sent and their answers
// taken when they come, so a desktop without the service, or without a session bus, shows
// nothing and holds nothing up. The bus is reached at the first notification, which first asks
// the service whether it reads markup in the message (names typed by the user are then escaped,
// so that they show as the plain text they are); until the service answers, notifications wait,
// and while there is none they are dropped.
class FreedesktopNotifier final : public QObject, public Notifier {
    Q_OBJECT
public:
    static inline const QString applicationName = QStringLiteral("Zelk Device Discovery");
    // The desktop entry the notifications belong to (the icon the desktop shows with them).
    static inline const QString desktopEntry = QStringLiteral("example.zelk.devicediscovery");

    // On the session bus.
    explicit FreedesktopNotifier(QObject *parent = nullptr);
    explicit FreedesktopNotifier(QDBusConnection bus, QObject *parent = nullptr);

    void show(QString title, QString message, bool isError) override;

private:
    struct Notification {
        QString title;
        QString message;
    };

    QDBusConnection &bus();
    void askForCapabilities();
    void send(const Notification &notification);

    std::optional<QDBusConnection> m_bus;
    // Unknown until the service answered; notifications wait for the answer.
    std::optional<bool> m_readsMarkup;
    bool m_asked = false;
    QList<Notification> m_waiting;
};

} // namespace zelk
