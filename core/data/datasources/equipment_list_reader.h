#pragma once

#include "core/domain/entities/saved_equipment.h"

#include <QList>

#include <optional>
#include <string_view>

namespace zelk {

// Reads a stored equipment list with simdjson, a batch of elements at a time, so that neither
// the text nor its records ever exist as a whole document. It holds the list to the same limits
// and gives the same records and the same errors as reading it element by element with
// nlohmann_json (json_text::forEachArrayElement and SavedEquipment::fromJson). Where simdjson
// refuses the text, it declines, and that reading decides: the errors of text that does not
// read (with their positions) and numbers only nlohmann_json reads come from there.
namespace equipment_list_reader {

// The records; empty when this reader declines. Throws RecordFormatError when the text is
// nested too deeply or holds too many values, when an element does not read as an
// equipment, and when the list is longer than its limit, each at the element where
// reading element by element would throw it.
std::optional<QList<SavedEquipment>> read(std::string_view text);

} // namespace equipment_list_reader

} // namespace zelk
