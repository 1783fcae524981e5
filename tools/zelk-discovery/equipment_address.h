#pragma once

#include "core/domain/entities/saved_equipment.h"

#include <QString>

namespace zelk::cli {

// Where a saved equipment is reached: its address without surrounding white space and its web
// port as a number, the way the program's connection check reads them.
class EquipmentAddress {
public:
    explicit EquipmentAddress(const SavedEquipment &equipment);

    const QString &host() const { return m_host; }
    qint64 port() const { return m_port; }
    // "host:port", an IPv6 address in brackets.
    QString text() const;
    // Why no connection could ever be made to this address (an empty address, a port outside
    // 1-65535, characters that cannot be in a host name or an IP address); empty when one can.
    QString flaw() const;

private:
    QString m_host;
    qint64 m_port;
};

} // namespace zelk::cli
