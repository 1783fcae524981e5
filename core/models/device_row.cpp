/*
 * Turns a device into an owned row with its derived values filled in.
 */
#include "core/models/device_row.h"

namespace zelk {

std::unique_ptr<DeviceRow> DeviceRow::prepare(Device device, const ProductCatalogue &catalogue) {
    auto row = std::make_unique<DeviceRow>();
    row->modelName = catalogue.modelNameOf(device);
    row->zeroMac = device.hasZeroMac();
    row->outsideReceivingSubnet = device.isOutsideReceivingSubnet();
    // Moved last, since the lines above still read the device.
    row->device = std::move(device);
    return row;
}

} // namespace zelk
