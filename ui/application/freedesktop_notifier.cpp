#include "ui/application/freedesktop_notifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace zelk {

namespace {

const QString notificationsService = QStringLiteral("org.freedesktop.Notifications");
const QString notificationsPath = QStringLiteral("/org/freedesktop/Notifications");
// The urgency levels org.freedesktop.Notifications takes: low, normal, critical.
constexpr uchar normalUrgency = 1;
// The server's own display time.
constexpr int serverDefaultTimeout = -1;

QDBusMessage notificationsCall(const QString &method) {
    return QDBusMessage::createMethodCall(notificationsService, notificationsPath,
                                          notificationsService, method);
}

// The body markup of org.freedesktop.Notifications treats only these three characters as special.
QString escapedForMarkup(QString text) {
    return text.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"));
}

// Never between the two halves of a character beyond the basic plane.
QString cut(QString text, qsizetype longest) {
    if (text.size() <= longest)
        return text;
    qsizetype end = longest - 1;
    if (text.at(end - 1).isHighSurrogate())
        --end;
    text.truncate(end);
    return text + QChar(0x2026);
}

} // namespace

FreedesktopNotifier::FreedesktopNotifier(QObject *parent) : QObject(parent) {}

FreedesktopNotifier::FreedesktopNotifier(QDBusConnection bus, QObject *parent)
    : QObject(parent), m_bus(std::move(bus)) {}

QDBusConnection &FreedesktopNotifier::bus() {
    if (!m_bus)
        m_bus = QDBusConnection::sessionBus();
    return *m_bus;
}

// isError makes no difference on the desktop: the title tells what happened, and a device
// going offline is no reason to keep the notification on the screen until it is dismissed.
void FreedesktopNotifier::show(QString title, QString message, bool isError) {
    showInPlace(QString(), std::move(title), std::move(message), isError);
}

void FreedesktopNotifier::showInPlace(const QString &topic, QString title, QString message, bool) {
    if (!bus().isConnected())
        return;
    const Notification notification{cut(std::move(title), longestTitle),
                                    cut(std::move(message), longestMessage), topic};
    if (m_readsMarkup) {
        send(notification);
        return;
    }
    m_waiting.append(notification);
    askForCapabilities();
}

void FreedesktopNotifier::askForCapabilities() {
    if (m_asked)
        return;
    m_asked = true;
    auto *watcher = new QDBusPendingCallWatcher(
        bus().asyncCall(notificationsCall(QStringLiteral("GetCapabilities"))), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher *answer) {
                answer->deleteLater();
                const QDBusPendingReply<QStringList> capabilities = *answer;
                const QList<Notification> waiting = std::exchange(m_waiting, {});
                if (capabilities.isError()) {
                    // No service (yet): the waiting notifications would show nowhere; the next
                    // one asks again.
                    m_asked = false;
                    Q_EMIT serviceAnswered(false);
                    return;
                }
                m_readsMarkup = capabilities.value().contains(QStringLiteral("body-markup"));
                for (const Notification &notification : waiting)
                    send(notification);
                Q_EMIT serviceAnswered(true);
            });
}

// Sent without waiting for the answer, which is dropped (an error answer too), unless the
// notification has a topic.
void FreedesktopNotifier::send(const Notification &notification) {
    if (!notification.topic.isEmpty()) {
        sendInPlace(notification);
        return;
    }
    bus().send(notifyCall(notification, 0));
}

// The service's answer gives the id that the next notification of the topic replaces; one that
// comes before it waits (the newest only). Without an id (an error answer), the next one of the
// topic is shown anew.
void FreedesktopNotifier::sendInPlace(const Notification &notification) {
    if (notification.topic != m_topic) {
        m_topic = notification.topic;
        m_topicId = 0;
        m_topicIdAwaited = false;
        m_heldForTopic.reset();
    } else if (m_topicIdAwaited) {
        m_heldForTopic = notification;
        return;
    }
    m_topicIdAwaited = true;
    auto *watcher =
        new QDBusPendingCallWatcher(bus().asyncCall(notifyCall(notification, m_topicId)), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, topic = notification.topic](QDBusPendingCallWatcher *answer) {
                answer->deleteLater();
                if (topic != m_topic)
                    return;
                const QDBusPendingReply<uint> id = *answer;
                m_topicId = id.isError() ? 0 : id.value();
                m_topicIdAwaited = false;
                if (m_heldForTopic)
                    sendInPlace(*std::exchange(m_heldForTopic, std::nullopt));
            });
}

QDBusMessage FreedesktopNotifier::notifyCall(const Notification &notification,
                                             uint replacesId) const {
    QDBusMessage notify = notificationsCall(QStringLiteral("Notify"));
    const QVariantMap hints{
        {QStringLiteral("desktop-entry"), desktopEntry},
        {QStringLiteral("urgency"), QVariant::fromValue(normalUrgency)},
    };
    const QString message =
        *m_readsMarkup ? escapedForMarkup(notification.message) : notification.message;
    notify << applicationName << replacesId << QString() << notification.title << message
           << QStringList() << hints << serverDefaultTimeout;
    return notify;
}

} // namespace zelk
