/*
 * Answers questions about a device's past from an open history connection: timelines,
 * availability, outages, connect times, slot strips and a CSV export. A device id is first
 * resolved to its row; changesAround then fetches the state changes that matter for a span, and
 * timelineOf and outagesOf derive their results from that list without further queries. Connect
 * times take a separate path, decoded from stored chunks at a chosen resolution. Spans are
 * half-open, [fromMs, toMs), throughout. A query that fails gives the same result as one without
 * rows.
 */
#include "core/history/history_reader.h"

#include "core/discovery/spreadsheet_cell.h"
#include "core/history/connect_time_chunk.h"
#include "core/history/history_database.h"

#include <QDateTime>
#include <QIODevice>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <bit>
#include <limits>

namespace zelk::history {

namespace {

using std::chrono::milliseconds;

// 64-bit because it is multiplied further: 365 days are 31,536,000,000 ms, more than a 32-bit
// integer holds.
constexpr qint64 dayMs = qint64(24) * 3600 * 1000;

// Until when the last state of an open timeline counts: the last check, or the end of the
// span when that is not more than the gap limit after it (the next check is simply not due
// yet).
qint64 openEnd(qint64 lastChecked, qint64 toMs, milliseconds gapLimit) {
    // With a gap limit of 60,000 and a last check at 100,000, a span ending at 150,000 stays open
    // to its end, while one ending at 200,000 closes at 100,000. A last check after toMs gives a
    // negative difference and so also yields toMs.
    return toMs - lastChecked <= gapLimit.count() ? toMs : lastChecked;
}

void appendSpan(QList<TimelineSpan> &spans, CheckState state, qint64 startMs, qint64 endMs,
                const QString &address) {
    // Callers rely on empty spans being dropped: a change clamped to the edge of the range closes
    // the previous state with zero length.
    if (endMs <= startMs)
        return;
    // Touching spans with the same state and address become one, so a repeated change row does not
    // split the timeline.
    if (!spans.isEmpty() && spans.last().state == state && spans.last().endMs == startMs &&
        spans.last().address == address) {
        spans.last().endMs = endMs;
        return;
    }
    spans.append({state, startMs, endMs, address});
}

// The time of each state in the spans from fromMs on.
Availability availabilityFrom(const QList<TimelineSpan> &spans, qint64 fromMs) {
    Availability availability;
    for (const TimelineSpan &span : spans) {
        // Just the start is cut, so the spans passed in must already end where the wanted period
        // ends.
        const qint64 start = std::max(span.startMs, fromMs);
        if (span.endMs <= start)
            continue;
        const milliseconds length(span.endMs - start);
        switch (span.state) {
        case CheckState::Online:
            availability.online += length;
            break;
        case CheckState::Offline:
            availability.offline += length;
            break;
        case CheckState::NotChecked:
            availability.notChecked += length;
            break;
        }
    }
    return availability;
}

QString isoText(qint64 ms) {
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms);
    // A plain local time prints without its offset in ISO format; converting to a fixed offset
    // makes the text name one moment, also around a clock change.
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

QString stateText(CheckState state) {
    switch (state) {
    case CheckState::Online:
        return QStringLiteral("online");
    case CheckState::Offline:
        return QStringLiteral("offline");
    case CheckState::NotChecked:
        break;
    }
    return QStringLiteral("nao_verificado");
}

// Only the states this program writes, and texts cut to a bound: a file from elsewhere
// cannot make a read index past a table or grow without bound.
const QString changeColumns = QStringLiteral("SELECT at, state, substr(address, 1, %1) FROM "
                                             "changes WHERE device = ? AND state BETWEEN 0 AND 2 ")
                                  .arg(HistoryDatabase::longestText);

} // namespace

struct HistoryReader::Change {
    qint64 atMs = 0;
    CheckState state = CheckState::NotChecked;
    QString address;
};

// The changes that tell a device's states over [fromMs, toMs): the last one at or before
// fromMs, those inside, and the first one at or after toMs (which ends the last state).
struct HistoryReader::ChangesAround {
    QList<Change> changes;
    bool endsAfterSpan = false;
};

// The queries that run once per device or span, prepared together and reused. Placeholders are
// positional, so the binding order in changesAround and deviceRow must follow the texts here.
struct HistoryReader::Statements {
    explicit Statements(const QSqlDatabase &database)
        : device(database), before(database), inside(database), after(database) {
        for (QSqlQuery *query : {&device, &before, &inside, &after})
            query->setForwardOnly(true);
        device.prepare(
            QStringLiteral("SELECT key, last_checked FROM devices WHERE equipment_id = ?"));
        before.prepare(changeColumns + QStringLiteral("AND at <= ? ORDER BY at DESC LIMIT 1"));
        inside.prepare(changeColumns + QStringLiteral("AND at > ? AND at < ? ORDER BY at"));
        // Takes toMs first and then fromMs, the reverse of the query for the changes inside. The
        // second bound keeps a row at fromMs from being fetched here as well as by the first query
        // if both limits are equal.
        after.prepare(changeColumns + QStringLiteral("AND at >= ? AND at > ? ORDER BY at LIMIT 1"));
    }

