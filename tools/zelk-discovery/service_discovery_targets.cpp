/*
 * Builds the whole JSON text and its warnings in the constructor, in one pass over the saved
 * equipment; the accessors then only hand out the stored results.
 */
#include "service_discovery_targets.h"

#include "equipment_address.h"

#include <nlohmann/json.hpp>

namespace zelk::cli {

ServiceDiscoveryTargets::ServiceDiscoveryTargets(const SavedLists &lists) {
    using Json = nlohmann::ordered_json;
    Json array = Json::array();
    for (const SavedEquipment &equipment : lists.equipments) {
        const EquipmentAddress address(equipment);
        // A flawed address costs only its own equipment: the loop goes on with the next.
        if (const QString flaw = address.flaw(); !flaw.isEmpty()) {
            m_warnings.append(QStringLiteral("\"%1\" (id %2) ficou de fora: %3")
                                  .arg(equipment.customName(), equipment.id(), flaw));
            continue;
        }
        Json group;
        group["targets"] = Json::array({address.text().toStdString()});
        group["labels"] = {{"group", lists.groupNameOf(equipment).toStdString()},
                           {"name", equipment.customName().toStdString()}};
        array.push_back(std::move(group));
    }
    // Invalid UTF-8 is replaced, where the default handler would throw. With no usable equipment
    // the text is "[]" and a newline.
    m_json =
        QString::fromStdString(array.dump(2, ' ', false, Json::error_handler_t::replace)) + u'\n';
}

} // namespace zelk::cli
