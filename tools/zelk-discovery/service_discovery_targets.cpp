#include "service_discovery_targets.h"

#include "equipment_address.h"

#include <nlohmann/json.hpp>

namespace zelk::cli {

QString ServiceDiscoveryTargets::json(const SavedLists &lists) {
    using Json = nlohmann::ordered_json;
    Json array = Json::array();
    for (const SavedEquipment &equipment : lists.equipments) {
        Json group;
        group["targets"] = Json::array({EquipmentAddress(equipment).text().toStdString()});
        group["labels"] = {{"group", lists.groupNameOf(equipment).toStdString()},
                           {"name", equipment.customName().toStdString()}};
        array.push_back(std::move(group));
    }
    return QString::fromStdString(array.dump(2, ' ', false, Json::error_handler_t::replace)) +
           u'\n';
}

} // namespace zelk::cli
