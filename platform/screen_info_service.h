#pragma once

#include <QCoroTask>
#include <QList>
#include <QPoint>
#include <QRect>

namespace zelk::platform {

struct DisplayInfo {
    QRect frame;
    // The part of the display that windows may use (without panels, menu bar or dock).
    QRect visibleArea;
    bool primary = false;
};

class ScreenInfoService {
public:
    virtual ~ScreenInfoService();

    virtual QCoro::Task<QList<DisplayInfo>> displays() = 0;
    virtual QCoro::Task<QPoint> cursorPosition() = 0;
};

} // namespace zelk::platform
