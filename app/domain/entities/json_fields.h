#pragma once

#include "precise_date_time.h"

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
PreciseDateTime requiredDateTime(const Json &object, const char *key);

} // namespace zelk::json_fields
