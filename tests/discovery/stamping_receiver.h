#pragma once

#include <QByteArray>
#include <QList>

// A plain UDP receiver on 127.0.0.1 that asks the system to stamp each datagram with its arrival
// time, so the gaps a test measures do not depend on when its event loop got round to reading.
class StampingReceiver {
public:
    struct Arrival {
        QByteArray payload;
        qint64 nanoseconds; // wall clock
    };

    explicit StampingReceiver(quint16 port);
    ~StampingReceiver();
    StampingReceiver(const StampingReceiver &) = delete;
    StampingReceiver &operator=(const StampingReceiver &) = delete;

    bool isBound() const { return m_bound; }
    // The system switches arrival stamps on a little after the first socket asks for them;
    // until then a datagram is stamped when it is read. Waits until a datagram sent a while
    // before its reading carries the time it arrived.
    bool waitUntilStamping();
    // Every datagram waiting, without blocking.
    QList<Arrival> readAll();

private:
    int m_fd;
    bool m_bound = false;
};
