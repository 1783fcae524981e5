/*
 * Refuses a list longer than its limit by throwing RecordFormatError with a Portuguese message; a
 * count equal to the limit still passes.
 */
#include "core/domain/entities/record_limits.h"

#include "core/domain/entities/record_format_error.h"

namespace zelk {

void record_limits::requireEquipmentCount(qsizetype count) {
    if (count > maxEquipments)
        throw RecordFormatError(
            QStringLiteral("a lista tem mais de %1 dispositivos").arg(maxEquipments));
}

void record_limits::requireGroupCount(qsizetype count) {
    if (count > maxGroups)
        throw RecordFormatError(QStringLiteral("a lista tem mais de %1 grupos").arg(maxGroups));
}

} // namespace zelk
