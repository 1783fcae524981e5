/*
 * Supplies the label, weight and cell rectangle of a column from one constant table, whose order
 * has to match the Column enum because the enum value is the index.
 */
#include "device_table_columns.h"

#include <array>

namespace zelk {

namespace {

struct ColumnInfo {
    const char16_t *label;
    int weight;
};

constexpr std::array<ColumnInfo, DeviceTableColumns::Count> columns{{
    {u"HOST", 4},
    {u"ENDEREÇO MAC", 3},
    {u"ENDEREÇO IP", 3},
    {u"PORTA", 2},
    {u"ZELK OS", 2},
    {u"HARDWARE", 2},
    {u"MAIS", 1},
}};

constexpr int totalWeight() {
    int sum = 0;
    for (const ColumnInfo &column : columns)
        sum += column.weight;
    return sum;
}

int weightBefore(int column) {
    int sum = 0;
    for (int i = 0; i < column; ++i)
        sum += columns[i].weight;
    return sum;
}

} // namespace

QString DeviceTableColumns::label(Column column) {
    return QString::fromUtf16(columns[column].label);
}

int DeviceTableColumns::weight(Column column) {
    return columns[column].weight;
}

QRect DeviceTableColumns::cellRect(Column column, const QRect &outer) {
    const QRect inner = outer.adjusted(horizontalPadding, 0, -horizontalPadding, 0);
    const int width = inner.width();
    // Both edges are rounded down from running sums, so a cell ends exactly where the next one
    // starts. An outer width of 132 leaves 100 inside, and the weights add up to 17: Mac runs from
    // 23 to 41 and Ip from 41 to 58, 18 and 17 pixels for the same weight.
    const int left = width * weightBefore(column) / totalWeight();
    const int right = width * weightBefore(column + 1) / totalWeight();
    return QRect(inner.left() + left, inner.top(), right - left, inner.height());
}

} // namespace zelk
