#pragma once

#include <QList>
#include <QRect>
#include <QString>

namespace zelk {

// The seven columns of the discovered device table. Header and rows share these weights and
// the same side padding, so their cells line up.
class DeviceTableColumns {
public:
    enum Column { Host, Mac, Ip, Port, Firmware, Hardware, Actions, Count };

    static constexpr int horizontalPadding = 16;

    static QString label(Column column);
    static int weight(Column column);
    // The cell of the column inside a row or header of the given outer rectangle (the side
    // padding is taken off first).
    static QRect cellRect(Column column, const QRect &outer);
};

} // namespace zelk
