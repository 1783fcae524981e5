#include "text_table.h"

namespace zelk::cli {

namespace {

constexpr int columnGap = 2;

} // namespace

TextTable::TextTable(QStringList headers) {
    m_rows.append(std::move(headers));
}

void TextTable::addRow(QStringList cells) {
    for (QString &cell : cells)
        cell = printable(cell);
    m_rows.append(std::move(cells));
}

QString TextTable::printable(const QString &cell) {
    QString shown = cell;
    for (QChar &character : shown) {
        const char16_t code = character.unicode();
        if (code < 0x20 || (code >= 0x7F && code < 0xA0) || code == 0x2028 || code == 0x2029 ||
            (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069))
            character = u'?';
    }
    return shown;
}

QString TextTable::text() const {
    QList<qsizetype> widths;
    for (const QStringList &row : m_rows) {
        widths.resize(std::max(widths.size(), row.size()));
        for (qsizetype column = 0; column < row.size(); ++column)
            widths[column] = std::max(widths[column], row.at(column).size());
    }
    QString text;
    for (const QStringList &row : m_rows) {
        QString line;
        for (qsizetype column = 0; column < row.size(); ++column) {
            line += row.at(column);
            if (column + 1 < row.size())
                line += QString(widths[column] - row.at(column).size() + columnGap, u' ');
        }
        text += line + u'\n';
    }
    return text;
}

} // namespace zelk::cli
