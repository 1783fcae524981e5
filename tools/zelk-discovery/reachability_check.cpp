/*
 * Starts one connection attempt per equipment and waits in a local event loop until the last has
 * ended. Each attempt fills the slot of its own index, so results keep the list's order whatever
 * order the attempts end in.
 */
#include "reachability_check.h"

#include "equipment_address.h"

#include "core/reachability/connection_attempt.h"
#include "core/reachability/connection_checker.h"

#include <QEventLoop>

namespace zelk::cli {

QList<ReachabilityCheck::Result> ReachabilityCheck::run(const QList<SavedEquipment> &equipments,
                                                        std::chrono::milliseconds timeLimit) {
    QList<Result> results(equipments.size());
    if (equipments.isEmpty())
        return results;
    ConnectionChecker checker(maxAttemptsAtOnce, timeLimit);
    QEventLoop loop;
    qsizetype ended = 0;
    for (qsizetype index = 0; index < equipments.size(); ++index) {
        const EquipmentAddress address(equipments.at(index));
        // The loop is the parent, so the attempts are deleted with it, before the checker declared
        // above it.
        auto *attempt = new ConnectionAttempt(address.host(), address.port(), &loop);
        QObject::connect(
            attempt, &ConnectionAttempt::finished, &loop, [&, index, attempt](bool reachable) {
                const std::optional<double> milliseconds = attempt->connectMilliseconds();
                results[index] = {reachable,
                                  milliseconds ? std::optional(*milliseconds / 1e3) : std::nullopt};
                if (++ended == equipments.size())
                    loop.quit();
            });
        attempt->start(checker);
    }
    // Should every attempt end within start(), quit() would come before exec(), which would then
    // never return.
    if (ended < equipments.size())
        loop.exec();
    return results;
}

} // namespace zelk::cli
