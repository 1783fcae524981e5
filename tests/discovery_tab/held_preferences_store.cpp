/*
 * Keeps preferences in a hash and lets writes wait for the released signal while held; reads
 * answer at once, so they return the old value, or nothing, until the write resumes.
 */
#include "held_preferences_store.h"

#include <QCoroSignal>

void HeldPreferencesStore::release() {
    // Cleared before the signal, so a write started by a receiver goes straight through.
    m_held = false;
    Q_EMIT released();
}

QCoro::Task<> HeldPreferencesStore::waitWhileHeld() {
    if (m_held)
        co_await qCoro(this, &HeldPreferencesStore::released);
}

QCoro::Task<std::optional<bool>> HeldPreferencesStore::getBool(QString key) {
    if (!m_values.contains(key))
        co_return std::nullopt;
    co_return m_values.value(key).toBool();
}

QCoro::Task<std::optional<QString>> HeldPreferencesStore::getString(QString key) {
    if (!m_values.contains(key))
        co_return std::nullopt;
    co_return m_values.value(key).toString();
}

QCoro::Task<> HeldPreferencesStore::setBool(QString key, bool value) {
    co_await waitWhileHeld();
    m_values.insert(key, value);
}

QCoro::Task<> HeldPreferencesStore::setString(QString key, QString value) {
    co_await waitWhileHeld();
    m_values.insert(key, value);
}
