/*
 * Turns three signals of a monitor into calls on a store, joined once in the constructor and with
 * no state kept in between.
 */
#include "core/history/reachability_recorder.h"

#include "core/history/history_store.h"
#include "core/reachability/reachability_monitor.h"

namespace zelk::history {

ReachabilityRecorder::ReachabilityRecorder(ReachabilityMonitor &monitor, HistoryStore &store,
                                           QObject *parent)
    : QObject(parent) {
    // With this as the context object, the connections end when the recorder is destroyed; the
    // lambdas hold the store by reference, so it must outlive them.
    connect(&monitor, &ReachabilityMonitor::resultNoted, this,
            [&store](const QString &equipmentId, bool reachable,
                     std::optional<double> connectMilliseconds, const QString &address) {
                store.recordResult(equipmentId, reachable, connectMilliseconds, address);
            });
    connect(&monitor, &ReachabilityMonitor::passStarted, this,
            [&store] { store.recordPassStarted(); });
    // Monitoring being switched on records nothing here.
    connect(&monitor, &ReachabilityMonitor::monitoringChanged, this, [&store](bool monitoring) {
        if (!monitoring)
            store.recordChecksStopped();
    });
}

} // namespace zelk::history
