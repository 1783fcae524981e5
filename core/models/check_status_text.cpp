/*
 * Builds the Portuguese texts for connection checks from plain values, with no state: the tooltip
 * formats each time through connectTime.
 */
#include "core/models/check_status_text.h"

#include <QStringList>

#include <cmath>

namespace zelk::check_status_text {

QString connectTime(double milliseconds) {
    // Tested before rounding: 0.4 would come out as "0 ms", while 0.5 goes on to llround, which
    // rounds halves away from zero, and gives "1 ms".
    if (milliseconds < 0.5)
        return QStringLiteral("<1 ms");
    return QString::number(std::llround(milliseconds)) + QStringLiteral(" ms");
}

QString connectTimesTooltip(const QList<double> &oldestFirst) {
    if (oldestFirst.isEmpty())
        return {};
    QStringList texts;
    // Walked from the back to put the newest first: 2, 4, 3 becomes "3 ms, 4 ms, 2 ms".
    for (auto it = oldestFirst.crbegin(); it != oldestFirst.crend(); ++it)
        texts << connectTime(*it);
    const QString heading =
        texts.size() == 1 ? QStringLiteral("Tempo de conexão: ")
                          : QStringLiteral("Tempo de conexão (últimas %1): ").arg(texts.size());
    return heading + texts.join(QStringLiteral(", "));
}

QString reachability(std::optional<bool> lastCheckAnswered,
                     const std::optional<QDateTime> &lastAnswer, const QDateTime &now) {
    if (!lastCheckAnswered)
        return {};
    if (*lastCheckAnswered)
        return QStringLiteral("online");
    if (!lastAnswer)
        return QStringLiteral("offline");
    // Both days are compared in local time, so the date appears once the local midnight has
    // passed.
    const QDateTime local = lastAnswer->toLocalTime();
    const QString format = local.date() == now.toLocalTime().date() ? QStringLiteral("HH:mm")
                                                                    : QStringLiteral("dd/MM HH:mm");
    return QStringLiteral("offline desde ") + local.toString(format);
}

} // namespace zelk::check_status_text
