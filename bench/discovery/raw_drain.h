#pragma once

// The machine's own limit for taking datagrams off a UDP socket: a bare recvmmsg loop, with
// nothing done per datagram, draining replies that wait in the socket's buffer. The program's
// ingest rate is compared with it.
class RawDrain {
public:
    struct Result {
        long long received = 0;
        double datagramsPerSecond = 0;
        bool bufferForced = false;
    };

    // Sends `count` reply-sized datagrams over loopback into a socket whose receive buffer is
    // forced large enough to hold them, then times draining them.
    static Result measure(int count);
};
