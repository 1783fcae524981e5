#pragma once

#include "preferences_store.h"

#include <QHash>
#include <QObject>
#include <QVariant>

// Preferences in memory whose writes wait while held, so that a test can click again while a
// save is still waiting for the store.
class HeldPreferencesStore final : public QObject, public zelk::platform::PreferencesStore {
    Q_OBJECT
public:
    void hold() { m_held = true; }
    void release();

    QCoro::Task<std::optional<bool>> getBool(QString key) override;
    QCoro::Task<std::optional<QString>> getString(QString key) override;
    QCoro::Task<> setBool(QString key, bool value) override;
    QCoro::Task<> setString(QString key, QString value) override;

Q_SIGNALS:
    void released();

private:
    QCoro::Task<> waitWhileHeld();

    QHash<QString, QVariant> m_values;
    bool m_held = false;
};
