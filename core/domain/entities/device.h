#pragma once

#include "core/domain/entities/receiving_interface.h"

#include <QMetaType>
#include <QString>

namespace zelk {

// One device that answered the discovery probe. Immutable: a device that answers again is
// represented by a new record. A value the reply did not carry holds "---" (the port "80").
class Device {
public:
    static inline const QString placeholder = QStringLiteral("---");
    static inline const QString defaultPort = QStringLiteral("80");

    Device();
    Device(QString host, QString mac, QString ip, QString model, QString port, QString firmware,
           QString hardware);

    const QString &host() const { return m_host; }
    const QString &mac() const { return m_mac; }
    const QString &ip() const { return m_ip; }
    const QString &model() const { return m_model; }
    const QString &port() const { return m_port; }
    const QString &firmware() const { return m_firmware; }
    const QString &hardware() const { return m_hardware; }

    // The ASCII digits of `modelo`, leading zeros kept; empty when it has none.
    QString cleanModelId() const;
    // True when the MAC address is missing or one of the unconfigured addresses.
    bool hasZeroMac() const;
    QString webUrl() const;
    // The address of the model's picture, or empty text when the model has no number.
    QString imageUrl() const;

    // The network card the reply arrived on; unknown when the system did not tell.
    const ReceivingInterface &receivedOn() const { return m_receivedOn; }
    Device withReceivingInterface(ReceivingInterface receivedOn) const &;
    Device withReceivingInterface(ReceivingInterface receivedOn) &&;
    // True when the device's address lies outside the subnet of the card it answered on: the
    // computer reaches it only by broadcast, not at its address.
    bool isOutsideReceivingSubnet() const;

    friend bool operator==(const Device &, const Device &) = default;

private:
    QString m_host;
    QString m_mac;
    QString m_ip;
    QString m_model;
    QString m_port;
    QString m_firmware;
    QString m_hardware;
    ReceivingInterface m_receivedOn;
};

} // namespace zelk

Q_DECLARE_METATYPE(zelk::Device)