    QSqlQuery device;
    QSqlQuery before;
    QSqlQuery inside;
    QSqlQuery after;
};

HistoryReader::HistoryReader(QSqlDatabase database, milliseconds gapLimit)
    : m_database(std::move(database)), m_gapLimit(gapLimit) {}

// Statements is a complete type just in this file, so the members that may have to destroy it are
// defaulted here.
HistoryReader::~HistoryReader() = default;
HistoryReader::HistoryReader(HistoryReader &&) noexcept = default;

// The reader gets an invalid connection, so deviceRow finds it closed and devices come out as
// unknown; the reason reaches the user through report.
HistoryReader HistoryReader::unreadable(const QString &reason) {
    HistoryReader reader{QSqlDatabase()};
    reader.m_unreadable = reason;
    return reader;
}

// Prepared on first use, which comes after deviceRow has seen that the connection is open.
// changesAround needs a key from that row, so it cannot get here earlier.
HistoryReader::Statements &HistoryReader::statements() const {
    if (!m_statements)
        m_statements = std::make_unique<Statements>(m_database);
    return *m_statements;
}

// The three reads cover adjoining stretches of time, so appending them in this order gives a list
// sorted by time. Callers make sure that toMs is greater than fromMs.
HistoryReader::ChangesAround HistoryReader::changesAround(qint64 key, qint64 fromMs,
                                                          qint64 toMs) const {
    const auto changeOf = [](const QSqlQuery &query) {
        // The cast relies on changeColumns letting through just the states 0 to 2.
        return Change{query.value(0).toLongLong(), CheckState(query.value(1).toInt()),
                      query.value(2).toString()};
    };
    ChangesAround around;
    Statements &read = statements();
    read.before.addBindValue(key);
    read.before.addBindValue(fromMs);
    if (read.before.exec() && read.before.next())
        around.changes.append(changeOf(read.before));
    // Ends the read at once; a statement left in mid-result would keep SQLite's read transaction
    // open and could hold back a checkpoint of the log.
    read.before.finish();
    read.inside.addBindValue(key);
    read.inside.addBindValue(fromMs);
    read.inside.addBindValue(toMs);
    if (read.inside.exec())
        while (read.inside.next())
            around.changes.append(changeOf(read.inside));
    read.inside.finish();
    read.after.addBindValue(key);
    read.after.addBindValue(toMs);
    read.after.addBindValue(fromMs);
    if (read.after.exec() && read.after.next()) {
        around.changes.append(changeOf(read.after));
        // Tells timelineOf that the last state is known to reach toMs, so the time of the last
        // check need not be consulted.
        around.endsAfterSpan = true;
    }
    read.after.finish();
    return around;
}

QStringList HistoryReader::equipmentIds() const {
    QStringList ids;
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    if (query.exec(QStringLiteral("SELECT substr(equipment_id, 1, %1) FROM devices")
                       .arg(HistoryDatabase::longestText)))
        while (query.next())
            ids.append(query.value(0).toString());
    return ids;
}

bool HistoryReader::isKnown(const QString &equipmentId) const {
    return keyOf(equipmentId).has_value();
}

std::optional<qint64> HistoryReader::keyOf(const QString &equipmentId) const {
    const std::optional<DeviceRow> row = deviceRow(equipmentId);
    return row ? std::optional(row->key) : std::nullopt;
}

std::optional<qint64> HistoryReader::lastCheckedMs(const QString &equipmentId) const {
    const std::optional<DeviceRow> row = deviceRow(equipmentId);
    return row ? std::optional(row->lastCheckedMs) : std::nullopt;
}

std::optional<HistoryReader::DeviceRow> HistoryReader::deviceRow(const QString &equipmentId) const {
    // Comes before statements(), which would otherwise prepare its queries on a closed connection
    // and keep them.
    if (!m_database.isOpen())
        return std::nullopt;
    QSqlQuery &query = statements().device;
    query.addBindValue(equipmentId);
    std::optional<DeviceRow> row;
    if (query.exec() && query.next())
        row = DeviceRow{query.value(0).toLongLong(), query.value(1).toLongLong()};
    query.finish();
    return row;
}

// The spans returned cover the whole range in order and without holes; an unknown device gives one
// unchecked span, and an empty or reversed range gives none.
QList<TimelineSpan> HistoryReader::timeline(const QString &equipmentId, qint64 fromMs,
                                            qint64 toMs) const {
    if (toMs <= fromMs)
        return {};
    const std::optional<DeviceRow> device = deviceRow(equipmentId);
    if (!device) {
        QList<TimelineSpan> spans;
        appendSpan(spans, CheckState::NotChecked, fromMs, toMs, {});
        return spans;
    }
    return timelineOf(*device, changesAround(device->key, fromMs, toMs), fromMs, toMs);
}

// Walks the changes with a cursor, closing the previous state at each one. For [1000, 5000) with
// Online at 500, Offline at 3000, a last check at 4000 and a gap limit of 500: Online is clamped
// to 1000, giving Online 1000-3000; the open Offline state ends at 4000, and 4000-5000 is
// unchecked.
QList<TimelineSpan> HistoryReader::timelineOf(const DeviceRow &device, const ChangesAround &around,
                                              qint64 fromMs, qint64 toMs) const {
    QList<TimelineSpan> spans;
    qint64 cursor = fromMs;
    CheckState state = CheckState::NotChecked;
    QString address;
    for (const Change &change : around.changes) {
        // The row before the range moves to fromMs and the row after it to toMs, so neither
        // stretches a span past the limits.
        const qint64 at = std::clamp(change.atMs, fromMs, toMs);
        appendSpan(spans, state, cursor, at, address);
        cursor = std::max(cursor, at);
        state = change.state;
        address = change.address;
    }
    if (!around.endsAfterSpan && state != CheckState::NotChecked) {
        // The lower limit is the cursor: a last check older than the last change gives an empty
        // span instead of one that runs backwards.
        const qint64 end =
            std::clamp(openEnd(device.lastCheckedMs, toMs, m_gapLimit), cursor, toMs);
        appendSpan(spans, state, cursor, end, address);
        cursor = end;
        state = CheckState::NotChecked;
        address.clear();
    }
    // Fills what is left up to toMs; when a later change has already closed the last state there,
    // the length is zero and nothing is added.
    appendSpan(spans, state, cursor, toMs, address);
    return spans;
}

Availability HistoryReader::availability(const QString &equipmentId, qint64 fromMs,
                                         qint64 toMs) const {
    return availabilityFrom(timeline(equipmentId, fromMs, toMs), fromMs);
}

SpanSummary HistoryReader::summary(const QString &equipmentId, qint64 fromMs, qint64 toMs) const {
    SpanSummary summary;
    const std::optional<DeviceRow> device = deviceRow(equipmentId);
    if (toMs <= fromMs)
        return summary;
    if (!device) {
        // Matches the single unchecked span that timeline returns for an unknown device.
        summary.availability.notChecked = milliseconds(toMs - fromMs);
        return summary;
    }
    // Fetched once and used for both results, so availability and outages rest on the same rows.
    const ChangesAround around = changesAround(device->key, fromMs, toMs);
    summary.availability = availabilityFrom(timelineOf(*device, around, fromMs, toMs), fromMs);
    summary.outages = outagesOf(*device, around, fromMs, toMs);
    return summary;
}

QList<Outage> HistoryReader::outages(const QString &equipmentId, qint64 fromMs, qint64 toMs) const {
    const std::optional<DeviceRow> device = deviceRow(equipmentId);
    if (!device || toMs <= fromMs)
        return {};
    return outagesOf(*device, changesAround(device->key, fromMs, toMs), fromMs, toMs);
}

// Outages keep their real limits and are not cut to the range: one that began before fromMs shows
// its true start, and one ended by the change after toMs shows that later end. An Offline row
// followed by another Offline row gives two outages.
QList<Outage> HistoryReader::outagesOf(const DeviceRow &device, const ChangesAround &around,
                                       qint64 fromMs, qint64 toMs) const {
    QList<Outage> found;
    const QList<Change> &changes = around.changes;
    for (qsizetype i = 0; i < changes.size(); ++i) {
        const Change &change = changes.at(i);
        // A change at or after toMs is in the list to end the outage before it, not to start one.
        if (change.state != CheckState::Offline || change.atMs >= toMs)
            continue;
        Outage outage{change.atMs, 0, change.address};
        if (i + 1 < changes.size()) {
            outage.endMs = changes.at(i + 1).atMs;
            outage.endedUnchecked = changes.at(i + 1).state == CheckState::NotChecked;
        } else {
            // With toMs at 5000 and a gap limit of 500, a last check at 4800 gives an end of 5000
            // and an ongoing outage; a last check at 4000 gives an end of 4000, marked as ended
            // unchecked because no result closed it.
            outage.endMs = std::max(change.atMs, openEnd(device.lastCheckedMs, toMs, m_gapLimit));
            outage.ongoing = outage.endMs == toMs;
            outage.endedUnchecked = !outage.ongoing;
        }
        // Drops an outage from before the range when checking had stopped by fromMs; one with a
        // following change ends after fromMs in any case.
        if (outage.endMs > fromMs || outage.ongoing)
            found.append(outage);
    }
    return found;
}

QList<ResponseBucket> HistoryReader::responseTimes(const QString &equipmentId, qint64 fromMs,
                                                   qint64 toMs, int maxBuckets) const {
    QList<ResponseBucket> buckets;
    const std::optional<qint64> key = keyOf(equipmentId);
    if (!key || toMs <= fromMs)
        return buckets;
    const auto &resolutions = ConnectTimeChunk::resolutions();
    // The last resolution is the fallback when none fits. Otherwise the first one in the list wins
    // whose keeping time covers the span's length and whose bucket count stays within maxBuckets:
    // a day in five-minute buckets is 288, which passes a limit of 300 but not one of 200.
    const ConnectTimeChunk::Resolution *chosen = &resolutions.back();
    for (const ConnectTimeChunk::Resolution &resolution : resolutions) {
        const qint64 span = toMs - fromMs;
        if (span <= resolution.kept.count() &&
            span / resolution.bucketLength.count() <= maxBuckets) {
            chosen = &resolution;
            break;
        }
    }
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT chunk, substr(buckets, 1, ?) FROM connect_times WHERE "
                                 "device = ? AND resolution = ? AND chunk BETWEEN ? AND ? ORDER BY "
                                 "chunk"));
    // substr counts bytes on a blob, so at most one full chunk is read from a row, however large
    // the stored value is.
    query.addBindValue(chosen->bucketsPerChunk * ConnectTimeChunk::bucketBytes);
    query.addBindValue(*key);
    query.addBindValue(chosen->id);
    query.addBindValue(chosen->chunkOf(fromMs));
    // toMs is exclusive; without the -1, a range ending exactly on a chunk boundary would also
    // read the next chunk.
    query.addBindValue(chosen->chunkOf(toMs - 1));
    if (query.exec())
        while (query.next())
            ConnectTimeChunk(*chosen, query.value(0).toLongLong(), query.value(1).toByteArray())
                .appendBuckets(fromMs, toMs, buckets);
    return buckets;
}

