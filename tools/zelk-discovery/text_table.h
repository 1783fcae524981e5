#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zelk::cli {

// Rows of text in columns aligned with spaces, for a terminal. Control characters in the
// cells (text that came from the network or from a file) are shown as "?", so that nothing
// printed can move the cursor or talk to the terminal.
class TextTable {
public:
    explicit TextTable(QStringList headers);

    void addRow(QStringList cells);
    QString text() const;

private:
    static QString printable(const QString &cell);

    QList<QStringList> m_rows;
};

} // namespace zelk::cli
