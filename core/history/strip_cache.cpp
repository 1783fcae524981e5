#include "core/history/strip_cache.h"

#include <algorithm>

namespace zelk::history {

namespace {

// What one slot shows when two sources saw it: what either saw alone, or mixed when they differ.
SlotState combined(SlotState held, SlotState seen) {
    if (held == SlotState::NotChecked || held == seen)
        return seen;
    if (seen == SlotState::NotChecked)
        return held;
    return SlotState::Mixed;
}

int ringIndex(qint64 slot) {
    const qint64 index = slot % StripCache::slotCount;
    return int(index < 0 ? index + StripCache::slotCount : index);
}

} // namespace

// Moves the ring on to the slot, clearing the states passed over.
void StripCache::advance(Row &row, qint64 slot) {
    if (slot <= row.newest)
        return;
    const qint64 cleared = std::min<qint64>(slot - row.newest, slotCount);
    for (qint64 step = 1; step <= cleared; ++step)
        row.states[ringIndex(slot - cleared + step)] = SlotState::NotChecked;
    row.newest = slot;
}

void StripCache::rewind(Row &row, qint64 slot) {
    const qint64 cleared = std::min<qint64>(row.newest - slot, slotCount);
    for (qint64 step = 0; step < cleared; ++step)
        row.states[ringIndex(row.newest - step)] = SlotState::NotChecked;
    row.newest = slot;
}

void StripCache::fill(const QString &equipmentId, qint64 nowMs, SlotState *out) const {
    const qint64 last = slotOf(nowMs);
    const auto it = m_rows.constFind(equipmentId);
    for (int i = 0; i < slotCount; ++i) {
        const qint64 slot = last - slotCount + 1 + i;
        const bool held =
            it != m_rows.cend() && slot <= it->newest && slot > it->newest - slotCount;
        out[i] = held ? it->states[ringIndex(slot)] : SlotState::NotChecked;
    }
}

QList<SlotState> StripCache::strip(const QString &equipmentId, qint64 nowMs) const {
    QList<SlotState> states(slotCount);
    fill(equipmentId, nowMs, states.data());
    return states;
}

// A result of the slot before the newest one (a pass that went on past the slot's end) goes
// in its place. One stamped further back means the clock was ahead and was put right: the
// slots after it, seen at the wrong times, are cleared and the strip goes on from it.
void StripCache::note(const QString &equipmentId, qint64 atMs, CheckState state) {
    const qint64 slot = slotOf(atMs);
    auto it = m_rows.find(equipmentId);
    if (it == m_rows.end()) {
        it = m_rows.insert(equipmentId, Row{});
        it->newest = slot;
    }
    if (slot < it->newest - 1)
        rewind(*it, slot);
    advance(*it, slot);
    SlotState &held = it->states[ringIndex(slot)];
    held = combined(held, SlotState(int(state)));
}

void StripCache::load(const QHash<QString, QList<SlotState>> &strips, qint64 endMs) {
    const qint64 last = slotOf(endMs);
    for (auto read = strips.cbegin(); read != strips.cend(); ++read) {
        const QList<SlotState> &states = read.value();
        Row row;
        row.newest = last;
        for (qsizetype i = 0; i < states.size(); ++i) {
            const qint64 slot = last - states.size() + 1 + i;
            if (slot > last - slotCount)
                row.states[ringIndex(slot)] = states.at(i);
        }
        merge(read.key(), row);
    }
}

void StripCache::take(StripCache &&loaded) {
    for (auto it = loaded.m_rows.cbegin(); it != loaded.m_rows.cend(); ++it)
        merge(it.key(), it.value());
    loaded.m_rows.clear();
}

void StripCache::merge(const QString &equipmentId, const Row &row) {
    const auto it = m_rows.find(equipmentId);
    if (it == m_rows.end())
        m_rows.insert(equipmentId, row);
    else
        mergeRow(*it, row);
}

// Both rows end at the newer one's newest slot; each slot shows what both saw there.
void StripCache::mergeRow(Row &into, const Row &from) {
    advance(into, from.newest);
    for (qint64 slot = from.newest - slotCount + 1; slot <= from.newest; ++slot) {
        if (slot <= into.newest - slotCount)
            continue;
        SlotState &held = into.states[ringIndex(slot)];
        held = combined(held, from.states[ringIndex(slot)]);
    }
}

void StripCache::forget(const QString &equipmentId) {
    m_rows.remove(equipmentId);
}

} // namespace zelk::history
