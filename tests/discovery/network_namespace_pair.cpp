/*
 * Builds small virtual networks on one machine by running `ip` commands one after another. The
 * setup methods hand their commands to runSteps(), which stops at the first failure and returns
 * its text. create() has to come first, since the other two attach links to the app namespace it
 * makes. Namespaces that were really added are remembered in m_created for the destructor, so a
 * setup that broke off halfway is removed too.
 */
#include "network_namespace_pair.h"

#include <QCoreApplication>
#include <QList>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace {

const QString pid = QString::number(QCoreApplication::applicationPid());

// Runs `ip` with the arguments; the error output on failure.
QString runIp(const QStringList &arguments) {
    QProcess ip;
    ip.start(u"ip"_s, arguments);
    // waitForFinished() is also false when `ip` could not be started or took over ten seconds. The
    // text begins with the command, so it is not empty even if `ip` printed nothing.
    if (!ip.waitForFinished(10000) || ip.exitStatus() != QProcess::NormalExit || ip.exitCode() != 0)
        return u"ip "_s + arguments.join(u' ') + u": "_s +
               QString::fromLocal8Bit(ip.readAllStandardError());
    return QString();
}

} // namespace

// Linux allows 15 characters in an interface name, so links get a three-letter prefix: zka plus a
// seven-digit pid makes 10.
NetworkNamespacePair::NetworkNamespacePair()
    : app(u"zelk-e2e-app-"_s + pid), sim(u"zelk-e2e-sim-"_s + pid), sim2(u"zelk-e2e-sim2-"_s + pid),
      router(u"zelk-e2e-router-"_s + pid), far(u"zelk-e2e-far-"_s + pid), appLink(u"zka"_s + pid),
      secondLink(u"zkb"_s + pid), routerLink(u"zkd"_s + pid) {}

QString NetworkNamespacePair::runSteps(const QList<QStringList> &steps) {
    for (const QStringList &step : steps) {
        if (QString error = runIp(step); !error.isEmpty())
            return error;
        // Noted only after the command succeeded: if the name already existed, `ip` fails and the
        // destructor leaves that namespace alone.
        if (step.size() > 2 && step.at(0) == u"netns"_s && step.at(1) == u"add"_s)
            m_created.append(step.at(2));
    }
    return QString();
}

// The order matters: namespaces exist before the link is placed in them, and appLink is up before
// the default route, which the kernel refuses on a link that is down.
QString NetworkNamespacePair::create() {
    const QString simLink = u"zks"_s + pid;
    return runSteps({
        {u"netns"_s, u"add"_s, app},
        {u"netns"_s, u"add"_s, sim},
        {u"link"_s, u"add"_s, appLink, u"netns"_s, app, u"type"_s, u"veth"_s, u"peer"_s, u"name"_s,
         simLink, u"netns"_s, sim},
        {u"-n"_s, app, u"addr"_s, u"add"_s, u"10.77.0.1/24"_s, u"dev"_s, appLink},
        {u"-n"_s, app, u"link"_s, u"set"_s, u"lo"_s, u"up"_s},
        {u"-n"_s, app, u"link"_s, u"set"_s, appLink, u"up"_s},
        {u"-n"_s, app, u"route"_s, u"add"_s, u"default"_s, u"dev"_s, appLink},
        {u"-n"_s, sim, u"addr"_s, u"add"_s, u"10.77.0.11/24"_s, u"dev"_s, simLink},
        {u"-n"_s, sim, u"addr"_s, u"add"_s, u"10.77.0.12/24"_s, u"dev"_s, simLink},
        {u"-n"_s, sim, u"addr"_s, u"add"_s, u"10.77.0.13/24"_s, u"dev"_s, simLink},
        {u"-n"_s, sim, u"addr"_s, u"add"_s, u"192.168.50.7/24"_s, u"dev"_s, simLink},
        {u"-n"_s, sim, u"link"_s, u"set"_s, u"lo"_s, u"up"_s},
        {u"-n"_s, sim, u"link"_s, u"set"_s, simLink, u"up"_s},
    });
}

QString NetworkNamespacePair::addSecondSubnet() {
    const QString sim2Link = u"zkc"_s + pid;
    return runSteps({
        {u"netns"_s, u"add"_s, sim2},
        {u"link"_s, u"add"_s, secondLink, u"netns"_s, app, u"type"_s, u"veth"_s, u"peer"_s,
         u"name"_s, sim2Link, u"netns"_s, sim2},
        {u"-n"_s, app, u"addr"_s, u"add"_s, u"10.78.0.1/24"_s, u"dev"_s, secondLink},
        {u"-n"_s, app, u"link"_s, u"set"_s, secondLink, u"up"_s},
        {u"-n"_s, sim2, u"addr"_s, u"add"_s, u"10.78.0.21/24"_s, u"dev"_s, sim2Link},
        {u"-n"_s, sim2, u"link"_s, u"set"_s, u"lo"_s, u"up"_s},
        {u"-n"_s, sim2, u"link"_s, u"set"_s, sim2Link, u"up"_s},
    });
}

QString NetworkNamespacePair::addRoutedSubnet() {
    const QString &appSide = routerLink;
    const QString routerIn = u"zke"_s + pid;
    const QString routerOut = u"zkf"_s + pid;
    const QString farSide = u"zkg"_s + pid;
    return runSteps({
        {u"netns"_s, u"add"_s, router},
        {u"netns"_s, u"add"_s, far},
        {u"link"_s, u"add"_s, appSide, u"netns"_s, app, u"type"_s, u"veth"_s, u"peer"_s, u"name"_s,
         routerIn, u"netns"_s, router},
        {u"link"_s, u"add"_s, routerOut, u"netns"_s, router, u"type"_s, u"veth"_s, u"peer"_s,
         u"name"_s, farSide, u"netns"_s, far},
        {u"-n"_s, app, u"addr"_s, u"add"_s, u"10.79.0.1/24"_s, u"dev"_s, appSide},
        {u"-n"_s, app, u"link"_s, u"set"_s, appSide, u"up"_s},
        {u"-n"_s, app, u"route"_s, u"add"_s, u"10.80.0.0/24"_s, u"via"_s, u"10.79.0.2"_s},
        {u"-n"_s, router, u"addr"_s, u"add"_s, u"10.79.0.2/24"_s, u"dev"_s, routerIn},
        {u"-n"_s, router, u"addr"_s, u"add"_s, u"10.80.0.1/24"_s, u"dev"_s, routerOut},
        {u"-n"_s, router, u"link"_s, u"set"_s, u"lo"_s, u"up"_s},
        {u"-n"_s, router, u"link"_s, u"set"_s, routerIn, u"up"_s},
        {u"-n"_s, router, u"link"_s, u"set"_s, routerOut, u"up"_s},
        {u"netns"_s, u"exec"_s, router, u"sysctl"_s, u"-qw"_s, u"net.ipv4.ip_forward=1"_s},
        {u"-n"_s, far, u"addr"_s, u"add"_s, u"10.80.0.21/24"_s, u"dev"_s, farSide},
        {u"-n"_s, far, u"link"_s, u"set"_s, u"lo"_s, u"up"_s},
        {u"-n"_s, far, u"link"_s, u"set"_s, farSide, u"up"_s},
        {u"-n"_s, far, u"route"_s, u"add"_s, u"default"_s, u"via"_s, u"10.80.0.1"_s},
    });
}

NetworkNamespacePair::~NetworkNamespacePair() {
    // Links need no deletion of their own, because a veth pair goes away with the namespace
    // holding either end.
    for (const QString &name : m_created)
        runIp({u"netns"_s, u"del"_s, name});
}
