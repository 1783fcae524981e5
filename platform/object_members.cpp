/*
 * Cuts the text of a JSON object into key and value slices without copying a byte. split drives a
 * Scanner whose position only moves forward: key, colon, value, then a comma or the closing brace.
 * The slices point into the caller's text, which must outlive them. Numbers and literals are not
 * checked, so a value like 12x is passed on for a decoder to judge.
 */
#include "platform/object_members.h"

namespace zelk::platform::object_members {

namespace {

bool isJsonSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

class Scanner {
public:
    explicit Scanner(QByteArrayView text) : m_text(text) {}

    void skipSpace() {
        while (m_position < m_text.size() && isJsonSpace(m_text[m_position]))
            ++m_position;
    }
    // Tests with >= because string() can step one past the size after a trailing backslash.
    bool atEnd() const { return m_position >= m_text.size(); }
    bool take(char expected) {
        if (atEnd() || m_text[m_position] != expected)
            return false;
        ++m_position;
        return true;
    }

    // A quoted text starting at the current position, quotes included.
    std::optional<QByteArrayView> string() {
        const qsizetype start = m_position;
        if (!take('"'))
            return std::nullopt;
        while (!atEnd()) {
            const char c = m_text[m_position++];
            if (c == '\\')
                ++m_position;
            else if (c == '"')
                return m_text.sliced(start, m_position - start);
        }
        return std::nullopt;
    }

    // A value up to the "," or "}" that ends it at the object's level.
    std::optional<QByteArrayView> value(int maxNesting) {
        const qsizetype start = m_position;
        // The closing brackets still owed, innermost last; this stack takes the place of
        // recursion.
        std::vector<char> open;
        while (!atEnd()) {
            const char c = m_text[m_position];
            // Strings are skipped whole, so brackets and commas inside them do not count.
            if (c == '"') {
                if (!string())
                    return std::nullopt;
                continue;
            }
            // In {"a":[1,2],"b":3} the comma after 1 is passed over because "]" is still owed; the
            // one after the bracket ends the value.
            if (open.empty() && (c == ',' || c == '}'))
                break;
            if (c == '[' || c == '{') {
                open.push_back(c == '[' ? ']' : '}');
                // With maxNesting 2, {"a":[1]} passes (1 + 1 = 2) and {"a":[[1]]} is refused (2 +
                // 1 = 3).
                if (int(open.size()) + 1 > maxNesting) // the object itself is the first level
                    return std::nullopt;
            } else if (c == ']' || c == '}') {
                if (open.empty() || open.back() != c)
                    return std::nullopt;
                open.pop_back();
            }
            ++m_position;
        }
        if (!open.empty())
            return std::nullopt;
        qsizetype end = m_position;
        while (end > start && isJsonSpace(m_text[end - 1]))
            --end;
        // Nothing stood before the delimiter, as in {"a":}.
        if (end == start)
            return std::nullopt;
        return m_text.sliced(start, end - start);
    }

private:
    QByteArrayView m_text;
    qsizetype m_position = 0;
};

} // namespace

std::optional<std::vector<Member>> split(QByteArrayView text, int maxNesting) {
    Scanner scanner(text);
    scanner.skipSpace();
    if (!scanner.take('{'))
        return std::nullopt;
    std::vector<Member> members;
    scanner.skipSpace();
    // An empty object ends here with an empty list, which is distinct from the nullopt of a
    // refusal.
    bool closed = scanner.take('}');
    while (!closed) {
        scanner.skipSpace();
        const std::optional<QByteArrayView> key = scanner.string();
        scanner.skipSpace();
        if (!key || !scanner.take(':'))
            return std::nullopt;
        scanner.skipSpace();
        const std::optional<QByteArrayView> value = scanner.value(maxNesting);
        if (!value)
            return std::nullopt;
        // Repeated keys are all kept, in text order; choosing between them is left to the caller.
        members.push_back({*key, *value});
        // value() stops on a delimiter or at the end of the text, so a cut-off object fails both
        // takes. After a comma a key must follow, which refuses {"a":1,}.
        closed = scanner.take('}');
        if (!closed && !scanner.take(','))
            return std::nullopt;
    }
    scanner.skipSpace();
    if (!scanner.atEnd())
        return std::nullopt;
    return members;
}

} // namespace zelk::platform::object_members
