#pragma once

#include <QByteArray>
#include <QHash>
#include <QTcpServer>
#include <QUrl>

// A small HTTP server on 127.0.0.1 that serves planted files and answers 404 otherwise. A
// request can be held until release() is called.
class LocalPictureServer : public QObject {
    Q_OBJECT
public:
    LocalPictureServer();

    QHash<QString, QByteArray> files; // path -> body
    int requests = 0;
    bool holdReplies = false;

    QUrl urlOf(const QString &path) const;
    void release();
    void stop();

private:
    void answer(QTcpSocket *socket);
    void reply(QTcpSocket *socket, const QString &path);

    QTcpServer m_server;
    quint16 m_port = 0;
    QList<std::pair<QTcpSocket *, QString>> m_held;
};
