#pragma once

#include <QtGlobal>

// A listener on 127.0.0.1 that never accepts and whose queue is already full: a connection
// attempt to it gets no answer and stays pending until the system gives up, minutes later. It
// listens on the port given (one that another listener used before, for instance) or on a free
// one.
class HangingListener {
public:
    explicit HangingListener(quint16 port = 0);
    ~HangingListener();
    HangingListener(const HangingListener &) = delete;
    HangingListener &operator=(const HangingListener &) = delete;

    bool isReady() const { return m_filler >= 0; }
    quint16 port() const { return m_port; }

private:
    qintptr m_fd = -1;
    qintptr m_filler = -1;
    quint16 m_port = 0;
};
