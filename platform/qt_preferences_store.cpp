#include "qt_preferences_store.h"

#include <QIODevice>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace zelk::platform {

namespace {

bool readJson(QIODevice &device, QSettings::SettingsMap &map) {
    const QByteArray bytes = device.readAll();
    if (bytes.trimmed().isEmpty())
        return true;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it)
        map.insert(it.key(), it.value().toVariant());
    return true;
}

bool writeJson(QIODevice &device, const QSettings::SettingsMap &map) {
    QJsonObject object;
    for (auto it = map.begin(); it != map.end(); ++it)
        object.insert(it.key(), QJsonValue::fromVariant(it.value()));
    return device.write(QJsonDocument(object).toJson(QJsonDocument::Indented)) >= 0;
}

QString typeError(const QString &key, const char *wanted) {
    return QStringLiteral("the preference \"%1\" does not hold a %2").arg(key, QLatin1String(wanted));
}

} // namespace

QSettings::Format QtPreferencesStore::jsonFormat() {
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("json"), readJson, writeJson);
    return format;
}

QtPreferencesStore::QtPreferencesStore()
    : m_settings(jsonFormat(), QSettings::UserScope, QStringLiteral("Zelk"),
                 QStringLiteral("ZelkDeviceDiscovery")) {}

QtPreferencesStore::QtPreferencesStore(const QString &filePath)
    : m_settings(filePath, jsonFormat()) {}

QCoro::Task<std::optional<bool>> QtPreferencesStore::getBool(QString key) {
    const QVariant value = m_settings.value(key);
    if (!value.isValid())
        co_return std::nullopt;
    if (value.typeId() != QMetaType::Bool)
        throw PreferenceTypeError(typeError(key, "boolean").toStdString());
    co_return value.toBool();
}

QCoro::Task<std::optional<QString>> QtPreferencesStore::getString(QString key) {
    const QVariant value = m_settings.value(key);
    if (!value.isValid())
        co_return std::nullopt;
    if (value.typeId() != QMetaType::QString)
        throw PreferenceTypeError(typeError(key, "text").toStdString());
    co_return value.toString();
}

QCoro::Task<bool> QtPreferencesStore::setBool(QString key, bool value) {
    co_return write(key, value);
}

QCoro::Task<bool> QtPreferencesStore::setString(QString key, QString value) {
    co_return write(key, value);
}

bool QtPreferencesStore::write(const QString &key, const QVariant &value) {
    m_settings.setValue(key, value);
    m_settings.sync();
    return m_settings.status() == QSettings::NoError;
}

} // namespace zelk::platform
