#pragma once

#include <QString>
#include <QStringList>

namespace zelk {

// Names the program that holds a local UDP port, when the system tells. On Linux the port's
// sockets are looked up in the socket tables of /proc (those of the calling thread's network
// namespace) and their owner among the open files of the processes this user may see; on
// Windows the system's UDP table names each socket's process (`procRoot` is not used there).
namespace udp_port_holder {

// "name (PID 1234)", or empty text when no holder could be found. `procRoot` is the
// mount point of the process file system; tests point it at a made-up tree.
QString find(quint16 port, const QString &procRoot = QStringLiteral("/proc"));
// Every other socket on the port than this program's own, described as
// "name (PID 1234)", or by its user when its program cannot be seen: with port reuse, such
// a socket may be handed the datagrams meant for this one. Empty when there is none.
// `ownSocket` is the own socket's inode on Linux and the own process id on Windows, whose table
// tells sockets apart by process only.
QStringList others(quint16 port, quint64 ownSocket,
                   const QString &procRoot = QStringLiteral("/proc"));

} // namespace udp_port_holder

} // namespace zelk
