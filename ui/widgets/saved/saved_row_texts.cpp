/*
 * Turns the model's roles for a device into the Portuguese texts of its row. Painting, tooltips
 * and spoken names draw on the same functions, so they agree. An invalid QVariant stands for "not
 * known", and the function then leaves the text or that part of it out.
 */
#include "ui/widgets/saved/saved_row_texts.h"

#include "core/models/check_status_text.h"
#include "core/models/saved_equipment_list_model.h"

#include <QDateTime>
#include <QStringList>

namespace zelk {

namespace {

using Role = SavedEquipmentListModel::Role;

// Three cases: no value gives no text, while false is a real answer and says that the search
// missed the device.
QString seenText(const QVariant &seen) {
    if (!seen.isValid())
        return {};
    return seen.toBool() ? QStringLiteral("visto na busca") : QStringLiteral("não visto na busca");
}

} // namespace

QString saved_row_texts::addressLine(const QString &ip, const QString &port) {
    return ip + QStringLiteral(" · Porta ") + port;
}

QString saved_row_texts::stateWord(bool online) {
    return online ? QStringLiteral("Online") : QStringLiteral("Offline");
}

QString saved_row_texts::deviceCount(int count) {
    return QString::number(count) + QStringLiteral(" dispositivo(s)");
}

QString saved_row_texts::checkText(const QModelIndex &device) {
    if (!device.data(Role::CheckedRole).toBool())
        return {};
    const bool answered = device.data(Role::OnlineRole).toBool();
    const QVariant lastAnswer = device.data(Role::LastAnswerRole);
    // Reading the local clock costs a time-zone lookup: done only where the text needs the date.
    const bool offlineSince = !answered && lastAnswer.isValid();
    // The current time is passed only for an offline device with a known last answer; otherwise an
    // invalid QDateTime takes its place.
    return check_status_text::reachability(
        answered, lastAnswer.isValid() ? std::optional(lastAnswer.toDateTime()) : std::nullopt,
        offlineSince ? QDateTime::currentDateTime() : QDateTime());
}

QString saved_row_texts::detailsText(const QModelIndex &device) {
    // Joining a list puts the separator only between parts that exist, so a single part has none.
    QStringList details;
    if (const QVariant time = device.data(Role::ConnectTimeRole); time.isValid())
        details << check_status_text::connectTime(time.toDouble());
    if (const QString seen = seenText(device.data(Role::SeenBySearchRole)); !seen.isEmpty())
        details << seen;
    return details.join(QStringLiteral(" · "));
}

QString saved_row_texts::connectTimesTip(const QModelIndex &device) {
    QList<double> times;
    for (const QVariant &time : device.data(Role::ConnectTimesRole).toList())
        times.append(time.toDouble());
    return check_status_text::connectTimesTooltip(times);
}

QString saved_row_texts::newAddressText(const QModelIndex &device) {
    const QVariant newIp = device.data(Role::NewIpRole);
    if (!newIp.isValid())
        return {};
    QString text = QStringLiteral("Novo IP: ") + newIp.toString();
    const QString port = device.data(Role::NewPortRole).toString();
    // Only the saved port is trimmed, so " 8080 " and "8080" count as equal and the port is left
    // out.
    if (port != device.data(Role::PortRole).toString().trimmed())
        text += QStringLiteral(" · Porta ") + port;
    return text;
}

QString saved_row_texts::spokenName(const QModelIndex &device) {
    QString spoken =
        device.data(Role::NameRole).toString() + QStringLiteral(", ") +
        addressLine(device.data(Role::IpRole).toString(), device.data(Role::PortRole).toString()) +
        QStringLiteral(", ") + stateWord(device.data(Role::OnlineRole).toBool());
    // Adds what the checks found, without empty parts. An exact "online" is dropped because
    // stateWord has just said it; a text such as "offline desde 14:32" stays, since it adds the
    // time.
    for (const QString &part : {checkText(device), detailsText(device)})
        if (!part.isEmpty() && part != QStringLiteral("online"))
            spoken += QStringLiteral(", ") + part;
    return spoken;
}

} // namespace zelk
