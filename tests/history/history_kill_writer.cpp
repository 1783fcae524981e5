// Writes check results into a history file for as long as it lives, through the store's own
// interface, and prints after every commit how many results are committed. The kill test kills
// it at random moments.
//
// history-kill-writer FILE RUN: the results of run RUN go to devices "RUN-0" ... "RUN-19",
// each result a change of state (online, offline, online...), one pass a second of simulated
// time from RUN hours after the epoch's 2024.

#include "core/history/history_store.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimeZone>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int devices = 20;
constexpr int resultsPerTurn = 50;

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3)
        return 2;
    const QString run = arguments.at(2);
    const qint64 start = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch() +
                         run.toLongLong() * 3600 * 1000;
    zelk::history::HistoryStore store(
        {arguments.at(1), std::chrono::seconds(25), std::chrono::milliseconds(5), {}});
    QObject::connect(&store, &zelk::history::HistoryStore::resultsCommitted, &store,
                     [](qint64 committed) {
                         std::printf("%lld\n", static_cast<long long>(committed));
                         std::fflush(stdout);
                     });
    qint64 next = 0;
    QTimer turn;
    QObject::connect(&turn, &QTimer::timeout, &store, [&] {
        for (int i = 0; i < resultsPerTurn; ++i, ++next) {
            const qint64 pass = next / devices;
            store.recordResult(run + u'-' + QString::number(next % devices), pass % 2 == 0, 1.5,
                               QStringLiteral("10.0.0.1:80"), start + pass * 1000);
        }
    });
    turn.start(1);
    return application.exec();
}
