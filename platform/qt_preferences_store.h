#pragma once

#include "platform/preferences_file.h"
#include "platform/preferences_store.h"

namespace zelk::platform {

// Preferences of the user in a per-user JSON file (PreferencesFile), read once when the store
// is made and written through on every change. JSON keeps the type of each value, so a boolean
// reads back as a boolean. Texts are kept in UTF-8, as in the file.
class QtPreferencesStore final : public PreferencesStore {
public:
    // The per-user file: "Zelk/ZelkDeviceDiscovery.json" in the user's configuration folder.
    QtPreferencesStore();
    // A store in the given file (tests, tools).
    explicit QtPreferencesStore(const QString &filePath);

    static QString defaultFilePath();
    const QString &filePath() const { return m_file.path(); }

    QCoro::Task<std::optional<bool>> getBool(QString key) override;
    QCoro::Task<std::optional<QString>> getString(QString key) override;
    QCoro::Task<> setBool(QString key, bool value) override;
    QCoro::Task<> setString(QString key, QString value) override;
    QCoro::Task<std::optional<QByteArray>> getUtf8(QString key) override;
    QCoro::Task<> setUtf8(QString key, QByteArray value) override;
    std::optional<QString> keptAsideCopy() const override;
    std::optional<QString> openingProblem() const override;

private:
    std::optional<QByteArray> text(const QString &key) const;
    void write(const QString &key, PreferencesFile::Value value);

    PreferencesFile m_file;
    PreferencesFile::Values m_values;
};

} // namespace zelk::platform
