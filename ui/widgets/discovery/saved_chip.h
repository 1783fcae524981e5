#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QPainter;

namespace zelk {

struct AppTheme;

// The "Salvo" chip of a discovered device that is in the saved list: "Salvo · <group name>",
// in the accent green, drawn at the right end of a line.
namespace saved_chip {

QString text(const QString &groupName);
// The chip's fill (the accent green, translucent) as it shows over the row's fill.
QColor fill(const QColor &row);
// Draws the chip right-aligned in line (at most half its width) over the row's fill and
// returns the width it took, gap included; nothing and 0 when groupName is empty.
int paint(QPainter *painter, const AppTheme &theme, const QRect &line, const QString &groupName,
          const QColor &row);

} // namespace saved_chip

} // namespace zelk
