/*
 * Answers discovery probes over UDP with plain blocking sockets. open() must succeed before run():
 * it binds the listener and one sending socket for each distinct source address, kept in
 * m_senders. run() then waits for datagrams, and answer() sends the devices' payloads back to each
 * prober through those sockets. All of it happens in one thread, so probes that arrive during an
 * answer wait in the listener's receive buffer.
 */
#include "device_simulator.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QByteArray probeMarker = "Discovery:";

// Accepts dotted IPv4 text only: host names and empty text fail, which is why senderFor handles
// the empty address itself.
bool parseAddress(const QString &text, in_addr *address) {
    return ::inet_pton(AF_INET, text.toLatin1().constData(), address) == 1;
}

QString describe(const sockaddr_in &address) {
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return QStringLiteral("%1:%2").arg(QString::fromLatin1(text)).arg(ntohs(address.sin_port));
}

// Returns a bound UDP socket that the caller owns, or -1. Port 0 lets the system pick a free port.
// The sharing options are set before bind because that is when the port conflict is decided.
int boundSocket(const in_addr &address, quint16 port, bool shared) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return -1;
    const int on = 1;
    if (shared) {
        // Shares the port with an application listening on the same machine.
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
    }
    ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr = address;
    local.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&local), sizeof local) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

long long monotonicNanoseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // Two seconds and 5 ns give 2'000'000'005; the LL factor keeps the product in 64 bits.
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

} // namespace

bool DeviceSimulator::open() {
    in_addr listen{};
    if (!parseAddress(listenAddress, &listen)) {
        std::fprintf(stderr, "device-sim: not an IPv4 address: %s\n", qPrintable(listenAddress));
        return false;
    }
    m_listener = boundSocket(listen, port, true);
    if (m_listener < 0) {
        std::fprintf(stderr, "device-sim: cannot listen on %s:%u: %s\n", qPrintable(listenAddress),
                     port, std::strerror(errno));
        return false;
    }
    // Opening every sender now makes a wrong source address fail at the start and not at the first
    // probe.
    for (const SimulatedDevice &device : devices)
        if (senderFor(device.from) < 0)
            return false;
    return true;
}

int DeviceSimulator::senderFor(const QString &fromAddress) {
    // Devices with the same source address share one socket.
    if (const auto it = m_senders.constFind(fromAddress); it != m_senders.cend())
        return it.value();
    in_addr address{};
    // An empty address binds to any, which leaves the choice of source address to the system when
    // it sends.
    address.s_addr = htonl(INADDR_ANY);
    if (!fromAddress.isEmpty() && !parseAddress(fromAddress, &address)) {
        std::fprintf(stderr, "device-sim: not an IPv4 address: %s\n", qPrintable(fromAddress));
        return -1;
    }
    const int fd = boundSocket(address, 0, false);
    if (fd < 0) {
        std::fprintf(stderr, "device-sim: cannot send from %s: %s\n", qPrintable(fromAddress),
                     std::strerror(errno));
        return -1;
    }
    m_senders.insert(fromAddress, fd);
    return fd;
}

int DeviceSimulator::run() {
    std::printf("device-sim: listening on %s:%u as %lld device(s)\n", qPrintable(listenAddress),
                port, static_cast<long long>(devices.size()));
    // Output to a pipe is buffered, so without the flush a parent process waiting for this line
    // might not see it.
    std::fflush(stdout);
    // Larger than any UDP payload over IPv4, so no probe is cut short.
    QByteArray buffer(65535, Qt::Uninitialized);
    for (;;) {
        sockaddr_in prober{};
        // recvfrom overwrites the size, so it is set again for each datagram.
        socklen_t proberSize = sizeof prober;
        const ssize_t size = ::recvfrom(m_listener, buffer.data(), buffer.size(), 0,
                                        reinterpret_cast<sockaddr *>(&prober), &proberSize);
        if (size < 0) {
            // A signal handler interrupted the wait; nothing is wrong with the socket.
            if (errno == EINTR)
                continue;
            std::perror("device-sim: receive");
            return 1;
        }
        // Searches only the bytes just received; the rest of the buffer may hold an earlier
        // datagram. The marker may stand anywhere in it.
        if (!QByteArrayView(buffer.constData(), size).contains(probeMarker))
            continue;
        answer(prober);
        if (once)
            return 0;
    }
}

void DeviceSimulator::answer(const sockaddr_in &prober) {
    int sent = 0;
    int failed = 0;
    const long long start = monotonicNanoseconds();
    // Repeats go round the whole list: devices A and B with repeat 2 send A, B, A, B.
    for (int round = 0; round < repeat; ++round) {
        for (const SimulatedDevice &device : devices) {
            const QByteArray payload = device.payload();
            // Relies on open() having stored a sender for this address: value() would give 0 for
            // an unknown key, so devices must not be added after open().
            const ssize_t result =
                ::sendto(m_senders.value(device.from), payload.constData(), payload.size(), 0,
                         reinterpret_cast<const sockaddr *>(&prober), sizeof prober);
            // Counts what the kernel accepted for sending, which does not prove that it arrived.
            result < 0 ? ++failed : ++sent;
        }
    }
    // Taken before printing, so the output does not count in the time.
    const long long end = monotonicNanoseconds();
    if (quiet)
        return;
    // The monotonic clock is shared by all processes: a benchmark can line its own times up
    // with these.
    std::printf("device-sim: probe from %s, %d replies sent", qPrintable(describe(prober)), sent);
    if (failed > 0)
        std::printf(", %d failed", failed);
    std::printf(" in %.1f ms [monotonic ns %lld %lld]\n", (end - start) / 1e6, start, end);
    std::fflush(stdout);
}
