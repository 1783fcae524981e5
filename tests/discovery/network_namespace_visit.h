#pragma once

#include <QString>

// Moves the calling thread into a named network namespace, and back on destruction. Sockets
// created meanwhile belong to that namespace.
class NetworkNamespaceVisit {
public:
    explicit NetworkNamespaceVisit(const QString &name);
    ~NetworkNamespaceVisit();
    NetworkNamespaceVisit(const NetworkNamespaceVisit &) = delete;
    NetworkNamespaceVisit &operator=(const NetworkNamespaceVisit &) = delete;

    bool entered() const { return m_entered; }

private:
    int m_home;
    bool m_entered = false;
};
