#pragma once

#include <QRect>
#include <QString>

class QPainter;

namespace zelk {

// The "Salvo" chip of a discovered device that is in the saved list: "Salvo · <group name>",
// in the accent green, drawn at the right end of a line.
class SavedChip {
public:
    static QString text(const QString &groupName);
    // Draws the chip right-aligned in line (at most half its width) and returns the width it
    // took, gap included; nothing and 0 when groupName is empty.
    static int paint(QPainter *painter, const QRect &line, const QString &groupName);
};

} // namespace zelk
