#pragma once

#include "domain/entities/precise_date_time.h"

#include <QString>
#include <nlohmann/json.hpp>

#include <optional>

// Typed reading of the members of a record's JSON object. Every failure is a RecordFormatError.
namespace zelk::json_fields {

using Json = nlohmann::ordered_json;

void requireObject(const Json &value);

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
