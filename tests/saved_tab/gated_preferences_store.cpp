/*
 * Answers reads at once from memory, while writes wait at a gate until releaseWrites opens it.
 */
#include "gated_preferences_store.h"

#include <QCoroSignal>

void GatedPreferencesStore::releaseWrites() {
    // Cleared before the signal, so a write started by a resumed coroutine passes straight
    // through.
    m_held = false;
    Q_EMIT released();
}

QCoro::Task<> GatedPreferencesStore::waitWhileHeld() {
    if (m_held)
        co_await qCoro(this, &GatedPreferencesStore::released);
}

QCoro::Task<std::optional<bool>> GatedPreferencesStore::getBool(QString) {
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> GatedPreferencesStore::getString(QString key) {
    if (!texts.contains(key))
        co_return std::nullopt;
    co_return texts.value(key);
}

QCoro::Task<> GatedPreferencesStore::setBool(QString key, bool) {
    co_await waitWhileHeld();
    // Noted after the wait, so held writes do not show yet.
    writtenKeys.append(key);
}

QCoro::Task<> GatedPreferencesStore::setString(QString key, QString value) {
    co_await waitWhileHeld();
    texts.insert(key, value);
    writtenKeys.append(key);
}
