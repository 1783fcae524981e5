/*
 * Writes the entries of a discovery run as a table with a closing summary, a JSON array or CSV.
 * The table gathers a device's warnings as text in one column, while JSON and CSV give each
 * warning a field of its own, under the same names in both. The entries are held by reference and
 * only read, so the caller's list must outlive the report.
 */
#include "scan_report.h"

#include "text_table.h"

#include "core/discovery/spreadsheet_cell.h"

#include <QSet>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace zelk::cli {

namespace {

using Json = nlohmann::ordered_json;

// The names stand in the order in which csv() lists its fields; a column added or moved here must
// change there too. The list is built once, on the first call.
const QStringList &csvHeader() {
    static const QStringList header{
        QStringLiteral("host"),        QStringLiteral("modelo"),       QStringLiteral("nomeModelo"),
        QStringLiteral("mac"),         QStringLiteral("ip"),           QStringLiteral("porta"),
        QStringLiteral("zelkOs"),      QStringLiteral("hardware"),     QStringLiteral("webUrl"),
        QStringLiteral("macZerado"),   QStringLiteral("ipDuplicado"),  QStringLiteral("interface"),
        QStringLiteral("ipInterface"), QStringLiteral("foraDaSubRede")};
    return header;
}

// CSV has no boolean type, so it gets words where json() writes true or false.
QString flag(bool value) {
    return value ? QStringLiteral("sim") : QStringLiteral("não");
}

// The card's address with its prefix, such as 192.168.1.10/24; empty when unknown.
QString cardAddress(const ReceivingInterface &card) {
    if (!card.isKnown())
        return {};
    return card.address() + u'/' + QString::number(card.prefixLength());
}

} // namespace

// Binds to the caller's list without copying it: a temporary passed here would be gone once the
// constructing statement ends.
ScanReport::ScanReport(const QList<ScanRun::Entry> &entries) : m_entries(entries) {}

// The three checks are independent, so a device can gather several warnings, joined by commas;
// with none the text is empty.
QString ScanReport::warnings(const ScanRun::Entry &entry) {
    QStringList found;
    if (entry.zeroMac)
        found.append(QStringLiteral("MAC zerado"));
    if (entry.ipConflict)
        found.append(QStringLiteral("IP duplicado"));
    if (entry.wrongSubnet) {
        // Names the card the reply arrived on and its subnet, so the user can see which network
        // the device's address does not fit.
        const ReceivingInterface &card = entry.device.receivedOn();
        found.append(QStringLiteral("fora da sub-rede de %1 (%2)").arg(card.name(), card.subnet()));
    }
    return found.join(QStringLiteral(", "));
}

QString ScanReport::summary() const {
    const auto zeroMacs = std::count_if(m_entries.cbegin(), m_entries.cend(),
                                        [](const ScanRun::Entry &entry) { return entry.zeroMac; });
    const auto wrongSubnets =
        std::count_if(m_entries.cbegin(), m_entries.cend(),
                      [](const ScanRun::Entry &entry) { return entry.wrongSubnet; });
    // Shared addresses are counted once each, unlike the other counts, which go by device: three
    // devices on one IP add 1 here.
    QSet<QString> sharedIps;
    for (const ScanRun::Entry &entry : m_entries)
        if (entry.ipConflict)
            sharedIps.insert(entry.device.ip());
    QString text = QStringLiteral("%1 dispositivo(s) encontrado(s), %2 com MAC zerado, %3 IP(s) "
                                  "duplicado(s), %4 fora da sub-rede\n")
                       .arg(m_entries.size())
                       .arg(zeroMacs)
                       .arg(sharedIps.size())
                       .arg(wrongSubnets);
    // The advice is added only when at least one device is outside the subnet.
    if (wrongSubnets > 0)
        text += QStringLiteral("Fora da sub-rede: ajuste o IP do computador ou do dispositivo\n");
    return text;
}

QString ScanReport::table() const {
    TextTable table({QStringLiteral("Host"), QStringLiteral("Modelo"), QStringLiteral("MAC"),
                     QStringLiteral("IP"), QStringLiteral("Porta"), QStringLiteral("Zelk OS"),
                     QStringLiteral("Hardware"), QStringLiteral("Interface"),
                     QStringLiteral("Avisos")});
    for (const ScanRun::Entry &entry : m_entries) {
        const Device &device = entry.device;
        // The cells follow the order of the nine headings above.
        table.addRow({device.host(), entry.modelName, device.mac(), device.ip(), device.port(),
                      device.firmware(), device.hardware(), device.receivedOn().name(),
                      warnings(entry)});
    }
    // The summary comes even when no device was found, with its counts at zero.
    return table.text() + summary();
}

QString ScanReport::json() const {
    Json array = Json::array();
    for (const ScanRun::Entry &entry : m_entries) {
        const Device &device = entry.device;
        // Each inner pair begins with a string, which makes the library build an object and not an
        // array of arrays; ordered_json then keeps the fields in the order written here.
        array.push_back({{"host", device.host().toStdString()},
                         {"modelo", device.model().toStdString()},
                         {"nomeModelo", entry.modelName.toStdString()},
                         {"mac", device.mac().toStdString()},
                         {"ip", device.ip().toStdString()},
                         {"porta", device.port().toStdString()},
                         {"zelkOs", device.firmware().toStdString()},
                         {"hardware", device.hardware().toStdString()},
                         {"webUrl", device.webUrl().toStdString()},
                         {"macZerado", entry.zeroMac},
                         {"ipDuplicado", entry.ipConflict},
                         {"interface", device.receivedOn().name().toStdString()},
                         {"ipInterface", cardAddress(device.receivedOn()).toStdString()},
                         {"foraDaSubRede", entry.wrongSubnet}});
    }
    // Text that is not valid UTF-8 is replaced instead of making dump throw. An empty run gives
    // "[]" and a line feed.
    return QString::fromStdString(array.dump(2, ' ', false, Json::error_handler_t::replace)) +
           u'\n';
}

// The header can be joined with plain commas because its fixed names hold no comma or quote; the
// values come from the network and go through csvLine.
QString ScanReport::csv() const {
    QString text = csvHeader().join(u',') + QStringLiteral("\r\n");
    for (const ScanRun::Entry &entry : m_entries) {
        const Device &device = entry.device;
        const QStringList fields{device.host(),
                                 device.model(),
                                 entry.modelName,
                                 device.mac(),
                                 device.ip(),
                                 device.port(),
                                 device.firmware(),
                                 device.hardware(),
                                 device.webUrl(),
                                 flag(entry.zeroMac),
                                 flag(entry.ipConflict),
                                 device.receivedOn().name(),
                                 cardAddress(device.receivedOn()),
                                 flag(entry.wrongSubnet)};
        text += spreadsheet_cell::csvLine(fields);
    }
    return text;
}

} // namespace zelk::cli
