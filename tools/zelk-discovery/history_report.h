#pragma once

#include "saved_lists.h"

#include "core/history/history_records.h"

#include <QList>
#include <QString>

#include <optional>

namespace zelk::history {
class HistoryReader;
}

namespace zelk::cli {

// What the history file tells of each device over a span: the time online, offline and not
// checked, and the outages. Devices are named from the saved lists when they are there.
class HistoryReport {
public:
    struct Entry {
        QString id;
        QString name;
        QString group;
        history::Availability availability;
        QList<history::Outage> outages;
    };

    // Every device with history, or only the one whose id or name (any letter case) is device;
    // throws ToolError when no device matches.
    HistoryReport(const history::HistoryReader &reader, const std::optional<SavedLists> &lists,
                  const QString &device, qint64 sinceMs, qint64 untilMs);

    QString table() const;
    QString json() const;
    QString csv() const;

private:
    qint64 m_sinceMs;
    qint64 m_untilMs;
    QList<Entry> m_entries;
};

} // namespace zelk::cli
