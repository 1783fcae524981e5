#pragma once

#include "reachability_check.h"
#include "saved_lists.h"

#include <QString>

namespace zelk::cli {

// The outcome of a connection check, one line or object per saved equipment in list order.
class CheckReport {
public:
    CheckReport(const SavedLists &lists, const QList<ReachabilityCheck::Result> &results);

    QString table() const;
    QString json() const;
    // The text exposition format, for node exporter's textfile collector: zelk_equipment_up
    // (1 or 0) and, for the connections accepted, zelk_equipment_connect_seconds; labelled with
    // group, name, address and the equipment's id (two equipment may share the others).
    QString prometheus() const;

private:
    const SavedLists &m_lists;
    const QList<ReachabilityCheck::Result> &m_results;
};

} // namespace zelk::cli
