#pragma once

#include <QObject>
#include <QTcpServer>

// An HTTP proxy on loopback that answers every CONNECT with "200 Connection established" and
// holds the tunnel open, whether or not the target exists: a client that goes through it sees
// every device as reachable. Counts the connections that reach it.
class ConnectProxyStandIn : public QObject {
    Q_OBJECT
public:
    ConnectProxyStandIn();

    quint16 port() const { return m_server.serverPort(); }
    // Connections accepted so far, those still waiting in the listen queue included.
    int connections();

private:
    void answer();

    QTcpServer m_server;
    int m_connections = 0;
};
