#pragma once

#include <QtGlobal>

#include <atomic>
#include <thread>

// A TCP listener on 127.0.0.1 that accepts and drops connections on a thread of its own, so it
// adds no work to the event loop being measured. It can stop listening (connections are then
// refused) and listen again on the same port.
class LoopbackListener {
public:
    LoopbackListener();
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener &) = delete;
    LoopbackListener &operator=(const LoopbackListener &) = delete;

    quint16 port() const { return m_port; }
    void open();
    void close();

private:
    void acceptUntilClosed(int fd);

    quint16 m_port = 0;
    int m_fd = -1;
    std::thread m_acceptor;
};
