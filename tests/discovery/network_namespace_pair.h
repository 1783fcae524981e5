#pragma once

#include <QString>
#include <QStringList>

// Two network namespaces joined by a veth pair, named after this process so that parallel runs
// do not meet: "app" holds 10.77.0.1/24 on `appLink` with a default route on it (so that
// 255.255.255.255 has somewhere to go), "sim" holds 10.77.0.11, .12 and .13, and 192.168.50.7
// for a device on the wrong subnet. addSecondSubnet() gives "app" a second card, `secondLink`
// with 10.78.0.1/24, joined to a third namespace "sim2" that holds 10.78.0.21.
// addRoutedSubnet() puts a namespace "router" (10.79.0.2, forwarding) after a third card of
// "app", `routerLink` with 10.79.0.1/24, and behind it "far" on 10.80.0.0/24 holding
// 10.80.0.21; "app" reaches 10.80.0.0/24 through the router, which passes no broadcast. All are
// deleted on destruction, whatever happened in between. Needs root and the `ip` command.
class NetworkNamespacePair {
public:
    NetworkNamespacePair();
    ~NetworkNamespacePair();
    NetworkNamespacePair(const NetworkNamespacePair &) = delete;
    NetworkNamespacePair &operator=(const NetworkNamespacePair &) = delete;

    // Sets the pair up; the failing command and its error output, or empty text.
    QString create();
    QString addSecondSubnet();
    QString addRoutedSubnet();

    const QString app;
    const QString sim;
    const QString sim2;
    const QString router;
    const QString far;
    const QString appLink;
    const QString secondLink;
    const QString routerLink;

private:
    QString runSteps(const QList<QStringList> &steps);

    QStringList m_created;
};
