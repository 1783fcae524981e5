/*
 * Serves preferences from m_values, a copy in memory filled once by the constructor; reads do not
 * touch the file. The setters go through write, which saves first and then replaces m_values with
 * what save returns. The tasks wait for nothing: the work is done in the coroutine body, and
 * exceptions reach whoever awaits.
 */
#include "platform/qt_preferences_store.h"

#include <QStandardPaths>

namespace zelk::platform {

namespace {

QString typeError(const QString &key, const char *wanted) {
    return QStringLiteral("the preference \"%1\" does not hold a %2")
        .arg(key, QLatin1String(wanted));
}

} // namespace

QtPreferencesStore::QtPreferencesStore() : QtPreferencesStore(defaultFilePath()) {}

// m_file must stay declared before m_values, whose initialiser calls load on it.
QtPreferencesStore::QtPreferencesStore(const QString &filePath)
    : m_file(filePath), m_values(m_file.load()) {}

QString QtPreferencesStore::defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Zelk/ZelkDeviceDiscovery.json");
}

QCoro::Task<std::optional<bool>> QtPreferencesStore::getBool(QString key) {
    const auto it = m_values.constFind(key);
    if (it == m_values.cend())
        co_return std::nullopt;
    const bool *flag = std::get_if<bool>(&*it);
    if (!flag)
        throw PreferenceTypeError(typeError(key, "boolean").toStdString());
    co_return *flag;
}

QCoro::Task<std::optional<QString>> QtPreferencesStore::getString(QString key) {
    const std::optional<QByteArray> utf8 = text(key);
    if (!utf8)
        co_return std::nullopt;
    co_return QString::fromUtf8(*utf8);
}

QCoro::Task<std::optional<QByteArray>> QtPreferencesStore::getUtf8(QString key) {
    co_return text(key);
}

QCoro::Task<> QtPreferencesStore::setBool(QString key, bool value) {
    write(key, value);
    co_return;
}

QCoro::Task<> QtPreferencesStore::setString(QString key, QString value) {
    // Stored as a QByteArray, the alternative that text looks for.
    write(key, value.toUtf8());
    co_return;
}

QCoro::Task<> QtPreferencesStore::setUtf8(QString key, QByteArray value) {
    write(key, std::move(value));
    co_return;
}

std::optional<QString> QtPreferencesStore::keptAsideCopy() const {
    return m_file.keptAsideCopy();
}

std::optional<QString> QtPreferencesStore::openingProblem() const {
    return m_file.refusal();
}

// An absent key gives an empty result, while a key holding another alternative, such as a bool,
// throws.
std::optional<QByteArray> QtPreferencesStore::text(const QString &key) const {
    const auto it = m_values.constFind(key);
    if (it == m_values.cend())
        return std::nullopt;
    const QByteArray *utf8 = std::get_if<QByteArray>(&*it);
    if (!utf8)
        throw PreferenceTypeError(typeError(key, "text").toStdString());
    return *utf8;
}

void QtPreferencesStore::write(const QString &key, PreferencesFile::Value value) {
    // If save throws, the assignment does not happen and m_values keeps its old contents.
    m_values = m_file.save(m_values, key, value);
}

} // namespace zelk::platform
