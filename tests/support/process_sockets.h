#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// Sockets of this process as the kernel lists them, for tests that check from the outside what
// the code under test holds open, whoever in the process opened it.
namespace process_sockets {

// The columns of a row of a kernel socket table (/proc/net/udp, /proc/net/tcp): "sl",
// "local_address", "rem_address", "st", … as the kernel writes them.
using Row = QList<QByteArray>;

// How many sockets of this process have a row in the table that the predicate accepts.
int countInTable(const QString &table, const std::function<bool(const Row &)> &accepted);

// "ADDRESS:PORT" columns end in the port as four hexadecimal digits.
bool endsInPort(const QByteArray &column, quint16 port);

// TCP sockets of this process connected to the port (IPv4).
int tcpConnectionsTo(quint16 port);
// TCP sockets of this process still trying to connect to the port, without an answer (IPv4).
int tcpAttemptsTo(quint16 port);

} // namespace process_sockets
