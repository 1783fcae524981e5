/*
 * Converts a group to and from a JSON object with the text members id and name; reading fails
 * unless both are there as text.
 */
#include "equipment_group.h"

#include "json_fields.h"

namespace zelk {

nlohmann::ordered_json EquipmentGroup::toJson() const {
    nlohmann::ordered_json object;
    object["id"] = m_id.toStdString();
    object["name"] = m_name.toStdString();
    return object;
}

EquipmentGroup EquipmentGroup::fromJson(const nlohmann::ordered_json &object) {
    using namespace json_fields;
    requireObject(object);
    return EquipmentGroup(requiredString(object, "id"), requiredString(object, "name"));
}

} // namespace zelk
