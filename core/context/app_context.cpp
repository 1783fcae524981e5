#include "core/context/app_context.h"

#include "core/context/saved_discovery_link.h"
#include "core/context/saved_history_link.h"
#include "core/controllers/background_monitoring_controller.h"
#include "core/controllers/device_controller.h"
#include "core/controllers/theme_controller.h"
#include "core/data/datasources/device_udp_datasource_impl.h"
#include "core/data/repositories/device_repository_impl.h"
#include "core/domain/usecases/discover_devices.h"
#include "core/notifications/notifier.h"

#include <QFileInfo>

namespace zelk {

AppContext::AppContext(platform::PlatformServices services, Notifier &notifier)
    : AppContext(std::move(services), notifier, Options{}) {}

AppContext::AppContext(platform::PlatformServices services, Notifier &notifier, Options options)
    : m_services(std::move(services)), m_notifier(notifier), m_options(std::move(options)),
      m_deviceListExporter(m_catalogue, *m_services.fileDialogs, notifier),
      m_theme(std::make_unique<ThemeController>(*m_services.preferences)),
      m_backgroundMonitoring(
          std::make_unique<BackgroundMonitoringController>(*m_services.preferences)) {
    connect(m_backgroundMonitoring.get(), &BackgroundMonitoringController::inEffectChanged, this,
            &AppContext::followBackgroundChoice);
}

// Members go in the reverse order of their declaration: the discovery side, which looks at the
// equipment controller, before it.
AppContext::~AppContext() = default;

DeviceController &AppContext::devices() {
    if (m_devices)
        return *m_devices;
    m_repository = m_options.deviceRepository;
    if (!m_repository) {
        m_datasource = std::make_unique<DeviceUdpDatasourceImpl>();
        m_repository = std::make_shared<DeviceRepositoryImpl>(*m_datasource);
    }
    m_discoverDevices = std::make_unique<DiscoverDevices>(*m_repository);
    m_devices = std::make_unique<DeviceController>(*m_discoverDevices, *m_repository, m_catalogue,
                                                   m_notifier, m_options.replyWindow);
    m_savedDiscoveryLink = std::make_unique<SavedDiscoveryLink>(*m_devices, *this);
    return *m_devices;
}

MyEquipmentsController &AppContext::equipments() {
    if (m_equipments)
        return *m_equipments;
    m_equipments = std::make_unique<MyEquipmentsController>(
        *m_services.preferences, *m_services.fileDialogs, m_options.checkPeriod);
    m_historyLink = std::make_unique<SavedHistoryLink>(*m_equipments, history());
    Q_EMIT equipmentsMade(*m_equipments);
    // Once everyone listens: a schedule that wants monitoring starts a pass at once.
    m_monitoringSchedule.attach(*m_equipments);
    return *m_equipments;
}

// Checking in the background needs the saved lists, whether or not the saved devices tab was
// ever shown.
void AppContext::followBackgroundChoice(bool inEffect) {
    if (inEffect)
        equipments();
    m_monitoringSchedule.setInBackground(inEffect);
}

// The saved list never depends on the history: a file that did not read is set aside and a
// new one started, and the user is told once; so is a history that cannot be written, a batch
// that could not be written, and results that waited too long and were dropped.
history::HistoryStore &AppContext::history() {
    if (m_history)
        return *m_history;
    m_history = std::make_unique<history::HistoryStore>(m_options.history);
    connect(m_history.get(), &history::HistoryStore::fileSetAside, this,
            [this](const QString &copyPath) {
                m_notifier.show(QStringLiteral("Erro"),
                                QStringLiteral("Não foi possível ler o histórico de conexões. "
                                               "O arquivo original foi guardado como \"%1\", "
                                               "na mesma pasta, e um novo foi iniciado.")
                                    .arg(QFileInfo(copyPath).fileName()),
                                true);
            });
    const auto tell = [this](const QString &notice) {
        m_notifier.show(QStringLiteral("Erro"), notice, true);
    };
    connect(m_history.get(), &history::HistoryStore::unavailable, this, tell);
    connect(m_history.get(), &history::HistoryStore::writeFailed, this, tell);
    connect(m_history.get(), &history::HistoryStore::resultsDropped, this, [this](qint64 count) {
        m_notifier.show(QStringLiteral("Erro"),
                        QStringLiteral("O histórico de conexões ficou tempo demais sem poder ser "
                                       "gravado: %1 resultados de verificação, os mais antigos, "
                                       "foram descartados.")
                            .arg(count),
                        true);
    });
    return *m_history;
}

} // namespace zelk
