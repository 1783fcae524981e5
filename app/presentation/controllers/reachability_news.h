#pragma once

#include <QMetaType>
#include <QStringList>

namespace zelk {

// What the passes of one gathering time brought while the saved devices are monitored: the names
// of the devices that went offline and of those that came back.
struct ReachabilityNews {
    QStringList wentOffline;
    QStringList cameBack;

    bool isEmpty() const { return wentOffline.isEmpty() && cameBack.isEmpty(); }
};

} // namespace zelk

Q_DECLARE_METATYPE(zelk::ReachabilityNews)
