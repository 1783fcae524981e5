/*
 * Reads typed values out of JSON records and builds such records. Reading takes two steps: member
 * classifies what the object holds under a key, then the Member overloads turn that into a text, a
 * fallback, an empty optional or a RecordFormatError. The Json overloads only chain these steps.
 * Texts expected to repeat pass through a cache that belongs to the thread, so it needs no lock.
 */
#include "core/domain/entities/json_fields.h"

#include "core/domain/entities/record_format_error.h"

#include <QHash>
#include <QStringEncoder>

namespace zelk::json_fields {

namespace {

QString keyName(const char *key) {
    return QString::fromLatin1(key);
}

QString fromUtf8(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// Texts read recently, per thread; forgotten when there are too many to be repeats.
QString shared(std::string_view utf8) {
    constexpr qsizetype rememberedTexts = 4096;
    thread_local QHash<QByteArray, QString> texts;
    // Borrows the caller's bytes, so a lookup that hits copies nothing. This key must not be
    // stored, since the bytes may go away; the insert below makes its own copy.
    const QByteArray key = QByteArray::fromRawData(utf8.data(), qsizetype(utf8.size()));
    if (const auto it = texts.constFind(key); it != texts.cend())
        return *it;
    // Dropping the whole table bounds its memory. Strings handed out earlier stay valid, because
    // each QString holds its own reference to the shared data.
    if (texts.size() >= rememberedTexts)
        texts.clear();
    QString text = fromUtf8(utf8);
    texts.insert(QByteArray(utf8.data(), qsizetype(utf8.size())), text);
    return text;
}

// The member's text; empty when it is absent.
std::optional<std::string_view> text(const Member &member, const char *key) {
    switch (member.kind) {
    case Member::Kind::Absent:
        return std::nullopt;
    case Member::Kind::Text:
        return member.utf8;
    case Member::Kind::Other:
        break;
    }
    throw RecordFormatError(QStringLiteral("o campo \"%1\" deve ser um texto").arg(keyName(key)));
}

} // namespace

Member member(const Json &object, const char *key) {
    const auto it = object.find(key);
    // A JSON null counts as absent, so it gets the fallback or the "missing" error and not the
    // wrong type error.
    if (it == object.end() || it->is_null())
        return {};
    if (!it->is_string())
        return {Member::Kind::Other, {}};
    // The view points into the string inside object, so the Member must not outlive that object or
    // a change to it.
    return {Member::Kind::Text, it->get_ref<const std::string &>()};
}

QString requiredString(const Member &member, const char *key) {
    const std::optional<std::string_view> utf8 = text(member, key);
    if (!utf8)
        throw RecordFormatError(QStringLiteral("o campo \"%1\" está ausente").arg(keyName(key)));
    return fromUtf8(*utf8);
}

// An empty text is still a text: "" is returned as it is, and the fallback serves only an absent
// or null member.
QString stringOr(const Member &member, const char *key, const QString &fallback) {
    const std::optional<std::string_view> utf8 = text(member, key);
    return utf8 ? fromUtf8(*utf8) : fallback;
}

std::optional<QString> optionalSharedString(const Member &member, const char *key) {
    const std::optional<std::string_view> utf8 = text(member, key);
    if (!utf8)
        return std::nullopt;
    return shared(*utf8);
}

QString sharedStringOr(const Member &member, const char *key, const QString &fallback) {
    return optionalSharedString(member, key).value_or(fallback);
}

// Absence and a wrong type already throw in requiredString, so the check below reports only texts
// that do not parse.
PreciseDateTime requiredDateTime(const Member &member, const char *key) {
    const std::optional<PreciseDateTime> dateTime =
        PreciseDateTime::parseIso(requiredString(member, key));
    if (!dateTime)
        throw RecordFormatError(
            QStringLiteral("o campo \"%1\" não é uma data ISO 8601").arg(keyName(key)));
    return *dateTime;
}

// Needed before reading members: find gives end() on a value that is not an object, so an array
// would look like a record with every field absent.
void requireObject(const Json &value) {
    if (!value.is_object())
        throw RecordFormatError(QStringLiteral("um registro não é um objeto JSON"));
}

std::optional<QString> optionalString(const Json &object, const char *key) {
    const std::optional<std::string_view> utf8 = text(member(object, key), key);
    if (!utf8)
        return std::nullopt;
    return fromUtf8(*utf8);
}

std::optional<QString> optionalSharedString(const Json &object, const char *key) {
    return optionalSharedString(member(object, key), key);
}

QString sharedStringOr(const Json &object, const char *key, const QString &fallback) {
    return sharedStringOr(member(object, key), key, fallback);
}

QString requiredString(const Json &object, const char *key) {
    return requiredString(member(object, key), key);
}

QString stringOr(const Json &object, const char *key, const QString &fallback) {
    return stringOr(member(object, key), key, fallback);
}

PreciseDateTime requiredDateTime(const Json &object, const char *key) {
    return requiredDateTime(member(object, key), key);
}

std::string utf8(const QString &text) {
    QStringEncoder encoder(QStringEncoder::Utf8);
    // requiredSpace is an upper limit, not the exact size, so the string is cut afterwards to
    // where the encoder stopped.
    std::string bytes(std::size_t(encoder.requiredSpace(text.size())), '\0');
    char *end = encoder.appendToBuffer(bytes.data(), text);
    bytes.resize(std::size_t(end - bytes.data()));
    return bytes;
}

Json objectWithRoomFor(std::size_t memberCount) {
    Json object = Json::object();
    // The object type of ordered_json is a vector of pairs, which is why it can reserve room.
    object.get_ref<Json::object_t &>().reserve(memberCount);
    return object;
}

// Adds at the end without a search, so the caller must pass each key once; a repeated key would
// stand twice in the object.
void append(Json &object, const char *key, Json value) {
    object.get_ref<Json::object_t &>().emplace_back(key, std::move(value));
}

} // namespace zelk::json_fields
