#pragma once

#include "core/history/history_records.h"

#include <QString>

#include <chrono>

// The texts of the reachability history: durations, shares, times and the sentences a screen
// reader reads for the figures that are drawn.
namespace zelk::history_texts {

// "45 s", "20 min", "2 h 15 min", "3 d 4 h": the two largest units, rounded down; nothing is
// "0 min".
QString lengthText(std::chrono::milliseconds length);
// "98,5%": rounded down to a tenth, so a device offline for a moment never shows 100%.
QString percentText(double share);
// A connect time: "4 ms", "12,3 ms", "1.250 ms".
QString connectTimeText(double value);
// A local date and time: "12/05/2025 14:32:07".
QString dateTimeText(qint64 msSinceEpoch);
// A count with thousands separators: "8.640".
QString countText(qint64 value);

// The share online of the checked time, or "sem dados" when nothing was checked.
QString onlineShare(const history::Availability &availability);
// "<label>: 98,5% online, 20 min offline, 2 h sem verificação" or "<label>: sem dados".
QString availabilitySentence(const QString &label, const history::Availability &availability);

} // namespace zelk::history_texts
