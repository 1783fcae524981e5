/*
 * Decides which values a spreadsheet would run, puts an apostrophe before those, and quotes fields
 * for CSV. csvLine() builds on csvField(), which in turn builds on neutralized().
 */
#include "core/discovery/spreadsheet_cell.h"

namespace zelk::spreadsheet_cell {

namespace {

bool isHarmless(const QString &value) {
    // The placeholder of an absent value, and a negative number: nothing to run in either.
    bool isNumber = false;
    value.toDouble(&isNumber);
    // Counting dashes lets "---" through, while "-5+A1" is neither a number nor all dashes and so
    // gets the apostrophe.
    return isNumber || value.count(u'-') == value.size();
}

bool startsAFormula(const QString &value) {
    if (value.isEmpty() || isHarmless(value))
        return false;
    const QChar first = value.front();
    return first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' ||
           first == u'\r';
}

bool needsQuotes(const QString &value) {
    return value.contains(u',') || value.contains(u'"') || value.contains(u'\n') ||
           value.contains(u'\r');
}

} // namespace

QString neutralized(const QString &value) {
    return startsAFormula(value) ? u'\'' + value : value;
}

QString csvField(const QString &value) {
    // The apostrophe goes in first, to end up inside the quotes: =A1,"x" becomes '=A1,"x" and
    // finally "'=A1,""x""".
    QString field = neutralized(value);
    if (!needsQuotes(field))
        return field;
    // Doubled before the outer quotes are added, which must stay single.
    field.replace(u'"', QStringLiteral("\"\""));
    return u'"' + field + u'"';
}

QString csvLine(const QStringList &values) {
    QStringList fields;
    fields.reserve(values.size());
    for (const QString &value : values)
        fields.append(csvField(value));
    return fields.join(u',') + QStringLiteral("\r\n");
}

} // namespace zelk::spreadsheet_cell
