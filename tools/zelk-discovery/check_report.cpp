/*
 * Renders the outcome of one connection check as a table, as JSON or as Prometheus text. The three
 * renderers share the saved lists and the results, and pair equipment i with result i by position,
 * so both lists must come from the same check in the same order. An absent connection time shows
 * as a dash in the table, while JSON and Prometheus leave it out.
 */
#include "check_report.h"

#include "equipment_address.h"
#include "prometheus_text.h"
#include "text_table.h"

#include <nlohmann/json.hpp>

namespace zelk::cli {

namespace {

using Json = nlohmann::ordered_json;

QString stateName(bool online) {
    return online ? QStringLiteral("Online") : QStringLiteral("Offline");
}

// Scales to milliseconds with one decimal: 0.01234 s becomes "12.3 ms". An empty optional gives
// "-", which keeps it apart from a real time of zero.
QString milliseconds(std::optional<double> seconds) {
    if (!seconds)
        return QStringLiteral("-");
    return QString::number(*seconds * 1000, 'f', 1) + QStringLiteral(" ms");
}

} // namespace

// Binds references and copies nothing, so the caller must keep both lists alive for as long as the
// report is used.
CheckReport::CheckReport(const SavedLists &lists, const QList<ReachabilityCheck::Result> &results)
    : m_lists(lists), m_results(results) {}

QString CheckReport::table() const {
    TextTable table({QStringLiteral("Grupo"), QStringLiteral("Nome"), QStringLiteral("Endereço"),
                     QStringLiteral("Estado"), QStringLiteral("Tempo")});
    // The results set the loop length and also index the equipments, so there must be at least as
    // many equipments as results.
    for (qsizetype i = 0; i < m_results.size(); ++i) {
        const SavedEquipment &equipment = m_lists.equipments.at(i);
        table.addRow({m_lists.groupNameOf(equipment), equipment.customName(),
                      EquipmentAddress(equipment).text(), stateName(m_results.at(i).online),
                      milliseconds(m_results.at(i).seconds)});
    }
    return table.text();
}

QString CheckReport::json() const {
    Json array = Json::array();
    for (qsizetype i = 0; i < m_results.size(); ++i) {
        const SavedEquipment &equipment = m_lists.equipments.at(i);
        const EquipmentAddress address(equipment);
        Json object;
        // The ordered JSON type writes keys in the order they are assigned here, so moving these
        // lines changes the output.
        object["id"] = equipment.id().toStdString();
        object["group"] = m_lists.groupNameOf(equipment).toStdString();
        object["name"] = equipment.customName().toStdString();
        object["address"] = address.text().toStdString();
        object["online"] = m_results.at(i).online;
        if (const std::optional<double> seconds = m_results.at(i).seconds)
            object["connectSeconds"] = *seconds;
        array.push_back(std::move(object));
    }
    // With the replace handler, a string that is not valid UTF-8 gets a replacement character
    // instead of making dump() throw and losing the whole report.
    return QString::fromStdString(array.dump(2, ' ', false, Json::error_handler_t::replace)) +
           u'\n';
}

QString CheckReport::prometheus() const {
    const QString up = QStringLiteral("zelk_equipment_up");
    const QString seconds = QStringLiteral("zelk_equipment_connect_seconds");
    // Built once per equipment so that both metric families carry identical label sets and their
    // series can be matched in a query.
    QList<PrometheusText::Labels> labels;
    labels.reserve(m_results.size());
    for (const SavedEquipment &equipment : m_lists.equipments)
        labels.push_back(
            PrometheusText::Labels{{QStringLiteral("group"), m_lists.groupNameOf(equipment)},
                                   {QStringLiteral("name"), equipment.customName()},
                                   {QStringLiteral("address"), EquipmentAddress(equipment).text()},
                                   {QStringLiteral("id"), equipment.id()}});

    PrometheusText text;
    text.addFamily(up, QStringLiteral("gauge"),
                   QStringLiteral("1 quando a porta web do dispositivo salvo aceitou uma conexão "
                                  "TCP, 0 quando não."));
    // Two passes over the results, because the exposition format wants all samples of a family
    // together under its own header.
    for (qsizetype i = 0; i < m_results.size(); ++i)
        text.addSample(up, labels.at(i), m_results.at(i).online ? 1 : 0);
    text.addFamily(seconds, QStringLiteral("gauge"),
                   QStringLiteral("Segundos até a conexão TCP ser aceita; sem amostra quando ela "
                                  "falhou."));
    for (qsizetype i = 0; i < m_results.size(); ++i)
        if (const std::optional<double> connectSeconds = m_results.at(i).seconds)
            text.addSample(seconds, labels.at(i), *connectSeconds);
    return text.text();
}

} // namespace zelk::cli
