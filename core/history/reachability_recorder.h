#pragma once

#include <QObject>

namespace zelk {
class ReachabilityMonitor;
}

namespace zelk::history {

class HistoryStore;

// Writes what the reachability monitor learns into the history: every result it notes (with
// the address and port checked), the start of each pass (so a device whose check is still
// under way counts as checked), and the end of monitoring (its timeline is closed at its last
// check). A device's first result opens its timeline; it is never taken as a change.
class ReachabilityRecorder final : public QObject {
    Q_OBJECT
public:
    ReachabilityRecorder(ReachabilityMonitor &monitor, HistoryStore &store,
                         QObject *parent = nullptr);
};

} // namespace zelk::history
