#pragma once

#include "preferences_store.h"

#include <QSettings>

namespace zelk::platform {

// Preferences in a per-user JSON file through QSettings, which brings file locking and atomic
// saves. JSON keeps the type of each value, so a boolean reads back as a boolean.
class QtPreferencesStore final : public PreferencesStore {
public:
    QtPreferencesStore();
    // A store in the given file (tests, tools).
    explicit QtPreferencesStore(const QString &filePath);

    QString filePath() const { return m_settings.fileName(); }

    QCoro::Task<std::optional<bool>> getBool(QString key) override;
    QCoro::Task<std::optional<QString>> getString(QString key) override;
    QCoro::Task<bool> setBool(QString key, bool value) override;
    QCoro::Task<bool> setString(QString key, QString value) override;

    static QSettings::Format jsonFormat();

private:
    bool write(const QString &key, const QVariant &value);

    QSettings m_settings;
};

} // namespace zelk::platform
