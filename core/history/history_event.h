#pragma once

#include <QString>

#include <cmath>

namespace zelk::history {

// One thing to write into the history, queued on the window's thread and applied by the
// writer in order.
struct HistoryEvent {
    enum class Kind : quint8 {
        Result,        // a check of equipmentId ended
        PassStarted,   // a pass over every device began
        ChecksStopped, // no more checks until the next pass or result
        Forget,        // equipmentId was deleted
    };

    Kind kind = Kind::Result;
    bool online = false;
    qint64 atMs = 0;
    // Connect time of a check that connected; NaN for none.
    double connectMilliseconds = std::nan("");
    QString equipmentId;
    QString address;
};

} // namespace zelk::history
