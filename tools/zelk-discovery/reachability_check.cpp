#include "reachability_check.h"

#include "equipment_address.h"

#include "presentation/controllers/connection_attempt.h"

#include <QElapsedTimer>
#include <QEventLoop>

#include <memory>

namespace zelk::cli {

QList<ReachabilityCheck::Result> ReachabilityCheck::run(const QList<SavedEquipment> &equipments) {
    QList<Result> results(equipments.size());
    QEventLoop loop;
    qsizetype started = 0;
    qsizetype ended = 0;

    const auto startNext = [&](const auto &self) -> void {
        const qsizetype index = started++;
        const EquipmentAddress address(equipments.at(index));
        auto *attempt = new ConnectionAttempt(address.host(), address.port(), &loop);
        auto clock = std::make_shared<QElapsedTimer>();
        QObject::connect(attempt, &ConnectionAttempt::finished, &loop,
                         [&, index, clock, self](bool reachable) {
                             results[index] = {reachable, double(clock->nsecsElapsed()) / 1e9};
                             if (started < equipments.size())
                                 self(self);
                             if (++ended == equipments.size())
                                 loop.quit();
                         });
        clock->start();
        attempt->start();
    };
    while (started < std::min<qsizetype>(equipments.size(), maxAttemptsAtOnce))
        startNext(startNext);
    if (ended < equipments.size())
        loop.exec();
    return results;
}

} // namespace zelk::cli
