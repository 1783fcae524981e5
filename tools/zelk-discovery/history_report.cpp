/*
 * Collects the availability and outages of the chosen devices over a span and writes them as a
 * text table, JSON or CSV. The constructor does all the reading: it settles which ids to report,
 * names them from the saved lists and keeps one entry per device. The three writers only format
 * those entries, so they can be called in any order and as often as needed. The table shows plain
 * local times and clock-like durations, while JSON and CSV carry ISO times with their offset from
 * UTC and durations in seconds.
 */
#include "history_report.h"

#include "text_table.h"
#include "tool_error.h"

#include "core/discovery/spreadsheet_cell.h"
#include "core/history/history_reader.h"

#include <QDateTime>
#include <QHash>
#include <QTimeZone>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace zelk::cli {

namespace {

using Json = nlohmann::ordered_json;
using history::Availability;
using history::Outage;

// The system's time zone, read once: a local time of the C library looks at /etc/localtime on
// every call, which a report of 100,000 devices spends seconds on.
QDateTime local(qint64 ms) {
    static const QTimeZone zone = QTimeZone::systemTimeZone();
    return QDateTime::fromMSecsSinceEpoch(ms, zone);
}

// The time is turned into one with a fixed offset, the one in force at that moment, so that the
// text carries it, as in 2024-05-01T09:00:00-03:00. Two times on either side of a clock change
// therefore carry different offsets.
QString localTime(qint64 ms) {
    const QDateTime time = local(ms);
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate);
}

