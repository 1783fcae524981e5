#pragma once

#include "core/data/datasources/device_udp_datasource.h"
#include "core/data/network/datagram_reader.h"

#include <QHostAddress>
#include <QList>

#include <chrono>
#include <memory>
#include <mutex>

namespace zelk {

class Ipv4Interface;
class ProbeRound;

class DeviceUdpDatasourceImpl final : public DeviceUdpDatasource {
    Q_OBJECT
public:
    static constexpr quint16 discoveryPort = 30303;
    static constexpr int probeRepetitions = 3;
    static constexpr std::chrono::milliseconds probePause{100};

    // Tests bind another port, send the probes elsewhere than the broadcast address and
    // shorten the pause; the application uses the defaults. The probes leave by every network
    // card only when they go to the broadcast address.
    explicit DeviceUdpDatasourceImpl(quint16 bindPort = discoveryPort,
                                     QHostAddress broadcastAddress = QHostAddress::Broadcast,
                                     std::chrono::milliseconds pause = probePause,
                                     QObject *parent = nullptr);
    ~DeviceUdpDatasourceImpl() override;

    QCoro::Task<> initSocket() override;
    QCoro::Task<> sendBroadcast(QString message, int port) override;
    bool sendUnicast(const QByteArray &bytes, const QHostAddress &address, int port) override;
    bool takeBatches(BatchWork work) override;
    bool isRepeatingHandledBatch() const override { return m_repeating; }
    QStringList otherReceivers() const override;

    // From now on the probes leave by this one card only (its limited and its subnet's directed
    // broadcast, not the routed one), and only datagrams that arrived on it are published. A
    // card that is missing or cannot broadcast leaves no card to probe from. Call it before the
    // first search: the reader thread reads the choice without a lock.
    void restrictToInterface(const QString &name);

private:
    // What one round of probes achieved.
    struct RoundResult {
        int sent = 0;
        int lastError = 0;
    };

    void bindSocket();
    void publish(std::vector<DatagramReader::Datagram> batch);
    QList<Ipv4Interface> probingCards(bool everyCard) const;
    ProbeRound probeRound(const QList<Ipv4Interface> &cards) const;
    bool accepts(const DatagramReader::Datagram &datagram) const;
    void deliver(DatagramReader::Batch batch);
    bool isDatagramStreamWatched() const;
    RoundResult sendRound(const QByteArray &bytes, quint16 port, const ProbeRound &round);
    QCoro::Task<> pauseBetweenProbes();

    const quint16 m_bindPort;
    const QHostAddress m_broadcastAddress;
    const std::chrono::milliseconds m_pause;

    qintptr m_fd = -1;
    // The one card to probe from and listen on; empty for every card.
    QString m_onlyInterface;
    int m_onlyInterfaceIndex = 0;
    // Run on the reader's thread; a lock because a listener may set it at any time.
    std::mutex m_batchWorkLock;
    BatchWork m_batchWork;
    bool m_repeating = false;
    // The batch whose work's result was last handed over, kept by the reader's thread and freed
    // there when the next one comes: the user-interface thread does not free thousands of
    // datagrams it never reads. Declared before the reader, which uses it until it stops.
    std::unique_ptr<DatagramReader::Batch> m_handedOver;
    // Reads off the user-interface thread; its batches are published here, one per turn of the
    // event loop.
    std::unique_ptr<DatagramReader> m_reader;
};

} // namespace zelk
