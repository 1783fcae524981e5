#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// One device as the simulator plays it: the values it reports, the shape of its reply and the
// address it answers from.
class SimulatedDevice {
public:
    // Parses "key=value,key=value,..."; a backslash escapes the next character. Returns an
    // error text through `error` when the description is not understood.
    static SimulatedDevice fromDescription(const QString &description, QString *error);
    // The n-th generated device: distinct host name and MAC, models taken in turn.
    static SimulatedDevice generated(int index, const QString &fromAddress);

    QString from;
    QString host = QStringLiteral("zelk-sim");
    QString mac = QStringLiteral("02:5A:00:00:00:01");
    QString hardware = QStringLiteral("B");
    QString model = QStringLiteral("12");
    QString firmware = QStringLiteral("3.2.0");
    QString port = QStringLiteral("80");
    int lines = 6;
    bool crlf = false;
    int trailingNuls = 0;
    // When set, sent instead of the lines above.
    QByteArray raw;
    bool hasRaw = false;

    QByteArray payload() const;
};
