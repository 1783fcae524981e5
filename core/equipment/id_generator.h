#pragma once

#include <QString>

#include <functional>

namespace zelk {

// Identifiers of new groups and equipment: the current time in milliseconds since the Unix
// epoch, as decimal digits. Two identifiers made within the same millisecond, or a time that
// is already taken, move on to the next unused millisecond.
class IdGenerator {
public:
    using IsUsed = std::function<bool(const QString &)>;

    QString next(const IsUsed &isUsed);

    // Imported equipment: milliseconds, "_" and the position the record will take.
    static QString importedId(qsizetype position, const IsUsed &isUsed);

private:
    qint64 m_lastMilliseconds = 0;
};

} // namespace zelk
