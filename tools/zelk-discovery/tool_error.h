#pragma once

#include <QString>

#include <stdexcept>

namespace zelk::cli {

// A failure that ends the command with exit status 2 and a message for the user.
class ToolError : public std::runtime_error {
public:
    explicit ToolError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace zelk::cli
