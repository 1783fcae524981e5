#pragma once

#include "core/discovery/device_list_export.h"
#include "core/domain/entities/device.h"

#include <QList>

#include <QCoroTask>

namespace zelk::platform {
class FileDialogService;
}

namespace zelk {

class Notifier;

// "Exportar lista": asks the file dialog where to save the devices shown, writes them there
// as CSV or JSON in one atomic step, and tells the user how it went.
class DeviceListExporter {
public:
    enum class Format { Csv, Json };

    DeviceListExporter(const ProductCatalogue &catalogue, platform::FileDialogService &fileDialogs,
                       Notifier &notifier)
        : m_export(catalogue), m_fileDialogs(fileDialogs), m_notifier(notifier) {}

    // Never fails: a cancelled dialog does nothing, a failed write shows an error
    // notification and leaves any earlier file as it was.
    QCoro::Task<> exportDevices(QList<Device> devices, Format format);

    // The columns the file has, also those of rows copied from the table.
    const DeviceListExport &listText() const { return m_export; }

private:
    const DeviceListExport m_export;
    platform::FileDialogService &m_fileDialogs;
    Notifier &m_notifier;
};

} // namespace zelk
