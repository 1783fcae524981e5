#pragma once

#include "scan_run.h"

#include <QList>
#include <QString>

namespace zelk::cli {

// The devices of a discovery run, in the order of their first reply, with their warnings.
class ScanReport {
public:
    explicit ScanReport(const QList<ScanRun::Entry> &entries);

    // Columns like the window's table, the card each reply arrived on, a warnings column, then
    // a line with the counts.
    QString table() const;
    // An array of objects: the reply's fields, the model's name, the web page, the card the reply
    // arrived on and the warnings.
    QString json() const;
    // A header line, then one line per device (RFC 4180 quoting; a value that a spreadsheet
    // would run as a formula begins with "'").
    QString csv() const;

private:
    static QString warnings(const ScanRun::Entry &entry);
    QString summary() const;

    const QList<ScanRun::Entry> &m_entries;
};

} // namespace zelk::cli
