#pragma once

#include "core/history/history_records.h"

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace zelk {

struct AppTheme;

// The last 24 hours of a saved device as a thin strip of 15-minute slots, oldest at the left:
// online in the accent green, offline in the red accent, mixed (more than one state within the
// slot) in the orange accent, each as a full bar; not checked as a thin line, so the strip does
// not rely on colour alone. The same slots in words for the tooltip and screen readers.
namespace availability_strip {

QColor colour(history::SlotState state, const AppTheme &theme);
// The height of a slot's bar as a share of the strip's.
qreal heightShare(history::SlotState state);

// "Últimas 24 h: 98,9% online, 15 min offline, 15 min com mudanças, 2 h sem verificação", or
// "Últimas 24 h: sem dados" when no slot was checked. The share is that of the checked slots
// that were online throughout.
QString summary(const history::SlotState *states, int count);

// Paints the slots across rect, joining neighbours in the same state into one bar.
void paint(QPainter &painter, const QRectF &rect, const history::SlotState *states, int count,
           const AppTheme &theme);

} // namespace availability_strip

} // namespace zelk
