#pragma once

#include <QString>
#include <QStringList>

// Fields of the exports that a spreadsheet opens (CSV files, tab-separated text on the
// clipboard). A spreadsheet runs a cell that begins with "=", "+", "-" or "@" (or with a tab or
// a carriage return before one) as a formula: such values, which any device on the network can
// send, are written with a leading "'", which makes the cell plain text. A number ("-5") and the
// placeholder of an absent value ("---") stay as they are.
namespace zelk::spreadsheet_cell {

// The value, with "'" before it when a spreadsheet would take it for a formula.
QString neutralized(const QString &value);

// A CSV field (RFC 4180) of the neutralized value: quoted when it holds a comma, a quote or a
// line break, quotes doubled.
QString csvField(const QString &value);

// A CSV record: the values as fields, separated by commas and ended by CR LF.
QString csvLine(const QStringList &values);

} // namespace zelk::spreadsheet_cell
