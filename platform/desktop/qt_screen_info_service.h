/*
 * Gives the screen queries a Qt backend that holds no state of its own.
 */
#pragma once

#include "platform/screen_info_service.h"

namespace zelk::platform {

class QtScreenInfoService final : public ScreenInfoService {
public:
    QCoro::Task<QList<DisplayInfo>> displays() override;
    QCoro::Task<QPoint> cursorPosition() override;
};

} // namespace zelk::platform
