/*
 * Makes ids from the clock and steps forward until the caller's check reports one as unused.
 */
#include "core/equipment/id_generator.h"

#include <QDateTime>

#include <algorithm>

namespace zelk {

QString IdGenerator::next(const IsUsed &isUsed) {
    // Never goes back, even if the clock does: with 1000 handed out last and a clock at 990, the
    // search starts at 1001.
    qint64 milliseconds = std::max(QDateTime::currentMSecsSinceEpoch(), m_lastMilliseconds + 1);
    while (isUsed(QString::number(milliseconds)))
        ++milliseconds;
    m_lastMilliseconds = milliseconds;
    return QString::number(milliseconds);
}

// Keeps no memory of earlier calls; the position separates ids made in one millisecond.
QString IdGenerator::importedId(qsizetype position, const IsUsed &isUsed) {
    const QString suffix = QLatin1Char('_') + QString::number(position);
    qint64 milliseconds = QDateTime::currentMSecsSinceEpoch();
    while (isUsed(QString::number(milliseconds) + suffix))
        ++milliseconds;
    return QString::number(milliseconds) + suffix;
}

} // namespace zelk
