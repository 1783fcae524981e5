/*
 * Switches the thread's network namespace with setns(), keeping a descriptor of the old one for
 * the way back.
 */
#include "network_namespace_visit.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

NetworkNamespaceVisit::NetworkNamespaceVisit(const QString &name)
    : m_home(::open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC)) {
    const QByteArray path = QByteArrayLiteral("/run/netns/") + name.toLocal8Bit();
    const int target = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    // True only if both descriptors opened, so the destructor never switches back without a valid
    // m_home.
    m_entered = m_home >= 0 && target >= 0 && ::setns(target, CLONE_NEWNET) == 0;
    if (target >= 0)
        ::close(target);
}

NetworkNamespaceVisit::~NetworkNamespaceVisit() {
    if (m_entered)
        ::setns(m_home, CLONE_NEWNET);
    if (m_home >= 0)
        ::close(m_home);
}
