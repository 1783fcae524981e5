#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zelk::cli {

// Rows of text in columns aligned with spaces, for a terminal. The cells (text that came from
// the network or from a file) are shown as one_line_text shows them, so that nothing printed
// can move the cursor or talk to the terminal, and cut to a width that keeps a row readable.
class TextTable {
public:
    static constexpr qsizetype widestCell = 64;

    explicit TextTable(QStringList headers);

    void addRow(QStringList cells);
    QString text() const;

private:
    QList<QStringList> m_rows;
};

} // namespace zelk::cli
