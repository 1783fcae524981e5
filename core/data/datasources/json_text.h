#pragma once

#include "core/domain/entities/record_limits.h"

#include <QtGlobal>
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

// Decoding of JSON text that comes from outside the program (the preferences store, backup
// files). Text nested far deeper than any record form, or holding far more values than the
// longest lists of records, is refused before it is decoded, so hostile input cannot exhaust
// the stack or the memory.
namespace zelk::json_text {

using Json = nlohmann::ordered_json;

constexpr int maxNesting = 64;
// Separators (":" and ",") in the text. The longest lists the program writes need 26 for each
// equipment and 4 for each group; the rest is room for keys that other versions may add.
constexpr qsizetype maxValues =
    record_limits::maxEquipments * 40 + record_limits::maxGroups * 8 + 1000;

// Throws RecordFormatError with a readable message when the text is not JSON (a number beyond
// the range of a double included), is nested too deeply or holds too many values.
Json parse(std::string_view text);

// Reads text that must hold a JSON array and hands its elements to take one at a time, in
// order; each is dropped afterwards, so a long list never exists as a whole document. Before
// the first, expect learns how many elements the text seems to hold (a count that a list can
// reserve room for, not a promise). Throws RecordFormatError as parse does, and when the text
// is not an array; passes on what take throws.
void forEachArrayElement(std::string_view text, const std::function<void(qsizetype)> &expect,
                         const std::function<void(const Json &)> &take);

// Where an array's elements lie: the opening bracket, the commas between elements, the closing
// bracket.
struct ArrayOutline {
    qsizetype open = 0;
    qsizetype close = 0;
    std::vector<qsizetype> commas;
};

// Checks the limits as parse does, throwing the same errors, and outlines the array that text
// seems to hold: white space, a bracket, elements separated by commas at its own level, a
// bracket, white space. Empty when text is not laid out so. Nothing else is checked: the
// elements may still not read.
std::optional<ArrayOutline> outlineArray(std::string_view text);

} // namespace zelk::json_text