DeviceReport HistoryReader::report(const QString &equipmentId, qint64 nowMs,
                                   milliseconds chartSpan) const {
    DeviceReport report;
    report.equipmentId = equipmentId;
    report.nowMs = nowMs;
    report.unreadable = m_unreadable;
    report.known = isKnown(equipmentId);
    if (!report.known)
        return report;
    // One read of the year's timeline serves all four spans.
    const qint64 yearStart = nowMs - 365 * dayMs;
    const QList<TimelineSpan> year = timeline(equipmentId, yearStart, nowMs);
    report.lastDay = availabilityFrom(year, nowMs - dayMs);
    report.lastWeek = availabilityFrom(year, nowMs - 7 * dayMs);
    report.lastMonth = availabilityFrom(year, nowMs - 30 * dayMs);
    report.lastYear = availabilityFrom(year, yearStart);
    report.outages = outages(equipmentId, yearStart, nowMs);
    // outagesOf lists the oldest first; the report shows the newest first.
    std::reverse(report.outages.begin(), report.outages.end());
    report.responseTimes = responseTimes(equipmentId, nowMs - chartSpan.count(), nowMs);
    return report;
}

// Slots lie on multiples of slotLength since the epoch, and the last one holds endMs. With a
// length of 1000, endMs 5500 and three slots, firstSlot is 3 and the slots start at 3000, 4000 and
// 5000. slotLength must be positive, since it is a divisor.
QHash<QString, QList<SlotState>> HistoryReader::strips(const QStringList &equipmentIds,
                                                       qint64 endMs, int slotCount,
                                                       milliseconds slotLength) const {
    QHash<QString, QList<SlotState>> strips;
    strips.reserve(equipmentIds.size());
    const qint64 length = slotLength.count();
    const qint64 firstSlot = endMs / length - slotCount + 1;
    const qint64 startMs = firstSlot * length;
    for (const QString &id : equipmentIds) {
        QList<quint8> seen(slotCount, 0);
        // The +1 makes endMs itself part of the range, so the last slot gets a state even when
        // endMs falls exactly on its start.
        for (const TimelineSpan &span : timeline(id, startMs, endMs + 1)) {
            const quint8 bit = quint8(1u << int(span.state));
            // Span ends are exclusive, so the last millisecond decides: a span 3000-4000 with
            // slots of 1000 marks the slot at 3000 and not the one at 4000.
            const qint64 last =
                std::min<qint64>((span.endMs - 1) / length - firstSlot, slotCount - 1);
            for (qint64 slot = (span.startMs / length) - firstSlot; slot <= last; ++slot)
                seen[slot] |= bit;
        }
        QList<SlotState> states(slotCount, SlotState::NotChecked);
        for (int slot = 0; slot < slotCount; ++slot) {
            const quint8 bits = seen.at(slot);
            // Clearing the lowest bit leaves something just when several states were seen: 3 & 2
            // is 2, so Mixed, while 2 & 1 is 0. A single bit's position is the state's number
            // again, so SlotState must number these states as CheckState does.
            if (bits == 0 || (bits & (bits - 1)) != 0)
                states[slot] = bits == 0 ? SlotState::NotChecked : SlotState::Mixed;
            else
                states[slot] = SlotState(std::countr_zero(bits));
        }
        strips.insert(id, states);
    }
    return strips;
}

