#pragma once

#include "core/domain/entities/device.h"

#include <QList>

#include <QCoroTask>

namespace zelk {

// "Exportar lista": asks the file dialog where to save the devices shown, writes them there
// as CSV or JSON in one atomic step, and tells the user how it went.
class DeviceListExporter {
public:
    enum class Format { Csv, Json };

    // Never fails: a cancelled dialog does nothing, a failed write shows an error
    // notification and leaves any earlier file as it was.
    static QCoro::Task<> exportDevices(QList<Device> devices, Format format);
};

} // namespace zelk
