#pragma once

#include <QString>

// Two network namespaces joined by a veth pair, named after this process so that parallel runs
// do not meet: "app" holds 10.77.0.1/24 with a default route on its end of the pair (so that
// 255.255.255.255 has somewhere to go), "sim" holds 10.77.0.11, .12 and .13. Both are deleted
// on destruction, whatever happened in between. Needs root and the `ip` command.
class NetworkNamespacePair {
public:
    NetworkNamespacePair();
    ~NetworkNamespacePair();
    NetworkNamespacePair(const NetworkNamespacePair &) = delete;
    NetworkNamespacePair &operator=(const NetworkNamespacePair &) = delete;

    // Sets the pair up; the failing command and its error output, or empty text.
    QString create();

    const QString app;
    const QString sim;

private:
    bool m_created = false;
};
