/*
 * Runs one export from start to end: a save dialog with a dated name, the text built in memory, an
 * atomic write, then a notification. The coroutine suspends only for the dialog, and standard
 * exceptions from any step, the dialog included, end in the same error notification.
 */
#include "core/discovery/device_list_exporter.h"

#include "core/discovery/device_list_export.h"
#include "core/notifications/notifier.h"
#include "platform/atomic_file.h"
#include "platform/file_dialog_service.h"

#include <QDate>
#include <QIODevice>

namespace zelk {

namespace {

platform::FileType fileTypeOf(DeviceListExporter::Format format) {
    if (format == DeviceListExporter::Format::Csv)
        return {QStringLiteral("Planilha CSV"), {QStringLiteral("csv")}};
    return {QStringLiteral("Lista JSON"), {QStringLiteral("json")}};
}

QString suggestedName(DeviceListExporter::Format format) {
    return QStringLiteral("dispositivos_") + QDate::currentDate().toString(Qt::ISODate) +
           (format == DeviceListExporter::Format::Csv ? QStringLiteral(".csv")
                                                      : QStringLiteral(".json"));
}

} // namespace

// The list is taken by value so that the coroutine owns it while the dialog is open. The exporter
// itself must outlive that wait, as its members are used afterwards.
QCoro::Task<> DeviceListExporter::exportDevices(QList<Device> devices, Format format) {
    try {
        const std::optional<QString> path =
            co_await m_fileDialogs.getSavePath(suggestedName(format), fileTypeOf(format));
        if (!path || path->isEmpty())
            co_return;
        // Built in full before the write begins, so an exception here leaves the chosen file
        // untouched.
        const QByteArray bytes =
            format == Format::Csv ? m_export.csv(devices) : m_export.json(devices);
        platform::atomic_file::write(*path, [&bytes](QIODevice &file) { file.write(bytes); });
        m_notifier.show(
            QStringLiteral("Sucesso"),
            QStringLiteral("Lista exportada com %1 dispositivo(s).").arg(devices.size()), false);
    } catch (const std::exception &error) {
        m_notifier.show(QStringLiteral("Erro"),
                        QStringLiteral("Não foi possível exportar a lista: ") +
                            QString::fromLocal8Bit(error.what()),
                        true);
    }
}

} // namespace zelk
