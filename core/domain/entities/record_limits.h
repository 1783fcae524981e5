#pragma once

#include <QtGlobal>

namespace zelk {

// How many records the saved lists and the backup files hold at most. Reading and writing
// check the same numbers, so whatever the program writes it reads back.
class RecordLimits {
public:
    static constexpr qsizetype maxEquipments = 200'000;
    static constexpr qsizetype maxGroups = 20'000;

    // Throw RecordFormatError when a list is longer than its limit.
    static void requireEquipmentCount(qsizetype count);
    static void requireGroupCount(qsizetype count);
};

} // namespace zelk
