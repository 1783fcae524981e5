#pragma once

#include "platform/preferences_store.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QVariant>

// Preferences kept in memory. Values of any type can be planted to test typed reads; with
// failWrites set, every write fails the way a real store's failed write does and changes
// nothing. Writes can be held back, so that a test can click again while a save still waits
// for the store.
class FakePreferencesStore final : public QObject, public zelk::platform::PreferencesStore {
    Q_OBJECT
public:
    QHash<QString, QVariant> values;
    QList<QString> writtenKeys;
    bool failWrites = false;
    std::optional<QString> keptAside;
    std::optional<QString> problemOnOpening;

    void holdWrites() { m_held = true; }
    void releaseWrites();

    QCoro::Task<std::optional<bool>> getBool(QString key) override;
    QCoro::Task<std::optional<QString>> getString(QString key) override;
    QCoro::Task<> setBool(QString key, bool value) override;
    QCoro::Task<> setString(QString key, QString value) override;
    std::optional<QString> keptAsideCopy() const override { return keptAside; }
    std::optional<QString> openingProblem() const override { return problemOnOpening; }

Q_SIGNALS:
    void released();

private:
    QCoro::Task<> write(QString key, QVariant value);

    bool m_held = false;
};
