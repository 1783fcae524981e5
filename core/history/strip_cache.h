#pragma once

#include "core/history/history_records.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <chrono>

namespace zelk::history {

// The last 24 hours of every device as slots of 15 minutes, kept in memory for the saved rows'
// strips: filled from the file once, then from each result as it is recorded (a constant-time
// step). Slots after a device's last result show not checked.
class StripCache {
public:
    static constexpr int slotCount = 96;
    static constexpr std::chrono::milliseconds slotLength = std::chrono::minutes(15);

    // Oldest first; the last slot holds nowMs.
    QList<SlotState> strip(const QString &equipmentId, qint64 nowMs) const;
    // Writes the slotCount slots ending with the one that holds nowMs into out, oldest first.
    void fill(const QString &equipmentId, qint64 nowMs, SlotState *out) const;

    void note(const QString &equipmentId, qint64 atMs, CheckState state);
    // Slots read from the file, the last one holding endMs; slots noted meanwhile stay.
    void load(const QHash<QString, QList<SlotState>> &strips, qint64 endMs);
    // Takes the rows of a cache filled elsewhere (from the file, on the worker), merged with
    // what was noted here meanwhile: a step for each row taken.
    void take(StripCache &&loaded);
    qsizetype size() const { return m_rows.size(); }
    void forget(const QString &equipmentId);
    bool contains(const QString &equipmentId) const { return m_rows.contains(equipmentId); }

    static qint64 slotOf(qint64 atMs) { return atMs / slotLength.count(); }

private:
    struct Row {
        std::array<SlotState, slotCount> states{};
        // The slot number (slotOf) of the newest slot in the ring.
        qint64 newest = 0;
    };

    static void advance(Row &row, qint64 slot);
    static void rewind(Row &row, qint64 slot);
    static void mergeRow(Row &into, const Row &from);
    void merge(const QString &equipmentId, const Row &row);

    QHash<QString, Row> m_rows;
};

} // namespace zelk::history
