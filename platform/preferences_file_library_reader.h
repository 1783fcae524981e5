#pragma once

#include "platform/preferences_file.h"

#include <QByteArrayView>

namespace zelk::platform {

// Reads the preferences file with the JSON library, as the file has always been read: the
// whole object in one pass, or, when the library refuses it, member by member, keeping the
// members that do not decode byte for byte. What it gives is what the file means; a faster
// reader must give the same.
namespace preferences_file_library_reader {

// Empty when bytes is not a JSON object (or is nested deeper than maxNesting).
std::optional<PreferencesFile::Values> decode(const QByteArray &bytes);
// One member's value on its own, as the whole file would decode it; empty when it does not
// decode.
std::optional<PreferencesFile::Value> decodeValue(QByteArrayView json);
// A member's key, its JSON text with the quotes; empty when that is no JSON string.
std::optional<QString> decodeKey(QByteArrayView json);
// decodeValue, or the value's JSON text kept as it is when it does not decode.
PreferencesFile::Value valueOrVerbatim(QByteArrayView json);
// The object split into its members by their syntax, each key decoded and each value read
// by readValue; empty when the object does not split or a key does not read.
std::optional<PreferencesFile::Values>
decodeMembers(QByteArrayView bytes, PreferencesFile::Value (*readValue)(QByteArrayView json));

} // namespace preferences_file_library_reader

} // namespace zelk::platform
