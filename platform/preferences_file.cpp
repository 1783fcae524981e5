#include "preferences_file.h"

#include "atomic_file.h"
#include "preferences_store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <sys/stat.h>

namespace zelk::platform {

namespace {

using Json = nlohmann::ordered_json;

constexpr int lockWaitMilliseconds = 5000;
constexpr qsizetype escapedPieceBytes = 64 * 1024;
const char *const indent = "    ";

// Thrown inside the parser when the top-level value is not an object.
struct NotAnObject {};

bool isContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// A JSON string, escaped by the JSON library a piece at a time; pieces end between characters.
// Bytes that are not UTF-8 are written as U+FFFD.
void writeJsonString(QIODevice &device, QByteArrayView utf8) {
    device.write("\"");
    qsizetype start = 0;
    while (start < utf8.size()) {
        qsizetype end = std::min(start + escapedPieceBytes, utf8.size());
        while (end > start && end < utf8.size() && isContinuationByte(utf8[end]))
            --end;
        if (end == start)
            end = std::min(start + escapedPieceBytes, utf8.size());
        const std::string escaped = Json(std::string(utf8.data() + start, std::size_t(end - start)))
                                        .dump(-1, ' ', false, Json::error_handler_t::replace);
        device.write(escaped.data() + 1, qint64(escaped.size()) - 2);
        start = end;
    }
    device.write("\"");
}

void writeValue(QIODevice &device, const PreferencesFile::Value &value) {
    if (const bool *flag = std::get_if<bool>(&value))
        device.write(*flag ? "true" : "false");
    else if (const QByteArray *text = std::get_if<QByteArray>(&value))
        writeJsonString(device, *text);
    else
        device.write(
            std::get<Json>(value).dump(-1, ' ', false, Json::error_handler_t::replace).c_str());
}

PreferenceWriteError writeError(const QString &reason) {
    return PreferenceWriteError(
        QStringLiteral("não foi possível gravar as preferências (%1)").arg(reason).toStdString());
}

QString lockProblem(QLockFile::LockError error) {
    switch (error) {
    case QLockFile::LockFailedError:
        return QStringLiteral("o arquivo está bloqueado por outro programa");
    case QLockFile::PermissionError:
        return QStringLiteral("sem permissão para criar o arquivo de bloqueio");
    default:
        return QStringLiteral("não foi possível criar o arquivo de bloqueio");
    }
}

} // namespace

PreferencesFile::PreferencesFile(QString path) : m_path(std::move(path)) {}

PreferencesFile::Values PreferencesFile::load() {
    m_seen = currentStamp();
    if (!m_seen.exists)
        return {};
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_refusal =
            QStringLiteral("o arquivo existente não pôde ser lido: %1").arg(file.errorString());
        return {};
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_refusal =
            QStringLiteral("o arquivo existente não pôde ser lido: %1").arg(file.errorString());
        return {};
    }
    std::optional<Values> values = decode(bytes);
    if (values)
        return std::move(*values);
    keepAside(bytes);
    return {};
}

PreferencesFile::Values PreferencesFile::save(const Values &current, const QString &key,
                                              const Value &value) {
    if (m_refusal)
        throw writeError(*m_refusal);
    makeFolder();
    QLockFile lock(m_path + QStringLiteral(".lock"));
    if (!lock.tryLock(lockWaitMilliseconds))
        throw writeError(lockProblem(lock.error()));
    Values values = currentStamp() == m_seen ? current : load();
    if (m_refusal)
        throw writeError(*m_refusal);
    values.insert(key, value);
    writeAtomically(values);
    m_seen = currentStamp();
    return values;
}

std::optional<PreferencesFile::Values> PreferencesFile::decode(const QByteArray &bytes) {
    if (bytes.trimmed().isEmpty())
        return Values{};
    Values values;
    QString key;
    // Members are taken out of the document as soon as they are read, so a long text is not
    // held twice.
    const Json::parser_callback_t take = [&](int depth, Json::parse_event_t event, Json &parsed) {
        using Event = Json::parse_event_t;
        if (depth == 0 && event != Event::object_start && event != Event::object_end)
            throw NotAnObject{};
        if (depth != 1)
            return true;
        if (event == Event::key) {
            key = QString::fromStdString(parsed.get_ref<const std::string &>());
            return true;
        }
        if (event != Event::value && event != Event::object_end && event != Event::array_end)
            return true;
        if (parsed.is_boolean())
            values.insert(key, parsed.get<bool>());
        else if (parsed.is_string())
            values.insert(key, QByteArray::fromStdString(parsed.get_ref<const std::string &>()));
        else
            values.insert(key, std::move(parsed));
        return false;
    };
    try {
        [[maybe_unused]] const Json emptied = Json::parse(bytes.cbegin(), bytes.cend(), take);
    } catch (const nlohmann::json::exception &) {
        return std::nullopt;
    } catch (const NotAnObject &) {
        return std::nullopt;
    }
    return values;
}

void PreferencesFile::encode(const Values &values, QIODevice &device) {
    device.write("{");
    bool first = true;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        device.write(first ? "\n" : ",\n");
        device.write(indent);
        writeJsonString(device, it.key().toUtf8());
        device.write(": ");
        writeValue(device, it.value());
        first = false;
    }
    device.write(first ? "}\n" : "\n}\n");
}

PreferencesFile::Stamp PreferencesFile::currentStamp() const {
    struct stat status {};
    if (::stat(QFile::encodeName(m_path).constData(), &status) != 0)
        return {};
    return {true, qint64(status.st_size),
            qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec,
            quint64(status.st_ino)};
}

// The copy is named after the file, why it was kept and when: "<file>.unreadable-20261217-101500",
// with "-2", "-3"... when that name is taken.
void PreferencesFile::keepAside(const QByteArray &bytes) {
    const QString base = m_path + QStringLiteral(".unreadable-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString copyPath = base;
    for (int attempt = 2; QFileInfo::exists(copyPath); ++attempt)
        copyPath = base + QLatin1Char('-') + QString::number(attempt);
    try {
        AtomicFile::write(copyPath, [&bytes](QIODevice &copy) { copy.write(bytes); });
        m_keptAsideCopy = copyPath;
    } catch (const std::runtime_error &error) {
        m_refusal = QStringLiteral("o arquivo existente não pôde ser lido nem copiado: %1")
                        .arg(QString::fromStdString(error.what()));
    }
}

void PreferencesFile::makeFolder() const {
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder))
        throw writeError(QStringLiteral("a pasta %1 não pôde ser criada").arg(folder));
}

void PreferencesFile::writeAtomically(const Values &values) const {
    try {
        AtomicFile::write(m_path, [&values](QIODevice &file) { encode(values, file); });
    } catch (const std::runtime_error &error) {
        throw writeError(QString::fromStdString(error.what()));
    }
}

} // namespace zelk::platform
