#pragma once

#include "preferences_store.h"

#include <QHash>
#include <QList>
#include <QVariant>

// Preferences kept in memory. Values of any type can be planted to test typed reads.
class FakePreferencesStore final : public zelk::platform::PreferencesStore {
public:
    QHash<QString, QVariant> values;
    QList<QString> writtenKeys;
    bool failWrites = false;

    QCoro::Task<std::optional<bool>> getBool(QString key) override;
    QCoro::Task<std::optional<QString>> getString(QString key) override;
    QCoro::Task<bool> setBool(QString key, bool value) override;
    QCoro::Task<bool> setString(QString key, QString value) override;
};
