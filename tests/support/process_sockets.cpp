/*
 * Finds this process's sockets by joining two views the kernel gives. Rows of a socket table that
 * pass a predicate yield a set of inodes, and the links in /proc/self/fd tell which of those
 * inodes this process holds. The TCP counters are the same join, with a predicate on the remote
 * port and the connection state.
 */
#include "process_sockets.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <unistd.h>

namespace process_sockets {

namespace {

// Positions in a data row after splitting at spaces; the header's words split differently, so they
// don't apply to it.
constexpr int remoteAddressColumn = 2;
constexpr int stateColumn = 3;
constexpr int inodeColumn = 9;
// TCP states in /proc/net/tcp: a connection made, and one still trying.
const QByteArray established = QByteArrayLiteral("01");
const QByteArray synSent = QByteArrayLiteral("02");

// Inodes of the sockets whose row the predicate accepts.
QSet<QByteArray> inodesInTable(const QString &table,
                               const std::function<bool(const Row &)> &accepted) {
    QFile file(table);
    QSet<QByteArray> inodes;
    if (!file.open(QIODevice::ReadOnly))
        return inodes;
    file.readLine(); // header
    while (!file.atEnd()) {
        const Row columns = file.readLine().simplified().split(' ');
        // The size check comes first, so a predicate may index any column up to the inode without
        // checking.
        if (columns.size() > inodeColumn && accepted(columns))
            inodes.insert(columns.at(inodeColumn));
    }
    return inodes;
}

} // namespace

int countInTable(const QString &table, const std::function<bool(const Row &)> &accepted) {
    const QSet<QByteArray> inodes = inodesInTable(table, accepted);
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    // Sockets are neither files nor folders; QDir::System makes entryList include them.
    for (const QString &fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char target[64] = {};
        const QByteArray link = fds.filePath(fd).toLocal8Bit();
        // readlink writes no terminator; the byte held back stays zero and ends the text.
        if (::readlink(link.constData(), target, sizeof target - 1) < 0)
            continue;
        // A socket's link reads "socket:[inode]".
        const QByteArray text(target);
        // "socket:[12345]" loses its first 8 characters and the closing bracket, leaving "12345".
        // Descriptors are counted, so a duplicated socket counts twice.
        if (text.startsWith("socket:[") && inodes.contains(text.mid(8).chopped(1)))
            ++count;
    }
    return count;
}

bool endsInPort(const QByteArray &column, quint16 port) {
    // Port 80 gives ":0050" and port 30303 gives ":765F", in the kernel's upper-case digits.
    const QByteArray suffix = ':' + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    return column.endsWith(suffix);
}

namespace {

// TCP sockets of this process to the port in that state.
int tcpSocketsTo(quint16 port, const QByteArray &state) {
    // Testing the remote column leaves out the accepted end of a connection when the server runs
    // in this process too, since there the port is the local one.
    return countInTable(QStringLiteral("/proc/net/tcp"), [port, &state](const Row &row) {
        return endsInPort(row.at(remoteAddressColumn), port) && row.at(stateColumn) == state;
    });
}

} // namespace

int tcpConnectionsTo(quint16 port) {
    return tcpSocketsTo(port, established);
}

int tcpAttemptsTo(quint16 port) {
    return tcpSocketsTo(port, synSent);
}

} // namespace process_sockets
