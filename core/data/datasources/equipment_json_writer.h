#pragma once

#include "core/domain/entities/saved_equipment.h"

#include <QByteArray>

namespace zelk {

// Writes an equipment's JSON object as compact text straight into a buffer: the bytes of
// SavedEquipment::toJson() dumped by nlohmann_json, without building the JSON value, for lists
// of hundreds of thousands.
class EquipmentJsonWriter {
public:
    // Appends the object. Throws RecordFormatError as toJson does, for a date outside the
    // years it can write.
    void append(QByteArray &out, const SavedEquipment &equipment);

private:
    void appendMember(QByteArray &out, const char *key, const QString &text);
    void appendKey(QByteArray &out, const char *key);

    QByteArray m_utf8;
    bool m_first = true;
};

} // namespace zelk
