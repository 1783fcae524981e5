#pragma once

#include "core/data/catalogue/product_catalogue.h"
#include "core/domain/entities/device.h"

#include <QByteArray>

#include <QList>
#include <QString>
#include <array>

namespace zelk {

// The devices of the table as text to take elsewhere: tab-separated lines for the clipboard,
// a CSV file or a JSON file. Each has the same columns, in the table's order: host, model
// name, model, MAC, IP, port, firmware, hardware, and the card the reply arrived on.
class DeviceListExport {
public:
    explicit DeviceListExport(const ProductCatalogue &catalogue) : m_catalogue(catalogue) {}

    // A header line, then one line per device; tabs and line breaks inside values become
    // spaces. In this and in csv, a value a spreadsheet would run as a formula begins with "'".
    QString tabSeparated(const QList<Device> &devices) const;
    // RFC 4180: a header line, fields quoted where needed, CR LF line ends; UTF-8.
    QByteArray csv(const QList<Device> &devices) const;
    // An array of objects with the keys in column order, indented by 2; UTF-8.
    QByteArray json(const QList<Device> &devices) const;

private:
    std::array<QString, 9> fieldsOf(const Device &device) const;

    const ProductCatalogue &m_catalogue;
};

} // namespace zelk
