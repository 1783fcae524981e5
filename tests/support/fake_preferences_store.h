#pragma once

#include "preferences_store.h"

#include <QHash>
#include <QList>
#include <QVariant>

// Preferences kept in memory. Values of any type can be planted to test typed reads; with
// failWrites set, every write fails the way a real store's failed write does and changes
// nothing.
class FakePreferencesStore final : public zelk::platform::PreferencesStore {
public:
    QHash<QString, QVariant> values;
    QList<QString> writtenKeys;
    bool failWrites = false;
    std::optional<QString> keptAside;

    QCoro::Task<std::optional<bool>> getBool(QString key) override;
    QCoro::Task<std::optional<QString>> getString(QString key) override;
    QCoro::Task<> setBool(QString key, bool value) override;
    QCoro::Task<> setString(QString key, QString value) override;
    std::optional<QString> keptAsideCopy() const override { return keptAside; }

private:
    void write(const QString &key, QVariant value);
};
