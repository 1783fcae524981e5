#pragma once

#include "core/data/catalogue/product_catalogue.h"
#include "core/domain/entities/device.h"

#include <QString>

#include <memory>

namespace zelk {

// A listed device with what its cells need worked out once, when it arrives. Prepared on the
// thread that reads the replies, so that listing it only moves it into place.
struct DeviceRow {
    Device device;
    QString modelName;
    bool zeroMac = false;
    // The address lies outside the subnet of the card the reply arrived on.
    bool outsideReceivingSubnet = false;
    // ...and no search by unicast covered it: the row carries the wrong-subnet chip. Set by the
    // list, which knows the searches.
    bool wrongSubnet = false;

    static std::unique_ptr<DeviceRow> prepare(Device device, const ProductCatalogue &catalogue);
};

} // namespace zelk
