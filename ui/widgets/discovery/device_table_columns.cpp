/*
 * Splits a table width into whole-pixel column sections by weight and gives the part of a section
 * left for cell content. sectionWidths adds the side padding to the outer sections and contentRect
 * takes it off again, so the two must change together.
 */
#include "ui/widgets/discovery/device_table_columns.h"

#include "core/models/device_list_model.h"

#include <array>

namespace zelk {

namespace {

constexpr std::array<int, DeviceListModel::ColumnCount> weights{4, 3, 3, 2, 2, 2, 1};

constexpr int weightBefore(int column) {
    int sum = 0;
    for (int i = 0; i < column; ++i)
        sum += weights[i];
    return sum;
}

constexpr int totalWeight = weightBefore(DeviceListModel::ColumnCount);

} // namespace

int device_table_columns::weight(int column) {
    return weights[column];
}

QList<int> device_table_columns::sectionWidths(int tableWidth) {
    const int inner = std::max(0, tableWidth - 2 * horizontalPadding);
    QList<int> widths;
    for (int column = 0; column < DeviceListModel::ColumnCount; ++column) {
        // Both edges are rounded down from running weight sums, so no pixel is lost between
        // columns: for a table of 200, inner is 168 and the edges 0, 39, 69 give widths 39 and 30.
        const int left = inner * weightBefore(column) / totalWeight;
        const int right = inner * weightBefore(column + 1) / totalWeight;
        widths.append(right - left);
    }
    widths.first() += horizontalPadding;
    widths.last() += horizontalPadding;
    return widths;
}

QRect device_table_columns::contentRect(int column, const QRect &section) {
    const int left = column == 0 ? horizontalPadding : 0;
    const int right = column == DeviceListModel::ColumnCount - 1 ? horizontalPadding : 0;
    return section.adjusted(left, 0, -right, 0);
}

} // namespace zelk
