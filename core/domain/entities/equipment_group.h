#pragma once

#include <QString>
#include <nlohmann/json.hpp>

namespace zelk {

// A named group of saved equipment. Immutable.
class EquipmentGroup {
public:
    EquipmentGroup(QString id, QString name) : m_id(std::move(id)), m_name(std::move(name)) {}

    const QString &id() const { return m_id; }
    const QString &name() const { return m_name; }

    nlohmann::ordered_json toJson() const;
    // Throws RecordFormatError unless "id" and "name" are texts.
    static EquipmentGroup fromJson(const nlohmann::ordered_json &object);

    bool operator==(const EquipmentGroup &) const = default;

private:
    QString m_id;
    QString m_name;
};

} // namespace zelk
