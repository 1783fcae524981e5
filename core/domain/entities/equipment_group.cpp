/*
 * Writes a group as a JSON object with "id" before "name" and reads it back. Reading checks for an
 * object first, so that another JSON value is not reported as a missing field.
 */
#include "core/domain/entities/equipment_group.h"

#include "core/domain/entities/json_fields.h"

namespace zelk {

nlohmann::ordered_json EquipmentGroup::toJson() const {
    using namespace json_fields;
    Json object = objectWithRoomFor(2);
    append(object, "id", utf8(m_id));
    append(object, "name", utf8(m_name));
    return object;
}

EquipmentGroup EquipmentGroup::fromJson(const nlohmann::ordered_json &object) {
    using namespace json_fields;
    requireObject(object);
    return EquipmentGroup(requiredString(object, "id"), requiredString(object, "name"));
}

} // namespace zelk
