/*
 * Collects rows, the headers first, and lays them out only when the text is asked for, since a
 * column's width depends on all its rows.
 */
#include "text_table.h"

#include "core/domain/entities/one_line_text.h"

namespace zelk::cli {

namespace {

constexpr int columnGap = 2;

} // namespace

TextTable::TextTable(QStringList headers) {
    m_rows.append(std::move(headers));
}

void TextTable::addRow(QStringList cells) {
    for (QString &cell : cells)
        cell = one_line_text::elided(cell, widestCell);
    m_rows.append(std::move(cells));
}

QString TextTable::text() const {
    QList<qsizetype> widths;
    for (const QStringList &row : m_rows) {
        // Rows may differ in length; a column seen for the first time starts at width 0.
        widths.resize(std::max(widths.size(), row.size()));
        for (qsizetype column = 0; column < row.size(); ++column)
            widths[column] = std::max(widths[column], row.at(column).size());
    }
    QString text;
    for (const QStringList &row : m_rows) {
        QString line;
        for (qsizetype column = 0; column < row.size(); ++column) {
            line += row.at(column);
            // The last cell of a row gets no padding. Before it, "id" in a column 5 wide gets 5 -
            // 2 + 2 = 5 spaces.
            if (column + 1 < row.size())
                line += QString(widths[column] - row.at(column).size() + columnGap, u' ');
        }
        text += line + u'\n';
    }
    return text;
}

} // namespace zelk::cli
