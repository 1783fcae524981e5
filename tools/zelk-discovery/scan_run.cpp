#include "scan_run.h"

#include "tool_error.h"

#include "data/datasources/device_udp_datasource_impl.h"
#include "data/repositories/device_repository_impl.h"
#include "domain/usecases/discover_devices.h"
#include "presentation/controllers/device_controller.h"
#include "presentation/models/device_list_model.h"

#include <QCoreApplication>
#include <QNetworkInterface>

#include <QCoroTask>

#include <algorithm>
#include <exception>
#include <optional>

namespace zelk::cli {

namespace {

QString messageOf(const std::exception_ptr &failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return QStringLiteral("erro desconhecido");
    }
}

// Why the socket could not be bound, or nothing. (QCoro's waitFor never returns for a task
// that throws, so the failure is handed back as text.)
QCoro::Task<std::optional<QString>> bindFailure(DeviceUdpDatasource &datasource) {
    std::exception_ptr failure;
    try {
        co_await datasource.initSocket();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return std::nullopt;
    co_return messageOf(failure);
}

bool canBroadcast(const QNetworkInterface &interface) {
    const auto flags = interface.flags();
    if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
        flags.testFlag(QNetworkInterface::IsLoopBack))
        return false;
    for (const QNetworkAddressEntry &entry : interface.addressEntries())
        if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
            return true;
    return false;
}

// The deliveries of the datagrams read before the window closed are queued calls, each of
// which may queue the next step; a few turns take them all in.
void takeInQueuedReplies() {
    for (int turn = 0; turn < 4; ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace

void ScanRun::requireBroadcastInterface() {
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    if (std::none_of(interfaces.cbegin(), interfaces.cend(), canBroadcast))
        throw ToolError(QStringLiteral(
            "nenhuma interface de rede ativa com endereço IPv4 para enviar o broadcast"));
}

QList<ScanRun::Entry> ScanRun::run(std::chrono::milliseconds replyWindow) {
    requireBroadcastInterface();
    DeviceUdpDatasourceImpl datasource;
    DeviceRepositoryImpl repository(datasource);
    DiscoverDevices discoverDevices(repository);
    DeviceController controller(discoverDevices, repository, replyWindow);
    controller.init();

    if (const std::optional<QString> failure = QCoro::waitFor(bindFailure(datasource)))
        throw ToolError(QStringLiteral("a porta UDP %1 não pode ser usada (%2); outro programa a "
                                       "ocupa")
                            .arg(DeviceUdpDatasourceImpl::discoveryPort)
                            .arg(*failure));
    QCoro::waitFor(controller.startDiscovery());
    takeInQueuedReplies();

    QList<Entry> entries;
    const DeviceListModel &devices = *controller.devices();
    for (int row = 0; row < devices.rowCount(); ++row) {
        const Device &device = devices.deviceAt(row);
        entries.append({device, devices.hasZeroMacAt(row), controller.hasIpConflict(device.ip())});
    }
    return entries;
}

} // namespace zelk::cli
