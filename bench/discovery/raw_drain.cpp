/*
 * Fills a loopback UDP socket with identical replies and then times how quickly recvmmsg empties
 * it. Sending is finished before the clock starts, so the rate covers receiving alone. It is
 * worked out from the datagrams that were received, since the kernel drops those that do not fit
 * the buffer.
 */
#include "raw_drain.h"

#include <array>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int batchSize = 256;
constexpr int datagramCapacity = 2048;
constexpr int bufferBytes = 256 * 1024 * 1024;

// A reply of the usual size: six short lines.
constexpr char reply[] = "ZELK-SIM-000001\n02:5A:00:00:00:01\nB\n12\n3.2.0\n80";

} // namespace

RawDrain::Result RawDrain::measure(int count) {
    Result result;
    const int receiver = ::socket(AF_INET, SOCK_DGRAM, 0);
    const int sender = ::socket(AF_INET, SOCK_DGRAM, 0);
    // SO_RCVBUFFORCE may exceed the system's limit but needs a privilege. If it is refused, the
    // buffer keeps its usual size and holds fewer datagrams.
    result.bufferForced =
        ::setsockopt(receiver, SOL_SOCKET, SO_RCVBUFFORCE, &bufferBytes, sizeof bufferBytes) == 0;
    // The port stays 0, so the kernel chooses a free one; getsockname() then puts it into
    // `address`, which becomes the destination.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(receiver, reinterpret_cast<sockaddr *>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(receiver, reinterpret_cast<sockaddr *>(&address), &length);
    for (int i = 0; i < count; ++i)
        ::sendto(sender, reply, sizeof reply - 1, 0, reinterpret_cast<sockaddr *>(&address),
                 sizeof address);

    std::vector<std::array<char, datagramCapacity>> buffers(batchSize);
    std::array<mmsghdr, batchSize> messages{};
    std::array<iovec, batchSize> vectors{};
    std::array<sockaddr_in, batchSize> senders{};
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        // recvmmsg writes its results into the headers, so they are set up afresh for each call.
        for (int i = 0; i < batchSize; ++i) {
            vectors[i] = {buffers[i].data(), datagramCapacity};
            messages[i].msg_hdr = {};
            messages[i].msg_hdr.msg_iov = &vectors[i];
            messages[i].msg_hdr.msg_iovlen = 1;
            messages[i].msg_hdr.msg_name = &senders[i];
            messages[i].msg_hdr.msg_namelen = sizeof senders[i];
        }
        // With MSG_DONTWAIT an empty socket gives -1 instead of blocking, which ends the loop.
        const int got = ::recvmmsg(receiver, messages.data(), batchSize, MSG_DONTWAIT, nullptr);
        if (got <= 0)
            break;
        result.received += got;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    result.datagramsPerSecond = elapsed.count() > 0 ? result.received / elapsed.count() : 0;
    ::close(sender);
    ::close(receiver);
    return result;
}
