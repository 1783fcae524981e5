#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace zelk {

// What the program learnt about one saved equipment while it runs; never stored.
struct EquipmentReachability {
    static constexpr qsizetype keptConnectTimes = 10;

    // Connect times of the last successful checks in milliseconds, oldest first.
    QList<double> connectTimes;
    // Whether the last check connected; none before the first check ends.
    std::optional<bool> lastCheckAnswered;
    // When a check last connected.
    std::optional<QDateTime> lastAnswer;
    // Address and port that discovery saw the device (known by its MAC) answer from, when
    // they differ from the saved ones.
    std::optional<std::pair<QString, QString>> discoveredAddress;
    // Whether the last search saw the device; none before a search ended.
    std::optional<bool> seenBySearch;

    void recordCheck(bool answered, std::optional<double> connectMilliseconds,
                     const QDateTime &at) {
        lastCheckAnswered = answered;
        if (!answered)
            return;
        lastAnswer = at;
        if (connectMilliseconds) {
            connectTimes.append(*connectMilliseconds);
            if (connectTimes.size() > keptConnectTimes)
                connectTimes.removeFirst();
        }
    }
    std::optional<double> latestConnectTime() const {
        if (lastCheckAnswered != true || connectTimes.isEmpty())
            return std::nullopt;
        return connectTimes.last();
    }
};

} // namespace zelk
