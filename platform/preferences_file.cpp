#include "platform/preferences_file.h"

#include "platform/atomic_file.h"
#include "platform/object_members.h"
#include "platform/preferences_store.h"
#include "platform/regular_file.h"

#include <QBuffer>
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

constexpr qint64 readPieceBytes = 64 * 1024;

// The members of the top-level object, read as the parser meets them: texts and booleans become
// values at once, anything else is built as a JSON value and kept as it is. Parsing stops when
// the top-level value is not an object.
class TopLevelMembers final : public nlohmann::json_sax<Json> {
public:
    PreferencesFile::Values values;

    bool null() override { return add(Json(nullptr)); }
    bool boolean(bool value) override {
        if (m_depth != 1)
            return add(Json(value));
        values.insert(m_key, value);
        return true;
    }
    bool number_integer(number_integer_t value) override { return add(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return add(Json(value)); }
    bool number_float(number_float_t value, const string_t &) override { return add(Json(value)); }
    bool string(string_t &value) override {
        if (m_depth != 1)
            return add(Json(std::move(value)));
        values.insert(m_key, QByteArray(value.data(), qsizetype(value.size())));
        return true;
    }
    bool binary(binary_t &) override { return false; }
    bool key(string_t &key) override {
        if (m_depth == 1)
            m_key = QString::fromStdString(key);
        else
            m_nestedKey = std::move(key);
        return true;
    }
    // Values are built by recursive copies, so nesting is bounded before it gets that far.
    bool start_object(std::size_t) override {
        return m_depth++ == 0 || (m_depth <= PreferencesFile::maxNesting && open(Json::object()));
    }
    bool start_array(std::size_t) override {
        return m_depth++ > 0 && m_depth <= PreferencesFile::maxNesting && open(Json::array());
    }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string &,
                     const nlohmann::detail::exception &) override {
        return false;
    }

private:
    bool open(Json container) {
        m_open.push_back({std::move(container), std::exchange(m_nestedKey, {})});
        return true;
    }
    bool close() {
        if (--m_depth == 0)
            return true;
        Open done = std::move(m_open.back());
        m_open.pop_back();
        m_nestedKey = std::move(done.key);
        return add(std::move(done.value));
    }
    bool add(Json value) {
        if (m_depth == 0)
            return false;
        if (m_open.empty()) {
            values.insert(m_key, std::move(value));
            return true;
        }
        Json &parent = m_open.back().value;
        if (parent.is_array())
            parent.push_back(std::move(value));
        else
            parent[m_nestedKey] = std::move(value);
        return true;
    }

    struct Open {
        Json value;
        std::string key;
    };
    int m_depth = 0;
    QString m_key;
    std::string m_nestedKey;
    std::vector<Open> m_open;
};

// The characters of a device, read a piece at a time: the parser walks through them without the
// whole file in memory.
class Pieces {
public:
    explicit Pieces(QIODevice &device)
        : m_device(device), m_piece(readPieceBytes, Qt::Uninitialized) {}

    bool atEnd() {
        if (m_position < m_size)
            return false;
        m_size = std::max<qint64>(m_device.read(m_piece.data(), m_piece.size()), 0);
        m_position = 0;
        return m_size == 0;
    }
    char current() const { return m_piece[m_position]; }
    void advance() { ++m_position; }

    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = char;
        using difference_type = std::ptrdiff_t;
        using pointer = const char *;
        using reference = char;

        explicit Iterator(Pieces *pieces = nullptr) : m_pieces(pieces) {}
        char operator*() const { return m_pieces->current(); }
        Iterator &operator++() {
            m_pieces->advance();
            return *this;
        }
        friend bool operator==(const Iterator &a, const Iterator &b) {
            return a.isEnd() == b.isEnd();
        }

    private:
        bool isEnd() const { return !m_pieces || m_pieces->atEnd(); }
        Pieces *m_pieces;
    };

    Iterator begin() { return Iterator(this); }
    static Iterator end() { return Iterator(); }

private:
    QIODevice &m_device;
    QByteArray m_piece;
    qint64 m_size = 0;
    qint64 m_position = 0;
};

std::optional<PreferencesFile::Values> readMembers(QIODevice &device) {
    Pieces pieces(device);
    TopLevelMembers members;
    try {
        if (!Json::sax_parse(pieces.begin(), Pieces::end(), &members))
            return std::nullopt;
    } catch (const nlohmann::json::exception &) {
        return std::nullopt;
    }
    return std::move(members.values);
}

std::optional<PreferencesFile::Values> readMembers(const QByteArray &bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readMembers(buffer);
}

// One member's value on its own, decoded as the whole file would decode it.
std::optional<PreferencesFile::Value> decodedValue(QByteArrayView json) {
    const std::optional<PreferencesFile::Values> single =
        readMembers(QByteArrayLiteral("{\"\":") + json + '}');
    if (!single || single->isEmpty())
        return std::nullopt;
    return single->first();
}

// A file that the JSON library refuses as a whole may still be an object whose only faults are
// members it cannot decode: those are kept as they are and the others read. Keys must read.
std::optional<PreferencesFile::Values> readMembersLeniently(const QByteArray &bytes) {
    const auto members = object_members::split(bytes, PreferencesFile::maxNesting);
    if (!members)
        return std::nullopt;
    PreferencesFile::Values values;
    for (const object_members::Member &member : *members) {
        std::string key;
        try {
            key = Json::parse(member.key.begin(), member.key.end()).get<std::string>();
        } catch (const nlohmann::json::exception &) {
            return std::nullopt;
        }
        std::optional<PreferencesFile::Value> value = decodedValue(member.value);
        values.insert(QString::fromStdString(key),
                      value ? std::move(*value)
                            : PreferencesFile::Verbatim{member.value.toByteArray()});
    }
    return values;
}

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
    else if (const auto *verbatim = std::get_if<PreferencesFile::Verbatim>(&value))
        device.write(verbatim->json);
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
    m_refusal.reset();
    if (!m_seen.exists)
        return {};
    try {
        QFile file;
        regular_file::open(file, m_path, maxFileBytes);
        std::optional<Values> values = readMembers(file);
        if (values && file.error() == QFileDevice::NoError)
            return std::move(*values);
        // Whatever went wrong, the bytes are what is read again, and kept aside if need be.
        const QByteArray bytes = regular_file::read(m_path, maxFileBytes);
        if (std::optional<Values> lenient = decode(bytes))
            return std::move(*lenient);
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
    if (bytes.trimmed().isEmpty())
        return Values{};
    if (std::optional<Values> values = readMembers(bytes))
        return values;
    return readMembersLeniently(bytes);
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
        AtomicFile::write(m_path, [&values](QIODevice &file) { encode(values, file); });
    } catch (const std::runtime_error &error) {
        throw writeError(QString::fromStdString(error.what()));
    }
}

} // namespace zelk::platform
