#pragma once

#include <QString>

#include <stdexcept>

namespace zelk {

// A stored or imported record that does not have the expected form. The message is readable
// by the user (it ends up in a notification).
class RecordFormatError : public std::runtime_error {
public:
    explicit RecordFormatError(const QString &message)
        : std::runtime_error(message.toStdString()) {}

    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace zelk
