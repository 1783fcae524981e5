/*
 * Counts the process's descriptors and threads from its own entries under /proc.
 */
#include "process_resources.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

int ProcessResources::openDescriptors() {
    // The entries are links, and those of sockets and pipes lead to no file path, so the listing
    // also needs QDir::System to include them.
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    if (!descriptors.exists())
        return -1;
    // The listing's own descriptor is counted while it is read.
    return int(descriptors.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size()) - 1;
}

int ProcessResources::threads() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // "Threads:" is 8 characters long; what follows is trimmed of its tab before it is read as a
    // number.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("Threads:"))
            return line.mid(8).trimmed().toInt();
    return -1;
}
