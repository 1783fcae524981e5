#pragma once

#include <QString>

#include <stdexcept>

namespace zelk {

// Why a discovery run could not search: thrown by the transport, passed on by the repository
// and the use case, and turned into an explanation by the discovery controller.
class DiscoveryFailure : public std::runtime_error {
public:
    enum class Kind {
        PortInUse,            // another socket holds the discovery port without port reuse
        BindFailed,           // the port could not be bound for another reason
        NoBroadcastInterface, // no network card is up and able to broadcast
        SendsFailed,          // every probe was refused by the system
    };

    // `detail`: the program holding the port, or the system's error text; may be empty.
    DiscoveryFailure(Kind kind, QString detail)
        : std::runtime_error(detail.toStdString()), m_kind(kind), m_detail(std::move(detail)) {}

    Kind kind() const { return m_kind; }
    const QString &detail() const { return m_detail; }

private:
    Kind m_kind;
    QString m_detail;
};

} // namespace zelk
