#pragma once

#include <QMetaType>
#include <QStringList>

namespace zelk {

// What the passes of one gathering time brought while the saved devices are monitored: how many
// devices went offline and how many came back, with the names of the first few of each (a pass
// over the whole list can change a hundred thousand).
struct ReachabilityNews {
    static constexpr qsizetype namesKept = 10;

    qsizetype wentOfflineCount = 0;
    qsizetype cameBackCount = 0;
    QStringList wentOffline;
    QStringList cameBack;

    bool isEmpty() const { return wentOfflineCount == 0 && cameBackCount == 0; }
};

} // namespace zelk

Q_DECLARE_METATYPE(zelk::ReachabilityNews)
