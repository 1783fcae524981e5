#pragma once

#include "preferences_store.h"

#include <QHash>
#include <QObject>
#include <QStringList>

// Preferences kept in memory whose writes can be held back, so a test can click again while an
// operation is still waiting for the store.
class GatedPreferencesStore final : public QObject, public zelk::platform::PreferencesStore {
    Q_OBJECT
public:
    QHash<QString, QString> texts;
    QStringList writtenKeys;

    void holdWrites() { m_held = true; }
    void releaseWrites();

    QCoro::Task<std::optional<bool>> getBool(QString key) override;
    QCoro::Task<std::optional<QString>> getString(QString key) override;
    QCoro::Task<> setBool(QString key, bool value) override;
    QCoro::Task<> setString(QString key, QString value) override;

Q_SIGNALS:
    void released();

private:
    QCoro::Task<> waitWhileHeld();

    bool m_held = false;
};
