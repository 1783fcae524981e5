#pragma once

#include "core/domain/entities/json_fields.h"
#include "core/domain/entities/precise_date_time.h"

#include <QString>
#include <nlohmann/json.hpp>

#include <array>
#include <optional>

namespace zelk {

// One device that the user keeps in "Meus Dispositivos". Immutable: a change makes a new
// record through copyWith. isOnline is the result of the last reachability check and is never
// part of the JSON form.
class SavedEquipment {
public:
    struct Fields {
        QString id;
        QString customName;
        QString host;
        QString mac;
        QString ip;
        QString port;
        QString firmware;
        QString hardware;
        QString model;
        std::optional<QString> groupId;
        QString protocol;
        PreciseDateTime createdAt;
        PreciseDateTime updatedAt;
        bool isOnline = false;
    };

    // Arguments of copyWith: a given value replaces its field, an absent one keeps it.
    struct Changes {
        std::optional<QString> customName = std::nullopt;
        std::optional<QString> groupId = std::nullopt;
        std::optional<QString> ip = std::nullopt;
        std::optional<bool> isOnline = std::nullopt;
        std::optional<QString> port = std::nullopt;
    };

    explicit SavedEquipment(Fields fields) : m_fields(std::move(fields)) {}

    const QString &id() const { return m_fields.id; }
    const QString &customName() const { return m_fields.customName; }
    const QString &host() const { return m_fields.host; }
    const QString &mac() const { return m_fields.mac; }
    const QString &ip() const { return m_fields.ip; }
    const QString &port() const { return m_fields.port; }
    const QString &firmware() const { return m_fields.firmware; }
    const QString &hardware() const { return m_fields.hardware; }
    const QString &model() const { return m_fields.model; }
    const std::optional<QString> &groupId() const { return m_fields.groupId; }
    const QString &protocol() const { return m_fields.protocol; }
    PreciseDateTime createdAt() const { return m_fields.createdAt; }
    PreciseDateTime updatedAt() const { return m_fields.updatedAt; }
    bool isOnline() const { return m_fields.isOnline; }
    const Fields &fields() const { return m_fields; }

    // Always sets updatedAt to now, even when nothing else changes.
    SavedEquipment copyWith(Changes changes) const;
    SavedEquipment copyWith() const { return copyWith(Changes{}); }

    // protocol://ip:porta, exactly as stored.
    QString webUrl() const;

    // The members of the JSON form, in the order they are written.
    static constexpr std::array<const char *, 13> jsonKeys = {
        "id",       "customName", "host",    "mac",      "ip",        "porta",    "zelkOs",
        "hardware", "modelo",     "groupId", "protocol", "createdAt", "updatedAt"};
    // The members of one JSON object, in the order of jsonKeys.
    using JsonMembers = std::array<json_fields::Member, jsonKeys.size()>;

    nlohmann::ordered_json toJson() const;
    // Throws RecordFormatError when the object does not read as an equipment.
    static SavedEquipment fromJson(const nlohmann::ordered_json &object);
    // The same, from the members of an object that another JSON reader found.
    static SavedEquipment fromJsonMembers(const JsonMembers &members);

    bool operator==(const SavedEquipment &other) const;

private:
    Fields m_fields;
};

} // namespace zelk
