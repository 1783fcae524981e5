#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The texts a saved device's row shows about its connection checks.
namespace zelk::check_status_text {

// "3 ms"; "<1 ms" below half a millisecond.
QString connectTime(double milliseconds);

// The last connect times, newest first: "Tempo de conexão (últimas 3): 3 ms, 4 ms, 2 ms".
// Empty when there is none.
QString connectTimesTooltip(const QList<double> &oldestFirst);

// "online" after a check that connected; "offline desde 14:32" after one that failed, with
// the time the device last answered (and the day when that was not today), "offline" when it
// never answered since the program started; empty before the first check ends.
QString reachability(std::optional<bool> lastCheckAnswered,
                     const std::optional<QDateTime> &lastAnswer, const QDateTime &now);

} // namespace zelk::check_status_text
