#include "core/data/network/udp_port_holder.h"

#include <QFileInfo>
#include <QList>

#include <vector>

// Windows sockets first: the headers after it build on its declarations.
#include <winsock2.h>

#include <iphlpapi.h>
#include <windows.h>
#include <ws2tcpip.h>

namespace zelk {

namespace {

// The processes with an IPv4 UDP socket on the port, from the system's table, in its order.
QList<DWORD> processesOn(quint16 port) {
    std::vector<char> table;
    DWORD size = 0;
    ULONG result = ERROR_INSUFFICIENT_BUFFER;
    // The table may grow between asking for its size and reading it.
    for (int attempt = 0; attempt < 4 && result == ERROR_INSUFFICIENT_BUFFER; ++attempt) {
        table.resize(size);
        result = ::GetExtendedUdpTable(table.data(), &size, FALSE, AF_INET, UDP_TABLE_OWNER_PID, 0);
    }
    QList<DWORD> owners;
    if (result != NO_ERROR)
        return owners;
    const auto *rows = reinterpret_cast<const MIB_UDPTABLE_OWNER_PID *>(table.data());
    for (DWORD i = 0; i < rows->dwNumEntries; ++i)
        if (ntohs(u_short(rows->table[i].dwLocalPort)) == port &&
            !owners.contains(rows->table[i].dwOwningPid))
            owners.append(rows->table[i].dwOwningPid);
    return owners;
}

// "name.exe (PID 1234)", or the PID alone when the process cannot be looked into.
QString describe(DWORD pid) {
    QString name;
    if (const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid)) {
        wchar_t path[MAX_PATH * 2];
        DWORD length = DWORD(std::size(path));
        if (::QueryFullProcessImageNameW(process, 0, path, &length))
            name = QFileInfo(QString::fromWCharArray(path, int(length))).fileName();
        ::CloseHandle(process);
    }
    return (name.isEmpty() ? QStringLiteral("um programa não identificado") : name) +
           QStringLiteral(" (PID ") + QString::number(pid) + u')';
}

} // namespace

QString udp_port_holder::find(quint16 port, const QString &) {
    const QList<DWORD> owners = processesOn(port);
    return owners.isEmpty() ? QString() : describe(owners.first());
}

QStringList udp_port_holder::others(quint16 port, quint64 ownSocket, const QString &) {
    QStringList described;
    for (const DWORD pid : processesOn(port))
        if (pid != ownSocket)
            described.append(describe(pid));
    return described;
}

} // namespace zelk
