#pragma once

#include "data/datasources/device_udp_datasource.h"

#include <QHostAddress>
#include <QList>

#include <chrono>
#include <exception>

class QUdpSocket;

namespace zelk {

class DeviceUdpDatasourceImpl final : public DeviceUdpDatasource {
    Q_OBJECT
public:
    static constexpr quint16 discoveryPort = 30303;
    static constexpr int probeRepetitions = 3;
    static constexpr std::chrono::milliseconds probePause{100};
    // Datagrams read in one turn of the event loop before the rest wait for the next turn.
    static constexpr int readBatchSize = 64;
    static constexpr qint64 maxDatagramSize = 65535;

    // Tests bind another port, send the probes elsewhere than the broadcast address and
    // shorten the pause; the application uses the defaults.
    explicit DeviceUdpDatasourceImpl(quint16 bindPort = discoveryPort,
                                     QHostAddress broadcastAddress = QHostAddress::Broadcast,
                                     std::chrono::milliseconds pause = probePause,
                                     QObject *parent = nullptr);
    ~DeviceUdpDatasourceImpl() override;

    QCoro::Task<> initSocket() override;
    QCoro::Task<> sendBroadcast(QString message, int port) override;

    // The bound socket; null until the bind has succeeded.
    const QUdpSocket *socket() const { return m_socket; }

private:
    struct Datagram {
        QByteArray payload;
        QHostAddress sender;
        quint16 senderPort = 0;
    };

    void _bind();
    QUdpSocket *_openSocket();
    void _readPendingDatagrams();
    void _publish(QList<Datagram> batch);
    QCoro::Task<> _pause();

    const quint16 m_bindPort;
    const QHostAddress m_broadcastAddress;
    const std::chrono::milliseconds m_pause;

    QUdpSocket *m_socket = nullptr;
    // The one bind operation: started at the first initSocket, its failure kept for good.
    bool m_bindStarted = false;
    std::exception_ptr m_bindFailure;

    QByteArray m_readBuffer;
};

} // namespace zelk
