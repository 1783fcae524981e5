#pragma once

#include "saved_lists.h"

#include <QString>
#include <QStringList>

namespace zelk::cli {

// The saved equipment as Prometheus file-based service discovery JSON: one target group per
// equipment, its address and port as the target, its group and name as labels. Equipment whose
// address no connection could ever reach is left out, with a warning that names it.
class ServiceDiscoveryTargets {
public:
    explicit ServiceDiscoveryTargets(const SavedLists &lists);

    const QString &json() const { return m_json; }
    const QStringList &warnings() const { return m_warnings; }

private:
    QString m_json;
    QStringList m_warnings;
};

} // namespace zelk::cli
