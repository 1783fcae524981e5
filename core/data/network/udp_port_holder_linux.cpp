/*
 * Finds who holds a UDP port by joining two views of the process file system on the socket inode.
 * socketsOn gathers inodes and user ids from the udp and udp6 tables, then holdersOf matches them
 * against the open files of each process. It removes what it matches from the hash it is given, so
 * what remains are sockets without a visible program, which others describes by user. Files and
 * directories that cannot be read count as empty, so missing permission shortens the answer
 * instead of raising an error.
 */
#include "core/data/network/udp_port_holder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <pwd.h>
#include <unistd.h>

namespace zelk {

namespace {

// Positions in a table line once it is split at spaces, counted from 0.
constexpr int localAddressField = 1;
constexpr int userField = 7;
constexpr int inodeField = 9;

// The socket tables of the calling thread's namespace; /proc/net follows the main thread.
QString netDirectory(const QString &procRoot) {
    const QString threadSelf = procRoot + QStringLiteral("/thread-self/net");
    return QFileInfo::exists(threadSelf) ? threadSelf : procRoot + QStringLiteral("/net");
}

// The inodes of the sockets bound to the port, with their owners' user ids, from one table
// ("udp" or "udp6").
void collectInodes(const QString &table, quint16 port, QHash<QByteArray, uint> &inodes) {
    QFile file(table);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // The tables write ports as four hexadecimal digits: 5353 becomes "14E9" and 80 becomes
    // "0050".
    const QByteArray portHex = QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    file.readLine(); // the column titles
    for (QByteArray line = file.readLine(); !line.isEmpty(); line = file.readLine()) {
        // The columns are padded with runs of spaces; simplified reduces each run to one, without
        // which the field positions would shift.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() <= inodeField)
            continue;
        const QByteArray &local = fields.at(localAddressField);
        // Only the part after the last colon counts, so "0100007F:14E9" matches port 5353 whatever
        // the local address is. Inode 0 cannot be matched to an open file.
        if (local.mid(local.lastIndexOf(':') + 1).toUpper() == portHex &&
            fields.at(inodeField) != "0")
            inodes.insert(fields.at(inodeField), fields.at(userField).toUInt());
    }
}

QString commandOf(const QString &processDirectory) {
    QFile comm(processDirectory + QStringLiteral("/comm"));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(comm.readAll()).trimmed();
}

// The socket inodes among `inodes` that the process holds.
QSet<QByteArray> heldOf(const QString &processDirectory, const QHash<QByteArray, uint> &inodes) {
    QSet<QByteArray> held;
    const QDir fds(processDirectory + QStringLiteral("/fd"));
    // The link of a socket leads to no real file, so QDir lists it only with the System filter.
    const QStringList names = fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QString target = QFile::symLinkTarget(fds.filePath(name));
        // Looked for anywhere in the text, since Qt may put the directory in front of a link's
        // target.
        if (!target.contains(QStringLiteral("socket:[")))
            continue;
        // "socket:[45678]" is cut after the bracket to "45678]", then loses its last character.
        const QByteArray inode = target.section(u'[', 1).chopped(1).toUtf8();
        if (inodes.contains(inode))
            held.insert(inode);
    }
    return held;
}

QHash<QByteArray, uint> socketsOn(quint16 port, const QString &procRoot) {
    const QString net = netDirectory(procRoot);
    QHash<QByteArray, uint> inodes;
    collectInodes(net + QStringLiteral("/udp"), port, inodes);
    collectInodes(net + QStringLiteral("/udp6"), port, inodes);
    return inodes;
}

// "name (PID 1234)" of each process that holds one of the sockets, in the order of the process
// table; the sockets found are taken out of `inodes`.
QStringList holdersOf(QHash<QByteArray, uint> &inodes, const QString &procRoot) {
    QStringList holders;
    const QStringList processes = QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : processes) {
        if (inodes.isEmpty())
            break;
        bool numeric = false;
        pid.toInt(&numeric);
        // The process file system also has directories that are not processes; only numeric names
        // are process ids.
        if (!numeric)
            continue;
        const QString directory = procRoot + u'/' + pid;
        const QSet<QByteArray> held = heldOf(directory, inodes);
        if (held.isEmpty())
            continue;
        // A socket shared by several processes is therefore credited to the first one met, and the
        // walk can stop once every inode is matched.
        for (const QByteArray &inode : held)
            inodes.remove(inode);
        const QString name = commandOf(directory);
        holders.append((name.isEmpty() ? QStringLiteral("sem nome") : name) +
                       QStringLiteral(" (PID ") + pid + u')');
    }
    return holders;
}

QString userDescription(uint uid) {
    if (uid == ::getuid())
        return QStringLiteral("um programa não identificado");
    const passwd *user = ::getpwuid(uid);
    // A user id needs no account entry; without one the number alone is given.
    if (!user)
        return QStringLiteral("um programa do usuário de UID %1").arg(uid);
    return QStringLiteral("um programa do usuário %1 (UID %2)")
        .arg(QString::fromLocal8Bit(user->pw_name))
        .arg(uid);
}

} // namespace

QString udp_port_holder::find(quint16 port, const QString &procRoot) {
    QHash<QByteArray, uint> inodes = socketsOn(port, procRoot);
    const QStringList holders = holdersOf(inodes, procRoot);
    // Unlike others, this does not leave out the program's own sockets.
    return holders.isEmpty() ? QString() : holders.first();
}

QStringList udp_port_holder::others(quint16 port, quint64 ownSocket, const QString &procRoot) {
    QHash<QByteArray, uint> inodes = socketsOn(port, procRoot);
    // Removed before the walk, so this program is named only if it holds a further socket on the
    // port.
    inodes.remove(QByteArray::number(ownSocket));
    if (inodes.isEmpty())
        return {};
    QStringList described = holdersOf(inodes, procRoot);
    // Sockets whose program this user may not see: described by their owner.
    QSet<uint> users;
    // Collected in a set to get one description per user, not per socket: three unseen sockets of
    // user 1000 and one of user 0 give two entries.
    for (const uint uid : std::as_const(inodes))
        users.insert(uid);
    for (const uint uid : std::as_const(users))
        described.append(userDescription(uid));
    described.removeDuplicates();
    return described;
}

} // namespace zelk
