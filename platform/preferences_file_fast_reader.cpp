#include "platform/preferences_file_fast_reader.h"

#include "platform/preferences_file_library_reader.h"
#include "platform/preferences_file_string.h"

namespace zelk::platform {

namespace {

// A member's value as the library would read it: a text is decoded here, anything else by
// the library; a value that does not decode is kept as its JSON text.
PreferencesFile::Value memberValue(QByteArrayView json) {
    if (json.startsWith('"')) {
        if (std::optional<QByteArray> text = preferences_file_string::decode(json))
            return std::move(*text);
    }
    return preferences_file_library_reader::valueOrVerbatim(json);
}

} // namespace

// Where the members can be told apart by their syntax, the library reads the file as the sum
// of its members: it either reads the whole object, whose members then read one by one as they
// do here, or it falls back on reading them one by one itself.
std::optional<PreferencesFile::Values> preferences_file_fast_reader::decode(QByteArrayView bytes) {
    return preferences_file_library_reader::decodeMembers(bytes, &memberValue);
}

} // namespace zelk::platform
