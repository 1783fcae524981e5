#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <chrono>
#include <optional>

// What the reachability history gives back. Times are milliseconds since the Unix epoch (UTC);
// QDateTime::fromMSecsSinceEpoch turns them into local date-times for display.
namespace zelk::history {

// What was known of a device from one moment until the next change.
enum class CheckState : quint8 {
    NotChecked = 0, // no checks ran (monitoring off, program closed, gap between results)
    Offline = 1,
    Online = 2,
};

// One stretch of a device's timeline, clipped to the span that was asked for.
struct TimelineSpan {
    CheckState state = CheckState::NotChecked;
    qint64 startMs = 0;
    qint64 endMs = 0;
    // The address checked when the state began; empty while not checked.
    QString address;
};

// How a span of time divides up. Time not checked is counted apart, never as online.
struct Availability {
    std::chrono::milliseconds online{0};
    std::chrono::milliseconds offline{0};
    std::chrono::milliseconds notChecked{0};

    std::chrono::milliseconds checked() const { return online + offline; }
    // The share of the checked time the device was online, 0..1; none when nothing was checked.
    std::optional<double> onlineShare() const {
        if (checked().count() <= 0)
            return std::nullopt;
        return double(online.count()) / double(checked().count());
    }
};

// A stretch offline, from the result that found the device offline to the one that found it
// back. An outage whose end is not known (still offline, or checking stopped while it lasted)
// ends at the last moment the device was checked, with `ongoing` or `endedUnchecked` set.
struct Outage {
    qint64 startMs = 0;
    qint64 endMs = 0;
    QString address;
    // Still offline at the last check, and checks are still running.
    bool ongoing = false;
    // Checking stopped while the device was offline: the end is the last check seen.
    bool endedUnchecked = false;

    std::chrono::milliseconds length() const { return std::chrono::milliseconds(endMs - startMs); }
};

// What a span of one device's timeline comes to.
struct SpanSummary {
    Availability availability;
    QList<Outage> outages;
};

// Connect times of the checks that connected in one stretch of time, in milliseconds.
struct ResponseBucket {
    qint64 startMs = 0;
    std::chrono::milliseconds length{0};
    int count = 0;
    double minimum = 0;
    double mean = 0;
    double maximum = 0;
};

// What one slot of a device's recent strip shows.
enum class SlotState : quint8 {
    NotChecked = 0,
    Offline = 1,
    Online = 2,
    Mixed = 3, // more than one of the above within the slot
};

// Everything the history dialog shows of one device, read in one go off the window's thread.
struct DeviceReport {
    QString equipmentId;
    // The moment the report ends at; the spans below end here.
    qint64 nowMs = 0;
    Availability lastDay;
    Availability lastWeek;
    Availability lastMonth; // 30 days
    Availability lastYear;  // 365 days
    // Outages of the last 365 days, newest first.
    QList<Outage> outages;
    // Connect times over the span that was asked for, oldest first, only buckets with checks.
    QList<ResponseBucket> responseTimes;
    // Whether the device has any history at all.
    bool known = false;
    // Why the history file could not be read at all, when it could not.
    std::optional<QString> unreadable;
};

} // namespace zelk::history

Q_DECLARE_METATYPE(zelk::history::DeviceReport)
