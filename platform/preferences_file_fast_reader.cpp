#include "platform/preferences_file_fast_reader.h"

#include "platform/object_members.h"
#include "platform/preferences_file_library_reader.h"
#include "platform/preferences_file_string.h"

namespace zelk::platform {

namespace {

// A member's value as the library would read it: a text is decoded here, anything else by
// the library; a value that does not decode is kept as its JSON text.
PreferencesFile::Value memberValue(QByteArrayView json) {
    if (json.startsWith('"')) {
        if (std::optional<QByteArray> text = PreferencesFileString::decode(json))
            return std::move(*text);
    }
    if (std::optional<PreferencesFile::Value> value =
            PreferencesFileLibraryReader::decodeValue(json))
        return std::move(*value);
    return PreferencesFile::Verbatim{json.toByteArray()};
}

} // namespace

// Where the members can be told apart by their syntax, the library reads the file as the sum
// of its members: it either reads the whole object, whose members then read one by one as they
// do here, or it falls back on reading them one by one itself.
std::optional<PreferencesFile::Values> PreferencesFileFastReader::decode(QByteArrayView bytes) {
    const auto members = object_members::split(bytes, PreferencesFile::maxNesting);
    if (!members)
        return std::nullopt;
    PreferencesFile::Values values;
    for (const object_members::Member &member : *members) {
        const std::optional<QString> key = PreferencesFileLibraryReader::decodeKey(member.key);
        if (!key)
            return std::nullopt;
        values.insert(*key, memberValue(member.value));
    }
    return values;
}

} // namespace zelk::platform
