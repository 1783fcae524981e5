#include "network_namespace_pair.h"

#include <QCoreApplication>
#include <QList>
#include <QProcess>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

const QString pid = QString::number(QCoreApplication::applicationPid());

// Runs `ip` with the arguments; the error output on failure.
QString runIp(const QStringList &arguments) {
    QProcess ip;
    ip.start(u"ip"_s, arguments);
    if (!ip.waitForFinished(10000) || ip.exitStatus() != QProcess::NormalExit || ip.exitCode() != 0)
        return u"ip "_s + arguments.join(u' ') + u": "_s +
               QString::fromLocal8Bit(ip.readAllStandardError());
    return QString();
}

} // namespace

NetworkNamespacePair::NetworkNamespacePair()
    : app(u"zelk-e2e-app-"_s + pid), sim(u"zelk-e2e-sim-"_s + pid) {}

QString NetworkNamespacePair::create() {
    const QString appLink = u"zka"_s + pid;
    const QString simLink = u"zks"_s + pid;
    const QList<QStringList> steps{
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
        {u"-n"_s, sim, u"link"_s, u"set"_s, u"lo"_s, u"up"_s},
        {u"-n"_s, sim, u"link"_s, u"set"_s, simLink, u"up"_s},
    };
    for (const QStringList &step : steps) {
        if (QString error = runIp(step); !error.isEmpty())
            return error;
        m_created = true;
    }
    return QString();
}

NetworkNamespacePair::~NetworkNamespacePair() {
    if (!m_created)
        return;
    runIp({u"netns"_s, u"del"_s, app});
    runIp({u"netns"_s, u"del"_s, sim});
}
