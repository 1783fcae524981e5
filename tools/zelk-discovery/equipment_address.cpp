#include "equipment_address.h"

#include "presentation/controllers/connection_attempt.h"

namespace zelk::cli {

EquipmentAddress::EquipmentAddress(const SavedEquipment &equipment)
    : m_host(equipment.ip().trimmed()), m_port(ConnectionAttempt::portFromText(equipment.porta())) {
}

QString EquipmentAddress::text() const {
    const QString host = m_host.contains(u':') ? QString(u'[' + m_host + u']') : m_host;
    return host + u':' + QString::number(m_port);
}

} // namespace zelk::cli
