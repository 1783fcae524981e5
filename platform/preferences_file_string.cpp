#include "platform/preferences_file_string.h"

#include "platform/fresh_memory.h"

#include <simdjson.h>

#include <array>
#include <cstring>

namespace zelk::platform {

namespace {

// What a byte needs when written inside a JSON string: 0 for nothing, the letter of its
// two-character escape, or 'u' for \u00xx.
constexpr std::array<char, 256> escapeTable() {
    std::array<char, 256> table{};
    for (int c = 0; c < 0x20; ++c)
        table[c] = 'u';
    table['\b'] = 'b';
    table['\t'] = 't';
    table['\n'] = 'n';
    table['\f'] = 'f';
    table['\r'] = 'r';
    table['"'] = '"';
    table['\\'] = '\\';
    return table;
}

constexpr std::array<char, 256> escapes = escapeTable();

// Copies the bytes from in up to the first that JSON escapes (or up to end) to out, moving out
// past them; gives where the copy stopped.
const char *copyPlainRun(const char *in, const char *end, char *&out) {
    const char *run = in;
    while (in < end && escapes[static_cast<unsigned char>(*in)] == 0)
        ++in;
    std::memcpy(out, run, std::size_t(in - run));
    out += in - run;
    return in;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// What a two-character escape stands for; 0 for no such escape.
char unescaped(char kind) {
    switch (kind) {
    case '"':
    case '\\':
    case '/':
        return kind;
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    default:
        return 0;
    }
}

// Writes the code point as UTF-8 at out; gives the end of what it wrote.
char *writeUtf8(char *out, char32_t codePoint) {
    if (codePoint < 0x80) {
        *out++ = char(codePoint);
    } else if (codePoint < 0x800) {
        *out++ = char(0xC0 | codePoint >> 6);
        *out++ = char(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        *out++ = char(0xE0 | codePoint >> 12);
        *out++ = char(0x80 | (codePoint >> 6 & 0x3F));
        *out++ = char(0x80 | (codePoint & 0x3F));
    } else {
        *out++ = char(0xF0 | codePoint >> 18);
        *out++ = char(0x80 | (codePoint >> 12 & 0x3F));
        *out++ = char(0x80 | (codePoint >> 6 & 0x3F));
        *out++ = char(0x80 | (codePoint & 0x3F));
    }
    return out;
}

// Decodes the body of a string (between its quotes). The decoded text is never longer than
// the body (every escape is at least as long as what it stands for), so it is written into
// room of that size.
class StringBody {
public:
    StringBody(QByteArrayView body, char *out)
        : m_in(body.data()), m_end(body.data() + body.size()), m_out(out) {}

    // The end of the decoded text; null when the body is not a JSON string's.
    char *decode() {
        while (m_in < m_end) {
            m_in = copyPlainRun(m_in, m_end, m_out);
            if (m_in == m_end)
                break;
            if (*m_in != '\\' || !escape())
                return nullptr; // a quote or a control character
        }
        return m_out;
    }

private:
    // The escape at m_in, a backslash.
    bool escape() {
        if (m_end - m_in < 2)
            return false;
        const char kind = m_in[1];
        m_in += 2;
        if (kind == 'u')
            return codePoint();
        const char decoded = unescaped(kind);
        if (decoded == 0)
            return false;
        *m_out++ = decoded;
        return true;
    }

    // Four hex digits after "\u".
    std::optional<char32_t> hexUnit() {
        if (m_end - m_in < 4)
            return std::nullopt;
        char32_t unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexDigit(m_in[i]);
            if (digit < 0)
                return std::nullopt;
            unit = unit << 4 | char32_t(digit);
        }
        m_in += 4;
        return unit;
    }

    // A code point, with a high surrogate the "\u" and low surrogate after it.
    bool codePoint() {
        const std::optional<char32_t> unit = hexUnit();
        if (!unit || (*unit >= 0xDC00 && *unit <= 0xDFFF))
            return false;
        if (*unit < 0xD800 || *unit > 0xDBFF) {
            m_out = writeUtf8(m_out, *unit);
            return true;
        }
        if (m_end - m_in < 2 || m_in[0] != '\\' || m_in[1] != 'u')
            return false;
        m_in += 2;
        const std::optional<char32_t> low = hexUnit();
        if (!low || *low < 0xDC00 || *low > 0xDFFF)
            return false;
        m_out = writeUtf8(m_out, 0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00));
        return true;
    }

    const char *m_in;
    const char *m_end;
    char *m_out;
};

} // namespace

char *preferences_file_string::writeEscaped(char *out, QByteArrayView utf8) {
    static constexpr char hex[] = "0123456789abcdef";
    const char *in = utf8.data();
    const char *const end = in + utf8.size();
    while (in < end) {
        in = copyPlainRun(in, end, out);
        if (in == end)
            break;
        const auto c = static_cast<unsigned char>(*in++);
        *out++ = '\\';
        if (escapes[c] != 'u') {
            *out++ = escapes[c];
        } else {
            const char unit[5] = {'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
            std::memcpy(out, unit, sizeof unit);
            out += sizeof unit;
        }
    }
    return out;
}

void preferences_file_string::appendEscaped(QByteArray &out, QByteArrayView utf8) {
    const qsizetype start = out.size();
    out.resize(start + maxEscapedSize(utf8.size()));
    const char *end = writeEscaped(out.data() + start, utf8);
    out.truncate(end - out.constData());
}

std::optional<QByteArray> preferences_file_string::decode(QByteArrayView json) {
    if (json.size() < 2 || json.front() != '"' || json.back() != '"')
        return std::nullopt;
    const QByteArrayView body = json.sliced(1, json.size() - 2);
    // Escapes are ASCII, so the text is UTF-8 exactly when its JSON form is.
    if (!simdjson::validate_utf8(body.data(), std::size_t(body.size())))
        return std::nullopt;
    QByteArray text(body.size(), Qt::Uninitialized);
    fresh_memory::preferLargePages(text.data(), std::size_t(text.size()));
    const char *end = StringBody(body, text.data()).decode();
    if (!end)
        return std::nullopt;
    text.truncate(end - text.constData());
    return text;
}

} // namespace zelk::platform
