#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// Reading files whose path comes from outside (the preferences file, backups). Only regular
// files are opened: a FIFO would block the reader until some writer came, and a device such as
// /dev/zero never ends. The check is made on the opened descriptor, so the file cannot be
// swapped between the check and the read, and the open itself never blocks.
namespace zelk::platform::regular_file {

// Opens path for reading into file. Throws std::runtime_error with a message readable by the
// user when it cannot be opened, is not a regular file or holds more than maxBytes.
void open(QFile &file, const QString &path, qint64 maxBytes);

// The whole file, with the same checks as open; also throws when reading fails or the file grew
// past maxBytes meanwhile.
QByteArray read(const QString &path, qint64 maxBytes);

} // namespace zelk::platform::regular_file
