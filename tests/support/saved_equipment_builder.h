#pragma once

#include "core/domain/entities/saved_equipment.h"

#include <optional>

// A saved equipment record for tests and benchmarks. Every field starts with a plain value:
// named "Equipamento <id>", host "ZELK-<id>", no MAC ("---"), 127.0.0.1 port 80, firmware
// 3.1.0, hardware B, model 0042, in group "g1", http, made and last changed now. A caller sets
// only the fields that matter to it.
class SavedEquipmentBuilder {
public:
    explicit SavedEquipmentBuilder(const QString &id);

    SavedEquipmentBuilder &customName(QString name);
    SavedEquipmentBuilder &host(QString host);
    SavedEquipmentBuilder &mac(QString mac);
    SavedEquipmentBuilder &ip(QString ip);
    SavedEquipmentBuilder &port(QString port);
    SavedEquipmentBuilder &firmware(QString version);
    SavedEquipmentBuilder &hardware(QString hardware);
    SavedEquipmentBuilder &model(QString model);
    SavedEquipmentBuilder &groupId(std::optional<QString> groupId);
    // Both stamps: the record as it was made.
    SavedEquipmentBuilder &createdAt(zelk::PreciseDateTime at);
    SavedEquipmentBuilder &updatedAt(zelk::PreciseDateTime at);

    zelk::SavedEquipment build() const { return zelk::SavedEquipment(m_fields); }

private:
    zelk::SavedEquipment::Fields m_fields;
};
