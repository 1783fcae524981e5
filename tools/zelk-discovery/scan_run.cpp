#include "scan_run.h"

#include "tool_error.h"

#include "core/controllers/device_controller.h"
#include "core/data/datasources/device_udp_datasource_impl.h"
#include "core/data/network/ipv4_interface_table.h"
#include "core/data/repositories/device_repository_impl.h"
#include "core/discovery/search_problem.h"
#include "core/discovery/subnet_search.h"
#include "core/domain/usecases/discover_devices.h"
#include "core/models/device_list_model.h"
#include "core/notifications/notifier.h"

#include <QCoreApplication>
#include <QLocale>
#include <QNetworkInterface>
#include <QStringList>

#include <QCoroSignal>
#include <QCoroTask>

#include <algorithm>
#include <exception>
#include <optional>

namespace zelk::cli {

namespace {

// What the window would show as notifications the run reports in its result instead.
class UnshownNotifications final : public Notifier {
public:
    void show(QString, QString, bool) override {}
};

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

// The broadcast search and the routed one run side by side; this waits for the routed one
// (neither fails: their problems are kept by the controller and the search).
QCoro::Task<> untilFinished(SubnetSearch &search) {
    while (search.isRunning())
        co_await qCoro(&search, &SubnetSearch::runningChanged);
}

// The deliveries of the datagrams read before the window closed are queued calls, each of
// which may queue the next step; a few turns take them all in.
void takeInQueuedReplies() {
    for (int turn = 0; turn < 4; ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// "Nenhuma interface ..." → "nenhuma interface ...", to go after "erro: ".
QString asClause(QString sentence) {
    if (!sentence.isEmpty())
        sentence[0] = sentence.at(0).toLower();
    return sentence;
}

QStringList broadcastCardNames() {
    QStringList names;
    for (const Ipv4Interface &card : Ipv4InterfaceTable::scan().broadcastCapable())
        if (!names.contains(card.name))
            names.append(card.name);
    return names;
}

} // namespace

void ScanRun::requireBroadcastInterface() {
    if (broadcastCardNames().isEmpty())
        throw ToolError(QStringLiteral(
            "nenhuma interface de rede ativa com endereço IPv4 para enviar o broadcast"));
}

void ScanRun::requireInterface(const QString &name) {
    const QStringList usable = broadcastCardNames();
    if (usable.contains(name))
        return;
    const QString choices = usable.isEmpty()
                                ? QStringLiteral("nenhuma interface ativa pode enviar broadcast")
                                : QStringLiteral("interfaces que podem enviar broadcast: ") +
                                      usable.join(QStringLiteral(", "));
    if (!QNetworkInterface::interfaceFromName(name).isValid())
        throw ToolError(
            QStringLiteral("a interface de rede \"%1\" não existe (%2)").arg(name, choices));
    throw ToolError(QStringLiteral("a interface de rede \"%1\" não pode enviar broadcast: precisa "
                                   "estar ativa, ter endereço IPv4 e não ser a de loopback (%2)")
                        .arg(name, choices));
}

ScanRun::Result ScanRun::run(const Request &request) {
    if (!request.interfaceName.isEmpty())
        requireInterface(request.interfaceName);
    else if (request.subnet.isEmpty())
        requireBroadcastInterface(); // a routed search needs no card that broadcasts

    DeviceUdpDatasourceImpl datasource;
    if (!request.interfaceName.isEmpty())
        datasource.restrictToInterface(request.interfaceName);
    DeviceRepositoryImpl repository(datasource);
    DiscoverDevices discoverDevices(repository);
    const ProductCatalogue catalogue;
    UnshownNotifications notifications;
    DeviceController controller(discoverDevices, repository, catalogue, notifications,
                                request.replyWindow);

    if (const std::optional<QString> failure = QCoro::waitFor(bindFailure(datasource))) {
        const QString holder =
            failure->isEmpty() ? QString() : QStringLiteral(" (%1)").arg(*failure);
        throw ToolError(
            QStringLiteral("a porta UDP %1 não pode ser usada%2; outro programa a ocupa")
                .arg(DeviceUdpDatasourceImpl::discoveryPort)
                .arg(holder));
    }

    // The broadcast run empties the list when it starts, so it goes first.
    QCoro::Task<> broadcast = controller.startDiscovery();
    if (!request.subnet.isEmpty())
        if (const QString refusal = controller.subnetSearch().start(request.subnet);
            !refusal.isEmpty())
            throw ToolError(asClause(refusal));
    QCoro::waitFor(broadcast);
    QCoro::waitFor(untilFinished(controller.subnetSearch()));
    takeInQueuedReplies();

    if (const QString &routed = controller.subnetSearch().problem(); !routed.isEmpty())
        throw ToolError(asClause(routed));
    Result result;
    const QString problem = broadcastProblem(controller, request);
    if (!problem.isEmpty() && request.subnet.isEmpty())
        throw ToolError(problem);
    if (!problem.isEmpty())
        result.warnings.append(problem);
    if (controller.isListFull())
        result.warnings.append(QStringLiteral("lista cheia: a lista chegou a %1 dispositivos e os "
                                              "demais que responderam ficaram de fora")
                                   .arg(QLocale(QLocale::Portuguese, QLocale::Brazil)
                                            .toString(controller.deviceLimit())));
    if (!controller.sharedPortWarning().isEmpty())
        result.warnings.append(asClause(controller.sharedPortWarning()));
    result.entries = entriesOf(controller);
    return result;
}

// What kept the broadcast search from probing; empty when the probes went out (whether or not
// a device answered).
QString ScanRun::broadcastProblem(const DeviceController &controller, const Request &request) {
    switch (controller.searchProblem()) {
    case SearchProblem::None:
    case SearchProblem::NoAnswer:
    case SearchProblem::SharedPort: // the probes went out; the warning says the rest
        return {};
    case SearchProblem::NoBroadcastInterface:
        if (!request.interfaceName.isEmpty())
            return QStringLiteral("a interface de rede \"%1\" não pode mais enviar broadcast")
                .arg(request.interfaceName);
        return asClause(controller.searchProblemText());
    default:
        return asClause(controller.searchProblemText());
    }
}

QList<ScanRun::Entry> ScanRun::entriesOf(const DeviceController &controller) {
    QList<Entry> entries;
    const DeviceListModel &devices = *controller.devices();
    for (int row = 0; row < devices.rowCount(); ++row) {
        const Device &device = devices.deviceAt(row);
        const bool wrongSubnet = devices.index(row, DeviceListModel::IpColumn)
                                     .data(DeviceListModel::WrongSubnetRole)
                                     .toBool();
        entries.append(
            {device, devices.index(row, 0).data(DeviceListModel::ModelNameRole).toString(),
             devices.hasZeroMacAt(row), controller.hasIpConflict(device.ip()), wrongSubnet});
    }
    return entries;
}

} // namespace zelk::cli
