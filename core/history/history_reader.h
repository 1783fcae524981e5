#pragma once

#include "core/history/history_records.h"

#include <QHash>
#include <QSqlDatabase>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

class QIODevice;

namespace zelk::history {

// Reads the reachability history of a database connection, in the thread that made the
// connection. Every read is a few index look-ups per device: the state changes are keyed by
// (device, time), the connect-time summaries by (device, resolution, chunk of time), so a
// year of one device is a few hundred rows whichever size the file has.
//
// Only what this program writes is read: a change of a state it does not know is skipped, and
// a text is read up to HistoryDatabase::longestText characters.
//
// The HistoryStore reads through one of these on its own thread (see its asynchronous reads);
// the command-line tool, tests and benchmarks make their own on a read-only connection.
class HistoryReader {
public:
    // The longest time between two checks of a device that still counts as checked the whole
    // while; longer gaps are not checked time. About two and a half check periods.
    static constexpr std::chrono::milliseconds defaultGapLimit{25'000};

    explicit HistoryReader(QSqlDatabase database,
                           std::chrono::milliseconds gapLimit = defaultGapLimit);
    ~HistoryReader();
    HistoryReader(HistoryReader &&) noexcept;
    // A reader of a file that cannot be read: it reads nothing, and says why.
    static HistoryReader unreadable(const QString &reason);
    const std::optional<QString> &unreadableReason() const { return m_unreadable; }

    // Equipment ids that have a history, in no particular order.
    QStringList equipmentIds() const;
    bool isKnown(const QString &equipmentId) const;

    // The device's states over [fromMs, toMs), clipped to it, oldest first. Time before the
    // device's first result, and after its last check when checking stopped, is not checked.
    QList<TimelineSpan> timeline(const QString &equipmentId, qint64 fromMs, qint64 toMs) const;
    Availability availability(const QString &equipmentId, qint64 fromMs, qint64 toMs) const;
    // The availability and the outages over the span, read together.
    SpanSummary summary(const QString &equipmentId, qint64 fromMs, qint64 toMs) const;
    // Outages that overlap [fromMs, toMs), oldest first, with their full start and end (not
    // clipped to the span).
    QList<Outage> outages(const QString &equipmentId, qint64 fromMs, qint64 toMs) const;
    // Connect times over the span, at the finest resolution kept for its start that gives at
    // most maxBuckets buckets (5 minutes for a week, hourly for 90 days, daily for a year).
    QList<ResponseBucket> responseTimes(const QString &equipmentId, qint64 fromMs, qint64 toMs,
                                        int maxBuckets = 800) const;
    // Availability for 24 h, 7, 30 and 365 days before nowMs, the year's outages and the
    // connect times over the chart span.
    DeviceReport report(const QString &equipmentId, qint64 nowMs,
                        std::chrono::milliseconds chartSpan = std::chrono::hours(24)) const;
    // The span [endMs - slotCount * slotLength, endMs) as slots, for each device asked for
    // (devices without history get slots not checked).
    QHash<QString, QList<SlotState>> strips(const QStringList &equipmentIds, qint64 endMs,
                                            int slotCount,
                                            std::chrono::milliseconds slotLength) const;
    // The device's history as CSV (UTF-8, header line, comma separated): its state changes
    // ("estado") and its connect-time summaries ("tempo_de_conexao"), oldest first.
    void writeCsv(const QString &equipmentId, QIODevice &out) const;

    // The moment the device was last known to be checked; none for an unknown device.
    std::optional<qint64> lastCheckedMs(const QString &equipmentId) const;

private:
    struct DeviceRow {
        qint64 key = 0;
        qint64 lastCheckedMs = 0;
    };
    struct Change;
    struct ChangesAround;
    // The statements every device's read runs, prepared once.
    struct Statements;

    std::optional<qint64> keyOf(const QString &equipmentId) const;
    std::optional<DeviceRow> deviceRow(const QString &equipmentId) const;
    ChangesAround changesAround(qint64 key, qint64 fromMs, qint64 toMs) const;
    QList<TimelineSpan> timelineOf(const DeviceRow &device, const ChangesAround &around,
                                   qint64 fromMs, qint64 toMs) const;
    QList<Outage> outagesOf(const DeviceRow &device, const ChangesAround &around, qint64 fromMs,
                            qint64 toMs) const;
    Statements &statements() const;

    QSqlDatabase m_database;
    const std::chrono::milliseconds m_gapLimit;
    std::optional<QString> m_unreadable;
    mutable std::unique_ptr<Statements> m_statements;
};

} // namespace zelk::history
