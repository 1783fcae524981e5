/*
 * Serves the planted files over loopback HTTP on a port the system picks, counts the requests and
 * can keep the answers back. A request goes from answer() to reply(), either directly or through
 * the held list that release() works off.
 */
#include "local_picture_server.h"

#include <QTcpSocket>

LocalPictureServer::LocalPictureServer() {
    m_server.listen(QHostAddress::LocalHost);
    m_port = m_server.serverPort();
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection())
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
    });
}

QUrl LocalPictureServer::urlOf(const QString &path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
}

void LocalPictureServer::answer(QTcpSocket *socket) {
    // readyRead may come before the request line is complete. Nothing is read then, and the next
    // readyRead tries again.
    if (!socket->canReadLine())
        return;
    const QList<QByteArray> requestLine = socket->readLine().split(' ');
    socket->readAll();
    ++requests;
    // "GET /a.png HTTP/1.1" gives "/a.png"; a line without a second word gives an empty path.
    const QString path = QString::fromLatin1(requestLine.value(1));
    if (holdReplies)
        m_held.append({socket, path});
    else
        reply(socket, path);
}

void LocalPictureServer::reply(QTcpSocket *socket, const QString &path) {
    const bool found = files.contains(path);
    const QByteArray body = found ? files.value(path) : QByteArrayLiteral("not found");
    QByteArray head = found ? QByteArrayLiteral("HTTP/1.1 200 OK\r\n")
                            : QByteArrayLiteral("HTTP/1.1 404 Not Found\r\n");
    head += "Content-Type: image/png\r\nLast-Modified: Mon, 01 Jan 2024 00:00:00 GMT\r\n"
            "Content-Length: " +
            QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
    socket->write(head + body);
    // Closes once the written bytes are sent, as "Connection: close" announces.
    socket->disconnectFromHost();
}

void LocalPictureServer::release() {
    holdReplies = false;
    for (const auto &[socket, path] : std::as_const(m_held))
        reply(socket, path);
    m_held.clear();
}

void LocalPictureServer::stop() {
    m_server.close();
}
