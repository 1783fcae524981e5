#pragma once

#include <QByteArrayView>

#include <optional>
#include <vector>

// The members of a JSON object found by their syntax alone: where each key and each value
// starts and ends. Values are not decoded, so a member that the JSON library refuses (a number
// beyond the range of a double, a text that is not UTF-8) can be kept as it is while the others
// are read. Nothing here recurses.
namespace zelk::platform::object_members {

struct Member {
    // The key as JSON text, quotes included.
    QByteArrayView key;
    // The value's JSON text, without the white space around it.
    QByteArrayView value;
};

// Empty when text is not one object whose values have balanced brackets and closed quotes, or
// when it is nested deeper than maxNesting levels (the object itself being the first).
std::optional<std::vector<Member>> split(QByteArrayView text, int maxNesting);

} // namespace zelk::platform::object_members
