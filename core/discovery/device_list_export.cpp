/*
 * Lays out a device list as tab-separated text, CSV or JSON. All three start from fieldsOf(),
 * which turns a device into nine texts in a fixed order. The two text formats join these under a
 * header row, passing each field through their own formatter, while JSON pairs them with keys by
 * position. Nothing is kept between calls.
 */
#include "core/discovery/device_list_export.h"

#include "core/discovery/spreadsheet_cell.h"

#include <nlohmann/json.hpp>

#include <array>

namespace zelk {

namespace {

// Matched by index with titles and with fieldsOf(): a new or moved column has to change in all
// three places, or values end up under the wrong name.
constexpr std::array<const char *, 9> keys{"host",  "nomeModelo", "modelo",   "mac",      "ip",
                                           "porta", "zelkOs",     "hardware", "interface"};
constexpr std::array<const char16_t *, 9> titles{u"Host",         u"Modelo",      u"Nº do modelo",
                                                 u"Endereço MAC", u"Endereço IP", u"Porta",
                                                 u"Zelk OS",      u"Hardware",    u"Interface"};

// A value for the clipboard's tab-separated text, which spreadsheets take as cells.
QString flattened(QString value) {
    // Neutralized before the tabs go, since a leading tab is itself a trigger: "\t=1" becomes
    // "'\t=1" and then "' =1". The other way round it would end as " =1", without the apostrophe.
    value = spreadsheet_cell::neutralized(value);
    for (QChar &c : value)
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    return value;
}

template <typename Row>
QString joined(const Row &row, QChar separator, QString (*format)(QString)) {
    QStringList fields;
    for (const auto &field : row)
        fields.append(format(QString(field)));
    return fields.join(separator);
}

// Adapts csvField(), which takes a reference, to the by-value function pointer that joined()
// expects.
QString csvFormat(QString value) {
    return spreadsheet_cell::csvField(value);
}

QStringList titleRow() {
    QStringList row;
    for (const char16_t *title : titles)
        row.append(QString::fromUtf16(title));
    return row;
}

} // namespace

std::array<QString, 9> DeviceListExport::fieldsOf(const Device &device) const {
    const ReceivingInterface &card = device.receivedOn();
    return {device.host(),
            m_catalogue.modelNameOf(device),
            device.model(),
            device.mac(),
            device.ip(),
            device.port(),
            device.firmware(),
            device.hardware(),
            card.isKnown() ? card.description() : QString()};
}

QString DeviceListExport::tabSeparated(const QList<Device> &devices) const {
    QStringList lines{joined(titleRow(), u'\t', &flattened)};
    for (const Device &device : devices)
        lines.append(joined(fieldsOf(device), u'\t', &flattened));
    return lines.join(u'\n') + u'\n';
}

QByteArray DeviceListExport::csv(const QList<Device> &devices) const {
    QStringList lines{joined(titleRow(), u',', &csvFormat)};
    for (const Device &device : devices)
        lines.append(joined(fieldsOf(device), u',', &csvFormat));
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

QByteArray DeviceListExport::json(const QList<Device> &devices) const {
    // The ordered variant keeps the keys in insertion order; plain json would sort them by name.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Device &device : devices) {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        const auto fields = fieldsOf(device);
        for (std::size_t i = 0; i < keys.size(); ++i)
            object[keys[i]] = fields[i].toStdString();
        list.push_back(std::move(object));
    }
    return QByteArray::fromStdString(
        list.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

} // namespace zelk
