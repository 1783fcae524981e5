#pragma once

#include <QList>
#include <QRect>

namespace zelk {

// The widths of the discovered device table's seven columns (those of DeviceListModel). The
// columns share the width by weight (4, 3, 3, 2, 2, 2, 1) after a side padding of 16 units;
// the first and the last column take the padding into their sections, so header and rows
// line up and the content keeps clear of the card's edges.
namespace device_table_columns {

constexpr int horizontalPadding = 16;

int weight(int column);
// The section widths for a table of the given width.
QList<int> sectionWidths(int tableWidth);
// The part of a section that holds the cell's content (the side padding taken off).
QRect contentRect(int column, const QRect &section);

} // namespace device_table_columns

} // namespace zelk
