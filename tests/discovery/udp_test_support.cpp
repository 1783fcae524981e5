#include "udp_test_support.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QUdpSocket>

#include <unistd.h>

namespace udp_test_support {

quint16 freePort() {
    QUdpSocket probe;
    probe.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress);
    return probe.localPort();
}

namespace {

// Inodes of the UDP sockets bound to the port, from /proc/net/udp.
QSet<QByteArray> socketInodesBoundTo(quint16 port) {
    QFile table(QStringLiteral("/proc/net/udp"));
    QSet<QByteArray> inodes;
    if (!table.open(QIODevice::ReadOnly))
        return inodes;
    table.readLine(); // header
    const QByteArray portSuffix =
        ':' + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    while (!table.atEnd()) {
        const QList<QByteArray> columns = table.readLine().simplified().split(' ');
        if (columns.size() > 9 && columns.at(1).endsWith(portSuffix))
            inodes.insert(columns.at(9));
    }
    return inodes;
}

} // namespace

int socketsOfThisProcessBoundTo(quint16 port) {
    const QSet<QByteArray> inodes = socketInodesBoundTo(port);
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char target[64] = {};
        const QByteArray link = fds.filePath(fd).toLocal8Bit();
        if (::readlink(link.constData(), target, sizeof target - 1) < 0)
            continue;
        // A socket's link reads "socket:[inode]".
        const QByteArray text(target);
        if (text.startsWith("socket:[") && inodes.contains(text.mid(8).chopped(1)))
            ++count;
    }
    return count;
}

} // namespace udp_test_support
