#pragma once

#include "core/domain/entities/precise_date_time.h"

#include <QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

// Typed reading of the members of a record's JSON object. Every failure is a RecordFormatError.
// The rules are stated once, over Member, so that an object read by another JSON reader than
// nlohmann_json is held to them word for word.
namespace zelk::json_fields {

using Json = nlohmann::ordered_json;

// A member as a reader found it: absent or null, a text (its UTF-8 bytes, valid), or any other
// value.
struct Member {
    enum class Kind { Absent, Text, Other };
    Kind kind = Kind::Absent;
    std::string_view utf8;
};

void requireObject(const Json &value);
Member member(const Json &object, const char *key);

// The same readings as below, of a member already found; key names it in messages.
QString requiredString(const Member &member, const char *key);
QString stringOr(const Member &member, const char *key, const QString &fallback);
std::optional<QString> optionalSharedString(const Member &member, const char *key);
QString sharedStringOr(const Member &member, const char *key, const QString &fallback);
PreciseDateTime requiredDateTime(const Member &member, const char *key);

// Absent or null: reading fails.
QString requiredString(const Json &object, const char *key);
// Absent or null: empty.
std::optional<QString> optionalString(const Json &object, const char *key);
QString stringOr(const Json &object, const char *key, const QString &fallback);
// For members whose few values repeat across a list (a port, a firmware version, a group id):
// equal texts share one QString, so a long list holds each of them once.
std::optional<QString> optionalSharedString(const Json &object, const char *key);
QString sharedStringOr(const Json &object, const char *key, const QString &fallback);
PreciseDateTime requiredDateTime(const Json &object, const char *key);

// UTF-8 text for a JSON value, converted in one step.
std::string utf8(const QString &text);

// An empty object with room for memberCount members; members are then added in order with
// append, which does not look for an existing key.
Json objectWithRoomFor(std::size_t memberCount);
void append(Json &object, const char *key, Json value);

} // namespace zelk::json_fields
