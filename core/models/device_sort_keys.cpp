/*
 * Less-than rules that sort cell texts by the value they spell. Addresses and numbers become
 * optional keys that share one comparison, versions become lists of numbers, and a text without a
 * key sorts after one with a key. Versions that tie fall back to the text comparison.
 */
#include "core/models/device_sort_keys.h"

#include <QHostAddress>
#include <QList>
#include <QRegularExpression>

#include <optional>
#include <tuple>

namespace zelk {

namespace {

std::optional<quint32> ipv4Of(const QString &text) {
    bool ok = false;
    const quint32 value = QHostAddress(text).toIPv4Address(&ok);
    return ok ? std::optional<quint32>(value) : std::nullopt;
}

// Absent values go last, then the rest compare by their key.
template <typename Key>
bool keyedLess(const std::optional<Key> &left, const std::optional<Key> &right) {
    if (left.has_value() != right.has_value())
        return left.has_value();
    // Two absent values are not less than each other either way, so a sort takes them as equal.
    return left.has_value() && *left < *right;
}

QList<qulonglong> versionParts(const QString &text) {
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    QList<qulonglong> parts;
    for (auto it = digits.globalMatch(text); it.hasNext();)
        parts.append(it.next().captured().toULongLong());
    return parts;
}

} // namespace

bool device_sort_keys::addressLess(const QString &left, const QString &right) {
    return keyedLess(ipv4Of(left), ipv4Of(right));
}

bool device_sort_keys::numberLess(const QString &left, const QString &right) {
    bool leftOk = false;
    bool rightOk = false;
    const qulonglong l = left.toULongLong(&leftOk);
    const qulonglong r = right.toULongLong(&rightOk);
    return keyedLess(leftOk ? std::optional(l) : std::nullopt,
                     rightOk ? std::optional(r) : std::nullopt);
}

bool device_sort_keys::versionLess(const QString &left, const QString &right) {
    const QList<qulonglong> l = versionParts(left);
    const QList<qulonglong> r = versionParts(right);
    if (l.isEmpty() != r.isEmpty())
        return !l.isEmpty();
    // Lists compare part by part: 3.9 gives {3, 9} and 3.10 gives {3, 10}, so 3.9 comes first.
    if (l != r)
        return l < r;
    // Reached with equal parts or none: v3.9 and 3.9 both give {3, 9}, so the text decides.
    return textLess(left, right);
}

bool device_sort_keys::textLess(const QString &left, const QString &right) {
    return QString::compare(left, right, Qt::CaseInsensitive) < 0;
}

} // namespace zelk
