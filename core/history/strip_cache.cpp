#include "core/history/strip_cache.h"

#include <algorithm>

namespace zelk::history {

namespace {

SlotState combined(SlotState slot, CheckState state) {
    const auto noted = SlotState(int(state));
    if (slot == SlotState::NotChecked || slot == noted)
        return noted;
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

// A result older than the strip, or stamped before the device's newest slot by more than the
// strip holds (the clock moved back), changes nothing.
void StripCache::note(const QString &equipmentId, qint64 atMs, CheckState state) {
    const qint64 slot = slotOf(atMs);
    auto it = m_rows.find(equipmentId);
    if (it == m_rows.end()) {
        it = m_rows.insert(equipmentId, Row{});
        it->newest = slot;
    }
    advance(*it, slot);
    if (slot <= it->newest - slotCount)
        return;
    SlotState &held = it->states[ringIndex(slot)];
    held = combined(held, state);
}

void StripCache::load(const QHash<QString, QList<SlotState>> &strips, qint64 endMs) {
    const qint64 last = slotOf(endMs);
    for (auto read = strips.cbegin(); read != strips.cend(); ++read) {
        const QList<SlotState> &states = read.value();
        auto it = m_rows.find(read.key());
        if (it == m_rows.end()) {
            it = m_rows.insert(read.key(), Row{});
            it->newest = last;
        }
        advance(*it, last);
        for (qsizetype i = 0; i < states.size(); ++i) {
            const qint64 slot = last - states.size() + 1 + i;
            if (slot <= it->newest - slotCount || slot > it->newest)
                continue;
            SlotState &held = it->states[ringIndex(slot)];
            if (held == SlotState::NotChecked)
                held = states.at(i);
            else if (states.at(i) != SlotState::NotChecked && states.at(i) != held)
                held = SlotState::Mixed;
        }
    }
}

void StripCache::forget(const QString &equipmentId) {
    m_rows.remove(equipmentId);
}

} // namespace zelk::history
