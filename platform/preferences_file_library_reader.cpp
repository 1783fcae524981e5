/*
 * Turns the JSON text of the preferences into PreferencesFile::Values. decode first streams the
 * whole text through the parser: Pieces feeds the characters, TopLevelMembers receives the events
 * and fills values. If that gives nothing, decodeMembers splits the text by syntax and treats each
 * member separately, with decodeKey for its key and valueOrVerbatim for its value. decodeValue
 * wraps a lone value in a one-member object and sends it through the same parser, so both routes
 * yield the same types. Parser exceptions are caught here and become empty results.
 */
#include "platform/preferences_file_library_reader.h"

#include "platform/object_members.h"

#include <QBuffer>

namespace zelk::platform {

namespace {

using Json = nlohmann::ordered_json;

constexpr qint64 readPieceBytes = 64 * 1024;

// The members of the top-level object, read as the parser meets them: texts and booleans become
// values at once, anything else is built as a JSON value and kept as it is. Parsing stops when
// the top-level value is not an object.
class TopLevelMembers final : public nlohmann::json_sax<Json> {
public:
    PreferencesFile::Values values;

    bool null() override { return add(Json(nullptr)); }
    bool boolean(bool value) override {
        // Depth 1 is a direct member of the top-level object, stored as a plain bool. Deeper down
        // the value belongs to a container being built, and at depth 0 add refuses it.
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
        // The old depth 0 marks the top-level object, which is not pushed because its members go
        // straight to values. It still counts as a level: an object directly inside it is checked
        // with m_depth 2.
        return m_depth++ == 0 || (m_depth <= PreferencesFile::maxNesting && open(Json::object()));
    }
    bool start_array(std::size_t) override {
        // An array at depth 0 gives false, which ends the parse.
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
        // The key is put aside with the container, since keys inside it overwrite m_nestedKey.
        m_open.push_back({std::move(container), std::exchange(m_nestedKey, {})});
        return true;
    }
    bool close() {
        if (--m_depth == 0)
            return true;
        // For {"a":{"b":[1]}}, closing the array restores "b" and puts [1] in the object; closing
        // the object then leaves m_open empty, so add stores {"b":[1]} under m_key "a".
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
    // Containers now open, the top-level one included; m_open holds one fewer, as that one is not
    // pushed.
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

    // Loads the next piece once the current one is used up, so it must be called before current. A
    // failed read returns -1, which counts as the end here.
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
        // Iterators on one Pieces share its position, so equality only asks whether both are at
        // the end. The comparison with end() is also what loads the next piece.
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
        // By default sax_parse also refuses anything but whitespace after the object.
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

} // namespace

std::optional<PreferencesFile::Values>
preferences_file_library_reader::decode(const QByteArray &bytes) {
    if (std::optional<PreferencesFile::Values> values = readMembers(bytes))
        return values;
    // A file that the library refuses as a whole may still be an object whose only faults are
    // members it cannot decode: those are kept as they are and the others read.
    return decodeMembers(bytes, &valueOrVerbatim);
}

std::optional<PreferencesFile::Value>
preferences_file_library_reader::decodeValue(QByteArrayView json) {
    const std::optional<PreferencesFile::Values> single =
        readMembers(QByteArrayLiteral("{\"\":") + json + '}');
    if (!single || single->isEmpty())
        return std::nullopt;
    return single->first();
}

std::optional<QString> preferences_file_library_reader::decodeKey(QByteArrayView json) {
    try {
        // A text such as 12 parses but is not a string, so get throws and the result is empty.
        return QString::fromStdString(Json::parse(json.begin(), json.end()).get<std::string>());
    } catch (const nlohmann::json::exception &) {
        return std::nullopt;
    }
}

PreferencesFile::Value preferences_file_library_reader::valueOrVerbatim(QByteArrayView json) {
    if (std::optional<PreferencesFile::Value> value = decodeValue(json))
        return std::move(*value);
    return PreferencesFile::Verbatim{json.toByteArray()};
}

std::optional<PreferencesFile::Values> preferences_file_library_reader::decodeMembers(
    QByteArrayView bytes, PreferencesFile::Value (*readValue)(QByteArrayView)) {
    const auto members = object_members::split(bytes, PreferencesFile::maxNesting);
    if (!members)
        return std::nullopt;
    PreferencesFile::Values values;
    for (const object_members::Member &member : *members) {
        const std::optional<QString> key = decodeKey(member.key);
        // One unreadable key gives up the whole object instead of dropping that member.
        if (!key)
            return std::nullopt;
        values.insert(*key, readValue(member.value));
    }
    return values;
}

} // namespace zelk::platform
