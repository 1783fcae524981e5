#pragma once

#include <QString>

#include <functional>

class QIODevice;

namespace zelk::platform {

// Writes a whole file so that a failure, or a crash at any moment, leaves either the old file
// or the new one in place, never a part of one: the contents go to a new file beside it, which
// is flushed, synced to the disk and then renamed over the old one.
namespace atomic_file {

// Throws std::runtime_error with the system's reason when anything fails; the old file is
// then untouched.
void write(const QString &path, const std::function<void(QIODevice &)> &writeContents);

} // namespace atomic_file

} // namespace zelk::platform
