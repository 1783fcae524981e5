/*
 * Fills a complete set of fields in the constructor, then lets each setter overwrite its own and
 * return the builder, so that calls chain up to build(). build() leaves the fields as they are, so
 * one builder can make several records, changed in between. The id has no setter and stays as
 * constructed.
 */
#include "saved_equipment_builder.h"

using zelk::PreciseDateTime;

SavedEquipmentBuilder::SavedEquipmentBuilder(const QString &id) {
    // Read once for both stamps: two readings could differ and make a new record look changed
    // after its creation.
    const PreciseDateTime now = PreciseDateTime::now();
    m_fields = {
        .id = id,
        .customName = QStringLiteral("Equipamento ") + id,
        .host = QStringLiteral("ZELK-") + id,
        .mac = QStringLiteral("---"),
        .ip = QStringLiteral("127.0.0.1"),
        .port = QStringLiteral("80"),
        .firmware = QStringLiteral("3.1.0"),
        .hardware = QStringLiteral("B"),
        .model = QStringLiteral("0042"),
        .groupId = QStringLiteral("g1"),
        .protocol = QStringLiteral("http"),
        .createdAt = now,
        .updatedAt = now,
    };
}

// Replaces the whole name; the "Equipamento " prefix belongs to the default only.
SavedEquipmentBuilder &SavedEquipmentBuilder::customName(QString name) {
    m_fields.customName = std::move(name);
    return *this;
}

SavedEquipmentBuilder &SavedEquipmentBuilder::host(QString host) {
    m_fields.host = std::move(host);
    return *this;
}

SavedEquipmentBuilder &SavedEquipmentBuilder::mac(QString mac) {
    m_fields.mac = std::move(mac);
    return *this;
}

SavedEquipmentBuilder &SavedEquipmentBuilder::ip(QString ip) {
    m_fields.ip = std::move(ip);
    return *this;
}

// Stored as text without any check, so a test can also give a port that is not a number.
SavedEquipmentBuilder &SavedEquipmentBuilder::port(QString port) {
    m_fields.port = std::move(port);
    return *this;
}

SavedEquipmentBuilder &SavedEquipmentBuilder::firmware(QString version) {
    m_fields.firmware = std::move(version);
    return *this;
}

SavedEquipmentBuilder &SavedEquipmentBuilder::hardware(QString hardware) {
    m_fields.hardware = std::move(hardware);
    return *this;
}

SavedEquipmentBuilder &SavedEquipmentBuilder::model(QString model) {
    m_fields.model = std::move(model);
    return *this;
}

// std::nullopt takes the record out of the default group "g1".
SavedEquipmentBuilder &SavedEquipmentBuilder::groupId(std::optional<QString> groupId) {
    m_fields.groupId = std::move(groupId);
    return *this;
}

// Overwrites updatedAt too, so a different change time must be set after this call; in the reverse
// order it would be lost.
SavedEquipmentBuilder &SavedEquipmentBuilder::createdAt(PreciseDateTime at) {
    m_fields.createdAt = at;
    m_fields.updatedAt = at;
    return *this;
}

SavedEquipmentBuilder &SavedEquipmentBuilder::updatedAt(PreciseDateTime at) {
    m_fields.updatedAt = at;
    return *this;
}
