/*
 * Turns history values into Brazilian Portuguese text for display and for screen readers. The
 * number formats go through one fixed locale, and availabilitySentence is put together from the
 * other helpers, so spoken and visible values are worded alike. Lengths and percentages are cut
 * down, not rounded up, so a text does not claim more than was measured.
 */
#include "ui/widgets/history/history_texts.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace zelk {

namespace {

// Fixed whatever the system language is, so the decimal comma matches the Portuguese words around
// it; created once, on first use.
const QLocale &brazilian() {
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

// A zero minor unit is left out: 120 minutes give "2 h", not "2 h 0 min".
QString twoUnits(qint64 major, const char *majorUnit, qint64 minor, const char *minorUnit) {
    QString text = QString::number(major) + u' ' + QLatin1String(majorUnit);
    if (minor > 0)
        text += u' ' + QString::number(minor) + u' ' + QLatin1String(minorUnit);
    return text;
}

} // namespace

QString history_texts::lengthText(std::chrono::milliseconds length) {
    // Negative lengths count as 0, and fractions of a second are dropped, so 999 ms reads "0 min"
    // and 59999 ms reads "59 s".
    const qint64 totalSeconds =
        std::max<qint64>(0, std::chrono::duration_cast<std::chrono::seconds>(length).count());
    if (totalSeconds == 0)
        return QStringLiteral("0 min");
    if (totalSeconds < 60)
        return QString::number(totalSeconds) + QStringLiteral(" s");
    const qint64 totalMinutes = totalSeconds / 60;
    if (totalMinutes < 60)
        return QString::number(totalMinutes) + QStringLiteral(" min");
    const qint64 totalHours = totalMinutes / 60;
    if (totalHours < 24)
        return twoUnits(totalHours, "h", totalMinutes % 60, "min");
    // 8758 hours give 364 days and 22 left over, "364 d 22 h"; the minutes are no longer shown.
    return twoUnits(totalHours / 24, "d", totalHours % 24, "h");
}

QString history_texts::percentText(double share) {
    // Rounds down to a tenth so that 0.9999 shows "99,9%" and only a full share shows "100%". The
    // tiny addition keeps a product that floating point left just below a whole number from losing
    // a tenth.
    const double tenths = std::floor(std::clamp(share, 0.0, 1.0) * 1000.0 + 1e-9) / 10.0;
    const bool whole = tenths == std::floor(tenths);
    return brazilian().toString(tenths, 'f', whole ? 0 : 1) + u'%';
}

QString history_texts::connectTimeText(double value) {
    // One decimal below 10, none from there on: 3.24 gives "3,2 ms" and 12.4 gives "12 ms". The
    // ending ",0" is removed, so 3.0 gives "3 ms", and 9.96, which rounds to "10,0", gives "10
    // ms".
    const int decimals = value < 10 ? 1 : 0;
    QString text = brazilian().toString(value, 'f', decimals);
    if (decimals == 1 && text.endsWith(QStringLiteral(",0")))
        text.chop(2);
    return text + QStringLiteral(" ms");
}

QString history_texts::dateTimeText(qint64 msSinceEpoch) {
    return QDateTime::fromMSecsSinceEpoch(msSinceEpoch)
        .toLocalTime()
        .toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString history_texts::countText(qint64 value) {
    return brazilian().toString(value);
}

QString history_texts::onlineShare(const history::Availability &availability) {
    const std::optional<double> share = availability.onlineShare();
    return share ? percentText(*share) + QStringLiteral(" online") : QStringLiteral("sem dados");
}

QString history_texts::availabilitySentence(const QString &label,
                                            const history::Availability &availability) {
    QString sentence = label + QStringLiteral(": ") + onlineShare(availability);
    // Without a share the sentence ends after "sem dados", as in "Últimas 24 h: sem dados".
    if (!availability.onlineShare())
        return sentence;
    sentence +=
        QStringLiteral(", ") + lengthText(availability.offline) + QStringLiteral(" offline");
    // Mentioned only when there is some, unlike on the card, to keep the spoken sentence short.
    if (availability.notChecked.count() > 0)
        sentence += QStringLiteral(", ") + lengthText(availability.notChecked) +
                    QStringLiteral(" sem verificação");
    return sentence;
}

} // namespace zelk
