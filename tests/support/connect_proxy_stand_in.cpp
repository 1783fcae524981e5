/*
 * Counts incoming connections and answers a request once its header has fully arrived, driven by
 * the event loop.
 */
#include "connect_proxy_stand_in.h"

#include <QTcpSocket>

ConnectProxyStandIn::ConnectProxyStandIn() {
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, &ConnectProxyStandIn::answer);
}

int ConnectProxyStandIn::connections() {
    // Takes in a waiting connection without blocking, even if the event loop has not run.
    m_server.waitForNewConnection(0);
    answer();
    return m_connections;
}

void ConnectProxyStandIn::answer() {
    while (QTcpSocket *client = m_server.nextPendingConnection()) {
        ++m_connections;
        connect(client, &QTcpSocket::readyRead, client, [client] {
            // Peeking leaves the bytes in place, so a header that arrives in two parts is seen
            // whole.
            if (!client->peek(client->bytesAvailable()).contains("\r\n\r\n"))
                return; // the rest of the request is still on its way
            client->readAll();
            client->write("HTTP/1.1 200 Connection established\r\n\r\n");
        });
    }
}
