#pragma once

#include "simulated_device.h"

#include <QHash>
#include <QList>
#include <QString>

#include <netinet/in.h>

// Hears probes on the discovery port and answers each with the replies of every simulated
// device, sent to the probe's sender from each device's own address.
class DeviceSimulator {
public:
    QString listenAddress = QStringLiteral("255.255.255.255");
    quint16 port = 30303;
    QList<SimulatedDevice> devices;
    int repeat = 1;
    bool once = false;
    bool quiet = false;

    // Opens the sockets; false with a message on standard error when one cannot be opened.
    bool open();
    // Answers probes until the process is stopped (or after one probe with `once`).
    int run();

private:
    int senderFor(const QString &fromAddress);
    void answer(const sockaddr_in &prober);

    int m_listener = -1;
    QHash<QString, int> m_senders;
};
