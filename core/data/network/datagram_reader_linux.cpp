/*
 * Fills the pending batch from the socket with recvmmsg and sleeps in poll when there is nothing
 * to do. The constructor starts the thread, which goes through readAvailable, delivery and wait
 * until the destructor stops it. An eventfd links the two sides: batchTaken and the destructor
 * change an atomic flag first and write to the eventfd second, so the woken reader sees the new
 * flag.
 */
#include "core/data/network/datagram_reader.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zelk {

namespace {

constexpr int slotCount = 64;
// The largest IPv4 datagram arrives whole.
constexpr std::size_t slotSize = 65536;
constexpr std::size_t controlSize = CMSG_SPACE(sizeof(in_pktinfo));

uint interfaceOf(msghdr &header) {
    for (cmsghdr *control = CMSG_FIRSTHDR(&header); control;
         control = CMSG_NXTHDR(&header, control))
        if (control->cmsg_level == IPPROTO_IP && control->cmsg_type == IP_PKTINFO) {
            in_pktinfo info{};
            std::memcpy(&info, CMSG_DATA(control), sizeof info);
            return uint(info.ipi_ifindex);
        }
    // No control message named a card; the system numbers its cards from 1, so 0 stays free for
    // this.
    return 0;
}

} // namespace

// m_thread is declared last in the class, so the eventfd, the callback and both flags exist before
// run() starts using them.
DatagramReader::DatagramReader(qintptr socketDescriptor, Deliver deliver)
    : m_fd(socketDescriptor), m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      m_deliver(std::move(deliver)), m_thread([this] { run(); }) {}

DatagramReader::~DatagramReader() {
    m_stopping = true;
    const quint64 one = 1;
    (void)!::write(int(m_wake), &one, sizeof one);
    // The eventfd is closed only after the join, because until then the reader may still poll or
    // read it.
    m_thread.join();
    ::close(int(m_wake));
}

void DatagramReader::batchTaken() {
    m_batchInFlight = false;
    const quint64 one = 1;
    (void)!::write(int(m_wake), &one, sizeof one);
}

void DatagramReader::wait(bool forSocket) {
    // With events at 0, waiting datagrams do not end the poll while pending is full; otherwise the
    // reader would spin without being able to read.
    std::array<pollfd, 2> watched{
        {{int(m_wake), POLLIN, 0}, {int(m_fd), short(forSocket ? POLLIN : 0), 0}}};
    ::poll(watched.data(), watched.size(), -1);
    // The read sets the counter back to zero, merging several wakes into one; left unread, it
    // would make every later poll return at once.
    if (watched[0].revents & POLLIN) {
        quint64 count = 0;
        (void)!::read(int(m_wake), &count, sizeof count);
    }
}

// Reads what the socket holds, up to one recvmmsg call; false when it held nothing more.
bool DatagramReader::readAvailable(Batch &pending) {
    // Not zeroed: the system writes only what arrives, so the slots cost memory once used.
    static thread_local const std::unique_ptr<char[]> buffers(new char[slotCount * slotSize]);
    static thread_local std::vector<char> controls(slotCount * controlSize);
    std::array<mmsghdr, slotCount> messages{};
    std::array<iovec, slotCount> vectors{};
    std::array<sockaddr_in, slotCount> senders{};
    for (int i = 0; i < slotCount; ++i) {
        vectors[i] = {buffers.get() + i * slotSize, slotSize};
        msghdr &header = messages[i].msg_hdr;
        header.msg_iov = &vectors[i];
        header.msg_iovlen = 1;
        header.msg_name = &senders[i];
        header.msg_namelen = sizeof senders[i];
        header.msg_control = controls.data() + i * controlSize;
        header.msg_controllen = controlSize;
    }
    const int received = ::recvmmsg(int(m_fd), messages.data(), slotCount, MSG_DONTWAIT, nullptr);
    if (received <= 0)
        return false;
    for (int i = 0; i < received; ++i) {
        Datagram datagram;
        datagram.payload = QByteArray(buffers.get() + i * slotSize, int(messages[i].msg_len));
        datagram.sender = QHostAddress(ntohl(senders[i].sin_addr.s_addr));
        datagram.senderPort = ntohs(senders[i].sin_port);
        datagram.interfaceIndex = interfaceOf(messages[i].msg_hdr);
        pending.push_back(std::move(datagram));
    }
    // A full call (64 of 64) may have left more behind, so run() reads again before it sleeps; 10
    // of 64 means the socket was emptied.
    return received == slotCount;
}

} // namespace zelk
