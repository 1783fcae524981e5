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
void FreedesktopNotifier::show(QString title, QString message, bool) {
    if (!bus().isConnected())
        return;
    const Notification notification{std::move(title), std::move(message)};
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
                    return;
                }
                m_readsMarkup = capabilities.value().contains(QStringLiteral("body-markup"));
                for (const Notification &notification : waiting)
                    send(notification);
            });
}

// Sent without waiting for the answer, which is dropped (an error answer too).
void FreedesktopNotifier::send(const Notification &notification) {
    QDBusMessage notify = notificationsCall(QStringLiteral("Notify"));
    const QVariantMap hints{
        {QStringLiteral("desktop-entry"), desktopEntry},
        {QStringLiteral("urgency"), QVariant::fromValue(normalUrgency)},
    };
    const QString message =
        *m_readsMarkup ? escapedForMarkup(notification.message) : notification.message;
    notify << applicationName << uint(0) << QString() << notification.title << message
           << QStringList() << hints << serverDefaultTimeout;
    bus().send(notify);
}

} // namespace zelk
