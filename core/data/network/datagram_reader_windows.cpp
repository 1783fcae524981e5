#include "core/data/network/datagram_reader.h"

#include <array>
#include <cstring>
#include <memory>

// Windows sockets first: the headers after it build on its declarations.
#include <winsock2.h>

#include <mswsock.h>
#include <ws2tcpip.h>

namespace zelk {

namespace {

// As many datagrams are taken per turn as the Linux reader takes per call.
constexpr int datagramsPerTurn = 64;
// The largest IPv4 datagram arrives whole.
constexpr std::size_t slotSize = 65536;

// The event set when datagrams arrive on the socket (which this also makes non-blocking), and
// that the reader's owner sets to wake it.
qintptr arrivalEvent(qintptr socket) {
    const WSAEVENT event = ::WSACreateEvent();
    ::WSAEventSelect(SOCKET(socket), event, FD_READ);
    return reinterpret_cast<qintptr>(event);
}

LPFN_WSARECVMSG receiveMessageFunction(SOCKET socket) {
    LPFN_WSARECVMSG function = nullptr;
    GUID id = WSAID_WSARECVMSG;
    DWORD bytes = 0;
    if (::WSAIoctl(socket, SIO_GET_EXTENSION_FUNCTION_POINTER, &id, sizeof id, &function,
                   sizeof function, &bytes, nullptr, nullptr) != 0)
        return nullptr;
    return function;
}

uint interfaceOf(WSAMSG &header) {
    for (WSACMSGHDR *control = WSA_CMSG_FIRSTHDR(&header); control;
         control = WSA_CMSG_NXTHDR(&header, control))
        if (control->cmsg_level == IPPROTO_IP && control->cmsg_type == IP_PKTINFO) {
            IN_PKTINFO info{};
            std::memcpy(&info, WSA_CMSG_DATA(control), sizeof info);
            return uint(info.ipi_ifindex);
        }
    return 0;
}

} // namespace

DatagramReader::DatagramReader(qintptr socketDescriptor, Deliver deliver)
    : m_fd(socketDescriptor), m_wake(arrivalEvent(socketDescriptor)), m_deliver(std::move(deliver)),
      m_thread([this] { run(); }) {}

DatagramReader::~DatagramReader() {
    m_stopping = true;
    ::WSASetEvent(reinterpret_cast<WSAEVENT>(m_wake));
    m_thread.join();
    ::WSAEventSelect(SOCKET(m_fd), nullptr, 0);
    ::WSACloseEvent(reinterpret_cast<WSAEVENT>(m_wake));
}

void DatagramReader::batchTaken() {
    m_batchInFlight = false;
    ::WSASetEvent(reinterpret_cast<WSAEVENT>(m_wake));
}

// The event is cleared before the reader reads again: a datagram that comes after the read sets
// it anew. Without room, the socket's arrivals wake the reader once and then wait for a read.
void DatagramReader::wait(bool) {
    const auto event = reinterpret_cast<WSAEVENT>(m_wake);
    ::WSAWaitForMultipleEvents(1, &event, FALSE, WSA_INFINITE, FALSE);
    ::WSAResetEvent(event);
}

// Reads what the socket holds, one datagram per WSARecvMsg call and at most datagramsPerTurn;
// false when it held nothing more.
bool DatagramReader::readAvailable(Batch &pending) {
    static thread_local const std::unique_ptr<char[]> buffer(new char[slotSize]);
    static thread_local const LPFN_WSARECVMSG receive = receiveMessageFunction(SOCKET(m_fd));
    if (!receive)
        return false;
    for (int i = 0; i < datagramsPerTurn; ++i) {
        sockaddr_in sender{};
        alignas(WSACMSGHDR) std::array<char, WSA_CMSG_SPACE(sizeof(IN_PKTINFO))> control{};
        WSABUF data{ULONG(slotSize), buffer.get()};
        WSAMSG header{};
        header.name = reinterpret_cast<sockaddr *>(&sender);
        header.namelen = sizeof sender;
        header.lpBuffers = &data;
        header.dwBufferCount = 1;
        header.Control = {ULONG(control.size()), control.data()};
        DWORD received = 0;
        if (receive(SOCKET(m_fd), &header, &received, nullptr, nullptr) != 0) {
            // A datagram larger than the buffer, or the reset of an earlier send, is skipped.
            const int error = ::WSAGetLastError();
            if (error == WSAEMSGSIZE || error == WSAECONNRESET)
                continue;
            return false;
        }
        Datagram datagram;
        datagram.payload = QByteArray(buffer.get(), int(received));
        datagram.sender = QHostAddress(ntohl(sender.sin_addr.s_addr));
        datagram.senderPort = ntohs(sender.sin_port);
        datagram.interfaceIndex = interfaceOf(header);
        pending.push_back(std::move(datagram));
    }
    return true;
}

} // namespace zelk
