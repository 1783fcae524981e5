#include "application_side.h"

#include "ui/pages/discovery_page.h"

#include <QUdpSocket>

using namespace zelk;
using namespace bench_clock;

namespace {

quint16 freePort() {
    QUdpSocket probe;
    probe.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress);
    return probe.localPort();
}

zelk::DeviceController &discoveryOn(TestEnvironment &environment, GatedRepository &gate) {
    // The gate belongs to the side; the context only reads from it.
    environment.options.deviceRepository =
        std::shared_ptr<zelk::DeviceRepository>(std::shared_ptr<void>(), &gate);
    return environment.context().devices();
}

} // namespace

ApplicationSide::ApplicationSide(qsizetype deviceCount, qsizetype expectedReplies)
    : m_port(freePort()), datasource(m_port, QHostAddress(QHostAddress::LocalHost)),
      repository(datasource), gate(repository), controller(discoveryOn(environment, gate)),
      m_deviceCount(deviceCount), m_expectedReplies(expectedReplies) {
    // Counted only where the transport publishes datagrams one by one anyway: a listener of
    // its datagram stream would make it publish every datagram on this thread.
    if (!repository.takesBatches()) {
        QObject::connect(&datasource, &DeviceUdpDatasource::datagramReceived, &datasource,
                         [this] { onDatagram(); });
        // Connected after the controller, so it runs once the reply has been handed to it.
        QObject::connect(&repository, &DeviceRepository::deviceDiscovered, &repository,
                         [this] { onMerged(); });
    }
    // The controller merges the replies of one turn together; the list is complete when the
    // last of them has been merged.
    QObject::connect(&controller, &DeviceController::foundCountChanged, &controller,
                     [this](int count) {
                         lastListed = Clock::now();
                         if (firstListed == Clock::time_point{})
                             firstListed = lastListed;
                         if (allListed == Clock::time_point{} && count == m_deviceCount)
                             allListed = lastListed;
                     });
}

void ApplicationSide::onDatagram() {
    if (datagrams++ > 0)
        return;
    firstDatagram = Clock::now();
    cpuAtFirstDatagram = threadCpuSeconds();
}

void ApplicationSide::onMerged() {
    lastMerge = Clock::now();
    if (++merged == m_expectedReplies)
        cpuAtLastReply = threadCpuSeconds();
}

ApplicationSide::~ApplicationSide() = default;

void ApplicationSide::showTable() {
    m_page = std::make_unique<DiscoveryPage>(m_theme, environment.context(), m_webPages);
    m_page->resize(1000, 520);
    m_page->show();
}
