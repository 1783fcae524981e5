#pragma once

#include "core/domain/entities/equipment_group.h"
#include "core/domain/entities/saved_equipment.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace zelk {

// The stored form of the saved lists: the records' JSON objects as one compact JSON array, in
// UTF-8. Reading and writing hold the lists to the same record limits (RecordLimits).
namespace record_list_text {

// Throw RecordFormatError when a list is longer than its limit or a record cannot be
// written.
QByteArray encodeEquipments(const QList<SavedEquipment> &equipments);
QByteArray encodeGroups(const QList<EquipmentGroup> &groups);
// Throw RecordFormatError when the text is not a JSON array of records within the limit;
// no partial list is returned.
QList<SavedEquipment> decodeEquipments(QByteArrayView utf8);
// The same list read one element at a time with nlohmann_json: what decodeEquipments falls
// back on, and the reading its fast path must agree with.
QList<SavedEquipment> decodeEquipmentsElementByElement(QByteArrayView utf8);
QList<EquipmentGroup> decodeGroups(QByteArrayView utf8);

} // namespace record_list_text

} // namespace zelk
