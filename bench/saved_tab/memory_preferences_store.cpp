/*
 * Keeps strings in a hash and drops booleans: a stored string reads back until it is overwritten,
 * while a boolean reads as unset even after setBool.
 */
#include "memory_preferences_store.h"

QCoro::Task<std::optional<bool>> MemoryPreferencesStore::getBool(QString) {
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> MemoryPreferencesStore::getString(QString key) {
    if (!texts.contains(key))
        co_return std::nullopt;
    co_return texts.value(key);
}

QCoro::Task<> MemoryPreferencesStore::setBool(QString, bool) {
    co_return;
}

QCoro::Task<> MemoryPreferencesStore::setString(QString key, QString value) {
    texts.insert(key, value);
    co_return;
}
