#pragma once

#include "core/data/datasources/device_udp_datasource.h"

#include <QList>
#include <QPair>

#include <exception>

// A transport without a socket: counts binds, records sends, and lets the test publish datagrams
// (emit datagramReceived directly).
class FakeDeviceUdpDatasource final : public zelk::DeviceUdpDatasource {
    Q_OBJECT
public:
    int initSocketCalls = 0;
    QList<QPair<QString, int>> broadcasts;
    // When set, every initSocket and sendBroadcast fails with it.
    std::exception_ptr failure;

    QCoro::Task<> initSocket() override;
    QList<QPair<QHostAddress, int>> unicasts;

    QCoro::Task<> sendBroadcast(QString message, int port) override;
    bool sendUnicast(const QByteArray &bytes, const QHostAddress &address, int port) override;
};
