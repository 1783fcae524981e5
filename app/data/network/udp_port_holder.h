#pragma once

#include <QString>

namespace zelk {

// Names the program that holds a local UDP port, when the system tells: the port's sockets
// are looked up in the socket tables of /proc (those of the calling thread's network
// namespace) and their owner among the open files of the processes this user may see.
class UdpPortHolder {
public:
    // "name (PID 1234)", or empty text when no holder could be found. `procRoot` is the
    // mount point of the process file system; tests point it at a made-up tree.
    static QString find(quint16 port, const QString &procRoot = QStringLiteral("/proc"));
};

} // namespace zelk
