#pragma once

#include "platform/preferences_file.h"

namespace zelk::platform {

// Reads the preferences file member by member without building JSON values for its texts:
// the members are found by their syntax, texts (the saved lists among them, tens of megabytes)
// are decoded straight into their bytes, and every other value, and every key, goes to the
// JSON library (PreferencesFileLibraryReader). Declines, rather than answers differently, when
// the file is not laid out as the program writes it: the library reader then decides.
namespace preferences_file_fast_reader {

// The values in bytes, exactly those preferences_file_library_reader::decode gives; empty when
// this reader leaves the answer to that one (bytes that are not an object among them).
std::optional<PreferencesFile::Values> decode(QByteArrayView bytes);

} // namespace preferences_file_fast_reader

} // namespace zelk::platform