// No offset is shown, so two moments in an hour that the clocks repeat look the same here;
// localTime tells them apart.
QString shownTime(qint64 ms) {
    return local(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The division is made in double, which keeps the milliseconds as a fraction: 1500 ms gives 1.5.
double seconds(std::chrono::milliseconds duration) {
    return double(duration.count()) / 1000;
}

// "2 d 03:04:05", "03:04:05".
QString shownDuration(std::chrono::milliseconds duration) {
    // Whole seconds only, with the rest cut off and not rounded. 183845000 ms gives 183845 s,
    // which is 2 days and 11045 s, shown as "2 d 03:04:05".
    const qint64 total = duration.count() / 1000;
    const qint64 days = total / 86400;
    const QString clock = QStringLiteral("%1:%2:%3")
                              .arg(total % 86400 / 3600, 2, 10, QLatin1Char('0'))
                              .arg(total % 3600 / 60, 2, 10, QLatin1Char('0'))
                              .arg(total % 60, 2, 10, QLatin1Char('0'));
    return days > 0 ? QStringLiteral("%1 d ").arg(days) + clock : clock;
}

// A share of 0.5 shows as "50.00 %"; a dash means there is no share to show, which is not the same
// as 0.
QString shownShare(const Availability &availability) {
    const std::optional<double> share = availability.onlineShare();
    return share ? QString::number(*share * 100, 'f', 2) + QStringLiteral(" %")
                 : QStringLiteral("-");
}

// An ongoing outage shows a word in place of its end time. The asterisk is explained by the note
// that table() puts last.
QString outageEnd(const Outage &outage) {
    if (outage.ongoing)
        return QStringLiteral("(offline)");
    return shownTime(outage.endMs) + (outage.endedUnchecked ? QStringLiteral(" *") : QString());
}

} // namespace

// With --device, only the devices it names are read: its id, or the ids of the saved devices
// of that name. Names come from one index of the saved list, never from a search per device.
HistoryReport::HistoryReport(const history::HistoryReader &reader,
                             const std::optional<SavedLists> &lists, const QString &device,
                             qint64 sinceMs, qint64 untilMs)
    : m_sinceMs(sinceMs), m_untilMs(untilMs) {
    // Holds pointers into the caller's lists, so it must not outlive them; it is used only inside
    // this constructor.
    QHash<QString, const SavedEquipment *> savedById;
    QStringList ids;
    if (device.isEmpty()) {
        ids = reader.equipmentIds();
        if (lists) {
            savedById.reserve(lists->equipments.size());
            for (const SavedEquipment &equipment : lists->equipments)
                savedById.insert(equipment.id(), &equipment);
        }
    } else {
        // The argument is first taken as an id as it stands. Matches by name then add to it, so a
        // name shared by several devices reports each of them.
        ids << device;
        if (lists)
            for (const SavedEquipment &equipment : lists->equipments) {
                const bool named = device.compare(equipment.customName(), Qt::CaseInsensitive) == 0;
                // Without the second test, a device whose name is also its own id would be listed
                // twice.
                if (named && equipment.id() != device)
                    ids << equipment.id();
                // A device matched by id alone is indexed too, or its entry would have no name and
                // group.
                if (named || equipment.id() == device)
                    savedById.insert(equipment.id(), &equipment);
            }
        // Drops the ids without history, among them the argument itself when it was a name and not
        // an id.
        ids.removeIf([&reader](const QString &id) { return !reader.isKnown(id); });
    }
    // Sorting by id gives the same order on each run, whatever order the reader or the saved list
    // has.
    std::sort(ids.begin(), ids.end());
    m_entries.reserve(ids.size());
    for (const QString &id : std::as_const(ids)) {
        // The id stands in for the name, and a dash for the group, when the device is not in the
        // saved lists.
        Entry entry{id, id, QStringLiteral("-"), {}, {}};
        // value() gives a null pointer for an id that is not indexed. The index is filled only
        // when lists holds a value, so a pointer found here also means that lists can be
        // dereferenced.
        if (const SavedEquipment *saved = savedById.value(id)) {
            entry.name = saved->customName();
            entry.group = lists->groupNameOf(*saved);
        }
        history::SpanSummary summary = reader.summary(id, sinceMs, untilMs);
        entry.availability = summary.availability;
        entry.outages = std::move(summary.outages);
        m_entries.append(std::move(entry));
    }
    // An empty result is an error only when a device was asked for; otherwise the report simply
    // has no entries.
    if (!device.isEmpty() && m_entries.isEmpty())
        throw ToolError(
            QStringLiteral("nenhum dispositivo com histórico se chama \"%1\"").arg(device));
}

QString HistoryReport::table() const {
    QString text = QStringLiteral("Disponibilidade de %1 a %2\n")
                       .arg(shownTime(m_sinceMs), shownTime(m_untilMs));
    TextTable availability({QStringLiteral("Grupo"), QStringLiteral("Nome"),
                            QStringLiteral("Online"), QStringLiteral("Offline"),
                            QStringLiteral("Não verificado"), QStringLiteral("Disponível")});
    for (const Entry &entry : m_entries)
        availability.addRow({entry.group, entry.name, shownDuration(entry.availability.online),
                             shownDuration(entry.availability.offline),
                             shownDuration(entry.availability.notChecked),
                             shownShare(entry.availability)});
    text += availability.text() + QStringLiteral("\nQuedas\n");
    TextTable outages({QStringLiteral("Nome"), QStringLiteral("Início"), QStringLiteral("Fim"),
                       QStringLiteral("Duração"), QStringLiteral("Endereço")});
    // All devices share this one table, with the name on each row; a device without outages adds
    // no row.
    for (const Entry &entry : m_entries)
        for (const Outage &outage : entry.outages)
            outages.addRow({entry.name, shownTime(outage.startMs), outageEnd(outage),
                            shownDuration(outage.length()), outage.address});
    text += outages.text();
    text += QStringLiteral("(Disponível: parte do tempo verificado em que o dispositivo estava "
                           "online; * a verificação parou durante a queda)\n");
    return text;
}

QString HistoryReport::json() const {
    Json devices = Json::array();
    for (const Entry &entry : m_entries) {
        Json object;
        object["id"] = entry.id.toStdString();
        object["name"] = entry.name.toStdString();
        object["group"] = entry.group.toStdString();
        object["onlineSeconds"] = seconds(entry.availability.online);
        object["offlineSeconds"] = seconds(entry.availability.offline);
        object["notCheckedSeconds"] = seconds(entry.availability.notChecked);
        // Null keeps "no share" apart from a share of 0, which is a real value.
        if (const std::optional<double> share = entry.availability.onlineShare())
            object["availability"] = *share;
        else
            object["availability"] = nullptr;
        Json outages = Json::array();
        for (const Outage &outage : entry.outages) {
            Json item;
            item["start"] = localTime(outage.startMs).toStdString();
            // The end is written for an ongoing outage too, so a reader has to look at "ongoing"
            // before taking it as the moment the device came back.
            item["end"] = localTime(outage.endMs).toStdString();
            item["seconds"] = seconds(outage.length());
            item["address"] = outage.address.toStdString();
            item["ongoing"] = outage.ongoing;
            item["endedUnchecked"] = outage.endedUnchecked;
            outages.push_back(std::move(item));
        }
        object["outages"] = std::move(outages);
        devices.push_back(std::move(object));
    }
    Json report;
    report["since"] = localTime(m_sinceMs).toStdString();
    report["until"] = localTime(m_untilMs).toStdString();
    report["devices"] = std::move(devices);
    // With the replace handler, bytes that are not valid UTF-8 become a replacement character; the
    // default handler would throw and lose the whole report.
    return QString::fromStdString(report.dump(2, ' ', false, Json::error_handler_t::replace)) +
           u'\n';
}

// One line per device ("disponibilidade") and one per outage ("queda").
QString HistoryReport::csv() const {
    // Both kinds of line fill these eleven columns in this order, leaving empty the ones that do
    // not apply, so a new column has to be added to the header and to both lists below.
    QString text = QStringLiteral("registro,id,nome,grupo,inicio,fim,segundos_online,"
                                  "segundos_offline,segundos_nao_verificado,disponibilidade,"
                                  "endereco\r\n");
    const auto line = [&text](const QStringList &fields) {
        text += spreadsheet_cell::csvLine(fields);
    };
    for (const Entry &entry : m_entries) {
        const std::optional<double> share = entry.availability.onlineShare();
        // The span's own limits serve as start and end here. The share is a fraction and not a
        // percentage: one half is written 0.500000.
        line({QStringLiteral("disponibilidade"),
              entry.id,
              entry.name,
              entry.group,
              localTime(m_sinceMs),
              localTime(m_untilMs),
              QString::number(seconds(entry.availability.online)),
              QString::number(seconds(entry.availability.offline)),
              QString::number(seconds(entry.availability.notChecked)),
              share ? QString::number(*share, 'f', 6) : QString(),
              {}});
        // The length of an outage goes in the offline column, which on the device's line holds its
        // total, so the lines must be told apart by "registro" before that column is summed.
        for (const Outage &outage : entry.outages)
            line({QStringLiteral("queda"),
                  entry.id,
                  entry.name,
                  entry.group,
                  localTime(outage.startMs),
                  localTime(outage.endMs),
                  {},
                  QString::number(seconds(outage.length())),
                  {},
                  {},
                  outage.address});
    }
    return text;
}

} // namespace zelk::cli
