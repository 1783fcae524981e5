#pragma once

#include <QMetaType>
#include <QStringList>

namespace zelk {

// What a pass brought while the saved devices are monitored: how many devices went offline and
// how many came back, with the names of the first few of each (a pass over the whole list can
// change a hundred thousand). A long pass tells what it found so far every gathering time: each
// piece of news of one story counts every change since the story began, and takes the place of
// the one before it.
struct ReachabilityNews {
    static constexpr qsizetype namesKept = 10;

    qsizetype wentOfflineCount = 0;
    qsizetype cameBackCount = 0;
    QStringList wentOffline;
    QStringList cameBack;
    // The same for every piece of news of one story; a new story has a new one.
    quint64 story = 0;

    bool isEmpty() const { return wentOfflineCount == 0 && cameBackCount == 0; }
};

} // namespace zelk

Q_DECLARE_METATYPE(zelk::ReachabilityNews)
