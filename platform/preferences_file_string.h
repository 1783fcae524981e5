#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace zelk::platform {

// JSON strings as the preferences file holds them, handled without building JSON values: the
// saved lists are texts of tens of megabytes, escaped and decoded here in one pass each.
// Both give exactly what the JSON library gives for the same text.
namespace preferences_file_string {

// Appends utf8, which must be valid UTF-8, escaped as the JSON library escapes it (quotes
// not included): the two-character escapes where JSON has one, other control characters as
// \u00xx, everything else as it is.
void appendEscaped(QByteArray &out, QByteArrayView utf8);
// The same, written at out, which has room for maxEscapedSize(utf8.size()) bytes; gives the
// end of what it wrote.
char *writeEscaped(char *out, QByteArrayView utf8);
// The longest that bytes of text become escaped: "\u00xx" for each.
constexpr qsizetype maxEscapedSize(qsizetype bytes) {
    return bytes * 6;
}
// The UTF-8 text of json, which must be one JSON string and nothing else (quotes included).
// Empty when it is not: a bad escape, a lone surrogate, a control character, bytes that are
// not UTF-8.
std::optional<QByteArray> decode(QByteArrayView json);

} // namespace preferences_file_string

} // namespace zelk::platform