// The state changes first, then the connect times at the finest resolution kept for each
// stretch of time.
void HistoryReader::writeCsv(const QString &equipmentId, QIODevice &out) const {
    const auto line = [&out](const QStringList &fields) {
        out.write(spreadsheet_cell::csvLine(fields).toUtf8());
    };
    // Written before the device is looked up, so an unknown device gives a file with the header
    // alone. Both kinds of row below fill these nine columns and leave empty those that do not
    // apply.
    line({QStringLiteral("registro"), QStringLiteral("inicio"), QStringLiteral("fim"),
          QStringLiteral("estado"), QStringLiteral("endereco"), QStringLiteral("verificacoes"),
          QStringLiteral("minimo_ms"), QStringLiteral("media_ms"), QStringLiteral("maximo_ms")});
    const std::optional<qint64> key = keyOf(equipmentId);
    if (!key)
        return;
    // Half the smallest value lies before any real time, yet its distance to the present still
    // fits in 64 bits.
    const QList<TimelineSpan> spans = timeline(equipmentId, std::numeric_limits<qint64>::min() / 2,
                                               QDateTime::currentMSecsSinceEpoch());
    for (const TimelineSpan &span : spans) {
        if (span.startMs == std::numeric_limits<qint64>::min() / 2)
            continue; // before the first result
        line({QStringLiteral("estado"),
              isoText(span.startMs),
              isoText(span.endMs),
              stateText(span.state),
              span.address,
              {},
              {},
              {},
              {}});
    }
    // Start of the time already covered by the resolutions handled so far. If the finest one
    // begins at 10,000, the next is asked just for buckets before 10,000, so the coarser copies of
    // the same checks are not listed again.
    qint64 finerStart = std::numeric_limits<qint64>::max();
    QList<QList<ResponseBucket>> perResolution;
    for (const ConnectTimeChunk::Resolution &resolution : ConnectTimeChunk::resolutions()) {
        QList<ResponseBucket> buckets;
        QSqlQuery query(m_database);
        query.setForwardOnly(true);
        query.prepare(QStringLiteral("SELECT chunk, substr(buckets, 1, ?) FROM connect_times "
                                     "WHERE device = ? AND resolution = ? ORDER BY chunk"));
        query.addBindValue(resolution.bucketsPerChunk * ConnectTimeChunk::bucketBytes);
        query.addBindValue(*key);
        query.addBindValue(resolution.id);
        qint64 earliest = std::numeric_limits<qint64>::max();
        if (query.exec())
            while (query.next()) {
                const ConnectTimeChunk chunk(resolution, query.value(0).toLongLong(),
                                             query.value(1).toByteArray());
                earliest = std::min(earliest, chunk.startMs());
                chunk.appendBuckets(std::numeric_limits<qint64>::min() / 2, finerStart, buckets);
            }
        // The resolutions run from fine to coarse, which is from recent to old; prepending puts
        // the oldest stretch first in the file.
        perResolution.prepend(buckets);
        // A resolution without rows leaves earliest at the largest value, and the limit then stays
        // as it was.
        finerStart = std::min(finerStart, earliest);
    }
    for (const QList<ResponseBucket> &buckets : std::as_const(perResolution))
        for (const ResponseBucket &bucket : buckets)
            line({QStringLiteral("tempo_de_conexao"),
                  isoText(bucket.startMs),
                  isoText(bucket.startMs + bucket.length.count()),
                  {},
                  {},
                  QString::number(bucket.count),
                  QString::number(bucket.minimum, 'f', 3),
                  QString::number(bucket.mean, 'f', 3),
                  QString::number(bucket.maximum, 'f', 3)});
}

} // namespace zelk::history
