/*
 * Reads typed members out of a record's JSON object and helps build such objects. The readers
 * share one lookup that treats a null member as absent; the optional forms then return nothing,
 * the "Or" forms the fallback, and the required forms throw. A member of the wrong type throws in
 * all of them, even where a fallback is given.
 */
#include "domain/entities/json_fields.h"

#include "domain/entities/record_format_error.h"

#include <QHash>
#include <QStringEncoder>

namespace zelk::json_fields {

namespace {

QString keyName(const char *key) {
    return QString::fromLatin1(key);
}

// The pointer leads into the object and holds only while the object lives unchanged.
const Json *member(const Json &object, const char *key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

// Texts read recently, per thread; forgotten when there are too many to be repeats.
QString shared(const std::string &utf8) {
    constexpr qsizetype rememberedTexts = 4096;
    thread_local QHash<QByteArray, QString> texts;
    // Borrows the bytes without copying them, which is enough for a lookup; the key inserted below
    // needs its own copy, because it outlives the argument.
    const QByteArray key = QByteArray::fromRawData(utf8.data(), qsizetype(utf8.size()));
    if (const auto it = texts.constFind(key); it != texts.cend())
        return *it;
    // Clearing does not affect texts already handed out, since each QString keeps its shared data
    // alive.
    if (texts.size() >= rememberedTexts)
        texts.clear();
    QString text = QString::fromStdString(utf8);
    texts.insert(QByteArray(utf8.data(), qsizetype(utf8.size())), text);
    return text;
}

} // namespace

// Run this before reading members: a lookup in a value that is not an object finds nothing, so an
// array would pass for a record with every field absent.
void requireObject(const Json &value) {
    if (!value.is_object())
        throw RecordFormatError(QStringLiteral("um registro não é um objeto JSON"));
}

std::optional<QString> optionalString(const Json &object, const char *key) {
    const Json *value = member(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        throw RecordFormatError(
            QStringLiteral("o campo \"%1\" deve ser um texto").arg(keyName(key)));
    return QString::fromStdString(value->get_ref<const std::string &>());
}

std::optional<QString> optionalSharedString(const Json &object, const char *key) {
    const Json *value = member(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        throw RecordFormatError(
            QStringLiteral("o campo \"%1\" deve ser um texto").arg(keyName(key)));
    return shared(value->get_ref<const std::string &>());
}

QString sharedStringOr(const Json &object, const char *key, const QString &fallback) {
    return optionalSharedString(object, key).value_or(fallback);
}

QString requiredString(const Json &object, const char *key) {
    std::optional<QString> value = optionalString(object, key);
    if (!value)
        throw RecordFormatError(QStringLiteral("o campo \"%1\" está ausente").arg(keyName(key)));
    return *value;
}

QString stringOr(const Json &object, const char *key, const QString &fallback) {
    return optionalString(object, key).value_or(fallback);
}

PreciseDateTime requiredDateTime(const Json &object, const char *key) {
    // An absent or non-text member already throws in requiredString, with its own message.
    const std::optional<PreciseDateTime> dateTime =
        PreciseDateTime::parseIso(requiredString(object, key));
    if (!dateTime)
        throw RecordFormatError(
            QStringLiteral("o campo \"%1\" não é uma data ISO 8601").arg(keyName(key)));
    return *dateTime;
}

std::string utf8(const QString &text) {
    QStringEncoder encoder(QStringEncoder::Utf8);
    // requiredSpace is an upper bound, so the string is cut to the bytes really written: "não" has
    // three characters and ends up as four bytes.
    std::string bytes(std::size_t(encoder.requiredSpace(text.size())), '\0');
    char *end = encoder.appendToBuffer(bytes.data(), text);
    bytes.resize(std::size_t(end - bytes.data()));
    return bytes;
}

Json objectWithRoomFor(std::size_t memberCount) {
    Json object = Json::object();
    // The members of an ordered object lie in a vector, which is why room can be reserved for
    // them.
    object.get_ref<Json::object_t &>().reserve(memberCount);
    return object;
}

// The caller must not repeat a key, as both members would stay in the object; a value that is not
// an object makes get_ref throw.
void append(Json &object, const char *key, Json value) {
    object.get_ref<Json::object_t &>().emplace_back(key, std::move(value));
}

} // namespace zelk::json_fields
