#pragma once

#include <QtGlobal>
#include <nlohmann/json.hpp>

#include <string_view>

// Decoding of JSON text that comes from outside the program (the preferences store, backup
// files). Text nested far deeper than any record form, or holding far more values than any list
// of records, is refused before it is decoded, so hostile input cannot exhaust the stack or the
// memory.
namespace zelk::json_text {

constexpr int maxNesting = 64;
constexpr qsizetype maxValues = 4'000'000;

// Throws RecordFormatError with a readable message when the text is not JSON, is nested too
// deeply or holds too many values.
nlohmann::ordered_json parse(std::string_view text);

} // namespace zelk::json_text
