/*
 * Finds the process behind a UDP port in two steps through the process file system. The socket
 * tables for IPv4 and IPv6 give the inodes of the sockets bound to the port; then the open file
 * links of each process are searched for one of those inodes. The first process that matches is
 * named by its command and PID.
 */
#include "data/network/udp_port_holder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace zelk {

namespace {

// Positions after splitting a table row at white space, the row number being field 0.
constexpr int localAddressField = 1;
constexpr int inodeField = 9;

// The socket tables of the calling thread's namespace; /proc/net follows the main thread.
QString netDirectory(const QString &procRoot) {
    const QString threadSelf = procRoot + QStringLiteral("/thread-self/net");
    return QFileInfo::exists(threadSelf) ? threadSelf : procRoot + QStringLiteral("/net");
}

// The inodes of the sockets bound to the port, from one table ("udp" or "udp6").
void collectInodes(const QString &table, quint16 port, QSet<QByteArray> &inodes) {
    QFile file(table);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // The tables write ports as four upper-case hex digits: 30303 becomes 765F and 80 becomes
    // 0050.
    const QByteArray portHex = QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    file.readLine(); // the column titles
    for (QByteArray line = file.readLine(); !line.isEmpty(); line = file.readLine()) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() <= inodeField)
            continue;
        const QByteArray &local = fields.at(localAddressField);
        if (local.mid(local.lastIndexOf(':') + 1).toUpper() == portHex &&
            fields.at(inodeField) != "0")
            inodes.insert(fields.at(inodeField));
    }
}

QString commandOf(const QString &processDirectory) {
    QFile comm(processDirectory + QStringLiteral("/comm"));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(comm.readAll()).trimmed();
}

bool holdsOneOf(const QString &processDirectory, const QSet<QByteArray> &links) {
    const QDir fds(processDirectory + QStringLiteral("/fd"));
    // The links point at no real file, and QDir lists such links only with the System filter.
    const QStringList names = fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names)
        if (links.contains(QFile::symLinkTarget(fds.filePath(name)).toUtf8().split('/').last()))
            return true;
    return false;
}

} // namespace

QString UdpPortHolder::find(quint16 port, const QString &procRoot) {
    const QString net = netDirectory(procRoot);
    QSet<QByteArray> inodes;
    collectInodes(net + QStringLiteral("/udp"), port, inodes);
    collectInodes(net + QStringLiteral("/udp6"), port, inodes);
    // With no socket on the port, the costly walk through all processes is skipped.
    if (inodes.isEmpty())
        return {};
    QSet<QByteArray> links;
    for (const QByteArray &inode : inodes)
        links.insert("socket:[" + inode + ']');

    const QStringList processes = QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : processes) {
        bool numeric = false;
        // Directories that are not processes have names that are not numbers.
        pid.toInt(&numeric);
        const QString directory = procRoot + u'/' + pid;
        if (numeric && holdsOneOf(directory, links))
            return commandOf(directory) + QStringLiteral(" (PID ") + pid + u')';
    }
    return {};
}

} // namespace zelk
