#include "platform/preferences_file.h"

#include "platform/atomic_file.h"
#include "platform/preferences_file_fast_reader.h"
#include "platform/preferences_file_library_reader.h"
#include "platform/preferences_file_string.h"
#include "platform/preferences_store.h"
#include "platform/regular_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <simdjson.h>

namespace zelk::platform {

namespace {

using Json = nlohmann::ordered_json;

constexpr int lockWaitMilliseconds = 5000;
constexpr qsizetype escapedPieceBytes = 64 * 1024;
const char *const indent = "    ";

bool isContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// A piece of a JSON string: valid UTF-8 is escaped here, anything else by the JSON library, which
// writes the bytes that are not UTF-8 as U+FFFD.
void writeEscapedPiece(QIODevice &device, QByteArrayView utf8, QByteArray &escaped) {
    escaped.resize(0); // keeps its room for the next piece
    if (simdjson::validate_utf8(utf8.data(), std::size_t(utf8.size()))) {
        preferences_file_string::appendEscaped(escaped, utf8);
        device.write(escaped);
        return;
    }
    const std::string replaced = Json(std::string(utf8.data(), std::size_t(utf8.size())))
                                     .dump(-1, ' ', false, Json::error_handler_t::replace);
    device.write(replaced.data() + 1, qint64(replaced.size()) - 2);
}

// A JSON string, escaped a piece at a time; pieces end between characters.
void writeJsonString(QIODevice &device, QByteArrayView utf8) {
    device.write("\"");
    QByteArray escaped;
    qsizetype start = 0;
    while (start < utf8.size()) {
        qsizetype end = std::min(start + escapedPieceBytes, utf8.size());
        while (end > start && end < utf8.size() && isContinuationByte(utf8[end]))
            --end;
        if (end == start)
            end = std::min(start + escapedPieceBytes, utf8.size());
        writeEscapedPiece(device, utf8.sliced(start, end - start), escaped);
        start = end;
    }
    device.write("\"");
}

void writeValue(QIODevice &device, const PreferencesFile::Value &value) {
    if (const bool *flag = std::get_if<bool>(&value))
        device.write(*flag ? "true" : "false");
    else if (const QByteArray *text = std::get_if<QByteArray>(&value))
        writeJsonString(device, *text);
    else if (const auto *verbatim = std::get_if<PreferencesFile::Verbatim>(&value))
        device.write(verbatim->json);
    else
        device.write(
            std::get<Json>(value).dump(-1, ' ', false, Json::error_handler_t::replace).c_str());
}

// The bytes of the opened file, mapped rather than copied: with long saved lists the file holds
// tens of megabytes, and copying them into fresh memory takes longer than reading them. Values
// decoded from the bytes are copies, so nothing refers to the mapping once the file closes. The
// program replaces the file by renaming a new one over it, which leaves a mapping of the old one
// whole.
QByteArray contents(QFile &file, const QString &path) {
    const qint64 size = file.size();
    if (size > 0) {
        if (const uchar *mapped = file.map(0, size))
            return QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), qsizetype(size));
    }
    return regular_file::read(path, PreferencesFile::maxFileBytes);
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
    m_refusal.reset();
    if (!m_seen.exists)
        return {};
    try {
        QFile file;
        regular_file::open(file, m_path, maxFileBytes);
        const QByteArray bytes = contents(file, m_path);
        if (std::optional<Values> values = decode(bytes))
            return std::move(*values);
        keepAside(bytes);
    } catch (const std::runtime_error &error) {
        m_refusal = QStringLiteral("o arquivo existente não pôde ser lido: %1")
                        .arg(QString::fromUtf8(error.what()));
    }
    return {};
}

PreferencesFile::Values PreferencesFile::read(const QString &path) {
    if (!QFileInfo::exists(path))
        return {};
    std::optional<Values> values = decode(regular_file::read(path, maxFileBytes));
    if (!values)
        throw std::runtime_error("o arquivo de preferências não é um objeto JSON legível");
    return std::move(*values);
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
    keepAsideBeforeReplacing(values, key);
    values.insert(key, value);
    writeAtomically(values);
    m_seen = currentStamp();
    return values;
}

std::optional<PreferencesFile::Values> PreferencesFile::decode(const QByteArray &bytes) {
    if (QByteArrayView(bytes).trimmed().isEmpty())
        return Values{};
    if (std::optional<Values> values = preferences_file_fast_reader::decode(bytes))
        return values;
    return preferences_file_library_reader::decode(bytes);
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

// The copy is named after the file, why it was kept and when: "<file>.unreadable-20261217-101500",
// with "-2", "-3"... when that name is taken.
void PreferencesFile::keepAside(const QByteArray &bytes) {
    const QString base = m_path + QStringLiteral(".unreadable-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString copyPath = base;
    for (int attempt = 2; QFileInfo::exists(copyPath); ++attempt)
        copyPath = base + QLatin1Char('-') + QString::number(attempt);
    try {
        atomic_file::write(copyPath, [&bytes](QIODevice &copy) { copy.write(bytes); });
        m_keptAsideCopy = copyPath;
    } catch (const std::runtime_error &error) {
        m_refusal = QStringLiteral("o arquivo existente não pôde ser lido nem copiado: %1")
                        .arg(QString::fromStdString(error.what()));
    }
}

// A member that did not decode is another version's data: the file as it stands is copied aside
// before the member is replaced.
void PreferencesFile::keepAsideBeforeReplacing(const Values &values, const QString &key) {
    const auto it = values.constFind(key);
    if (it == values.cend() || !std::holds_alternative<Verbatim>(*it))
        return;
    try {
        keepAside(regular_file::read(m_path, maxFileBytes));
    } catch (const std::runtime_error &error) {
        throw writeError(QString::fromUtf8(error.what()));
    }
    if (m_refusal)
        throw writeError(*std::exchange(m_refusal, std::nullopt));
}

void PreferencesFile::makeFolder() const {
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder))
        throw writeError(QStringLiteral("a pasta %1 não pôde ser criada").arg(folder));
}

void PreferencesFile::writeAtomically(const Values &values) const {
    try {
        atomic_file::write(m_path, [&values](QIODevice &file) { encode(values, file); });
    } catch (const std::runtime_error &error) {
        throw writeError(QString::fromStdString(error.what()));
    }
}

} // namespace zelk::platform
