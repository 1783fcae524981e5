/*
 * Holds string preferences in a public hash, so the owner can seed or inspect them without
 * awaiting a coroutine; they vanish with the object.
 */
#pragma once

#include "platform/preferences_store.h"

#include <QHash>

// Preferences in memory that answer at once.
class MemoryPreferencesStore final : public zelk::platform::PreferencesStore {
public:
    QHash<QString, QString> texts;

    QCoro::Task<std::optional<bool>> getBool(QString key) override;
    QCoro::Task<std::optional<QString>> getString(QString key) override;
    QCoro::Task<> setBool(QString key, bool value) override;
    QCoro::Task<> setString(QString key, QString value) override;
};
