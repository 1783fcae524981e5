#pragma once

#include <QtGlobal>

namespace zelk {

// How many records the saved lists and the backup files hold at most. Reading and writing
// check the same numbers, so whatever the program writes it reads back.
namespace record_limits {

constexpr qsizetype maxEquipments = 200'000;
constexpr qsizetype maxGroups = 20'000;

// Throw RecordFormatError when a list is longer than its limit.
void requireEquipmentCount(qsizetype count);
void requireGroupCount(qsizetype count);

} // namespace record_limits

} // namespace zelk
