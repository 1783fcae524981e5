#pragma once

#include <winsock2.h>

namespace zelk::winsock_session {

// Windows sockets work only once the process started them; Qt does so when its own sockets come
// first, this makes sure for the sockets made natively. Started once, kept for the process.
inline void ensureStarted() {
    static const bool started = [] {
        WSADATA data{};
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    (void)started;
}

} // namespace zelk::winsock_session
