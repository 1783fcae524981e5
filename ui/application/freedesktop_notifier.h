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
// and while there is none they are dropped. A notification that takes the place of the last one
// of its topic replaces it on the desktop (its id is the one the service gave for the last);
// while that id is not known yet, only the newest of the topic waits for it. Titles and
// messages are cut to a length a notification shows before they leave the program.
class FreedesktopNotifier final : public QObject, public Notifier {
    Q_OBJECT
public:
    static inline const QString applicationName = QStringLiteral("Zelk Device Discovery");
    // The desktop entry the notifications belong to (the icon the desktop shows with them).
    static inline const QString desktopEntry = QStringLiteral("example.zelk.devicediscovery");

    // On the session bus.
    explicit FreedesktopNotifier(QObject *parent = nullptr);
    explicit FreedesktopNotifier(QDBusConnection bus, QObject *parent = nullptr);

    // The longest title and message sent, in UTF-16 units.
    static constexpr qsizetype longestTitle = 120;
    static constexpr qsizetype longestMessage = 1000;

    void show(QString title, QString message, bool isError) override;
    void showInPlace(const QString &topic, QString title, QString message, bool isError) override;

Q_SIGNALS:
    // The service answered whether it is there (and what it reads), or that it is not: the
    // notifications that waited for the answer are sent or dropped.
    void serviceAnswered(bool found);

private:
    struct Notification {
        QString title;
        QString message;
        QString topic;
    };

    QDBusConnection &bus();
    void askForCapabilities();
    void send(const Notification &notification);
    void sendInPlace(const Notification &notification);
    QDBusMessage notifyCall(const Notification &notification, uint replacesId) const;

    std::optional<QDBusConnection> m_bus;
    // Unknown until the service answered; notifications wait for the answer.
    std::optional<bool> m_readsMarkup;
    bool m_asked = false;
    QList<Notification> m_waiting;
    // The topic of the last notification shown in place, the id the service gave it (0 until
    // known), whether that id is awaited, and the newest of the topic waiting for it.
    QString m_topic;
    uint m_topicId = 0;
    bool m_topicIdAwaited = false;
    std::optional<Notification> m_heldForTopic;
};

} // namespace zelk
