#include "platform/preferences_file_string.h"

#include <simdjson.h>

#include <array>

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

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void appendUtf8(QByteArray &out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += char(codePoint);
    } else if (codePoint < 0x800) {
        out += char(0xC0 | codePoint >> 6);
        out += char(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += char(0xE0 | codePoint >> 12);
        out += char(0x80 | (codePoint >> 6 & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    } else {
        out += char(0xF0 | codePoint >> 18);
        out += char(0x80 | (codePoint >> 12 & 0x3F));
        out += char(0x80 | (codePoint >> 6 & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    }
}

// Decodes the body of a string (between its quotes) a character at a time.
class StringBody {
public:
    StringBody(QByteArrayView body, QByteArray &out) : m_body(body), m_out(out) {}

    bool decode() {
        while (m_position < m_body.size()) {
            const qsizetype run = plainRun();
            m_out.append(m_body.data() + m_position, run);
            m_position += run;
            if (m_position == m_body.size())
                break;
            if (m_body[m_position] != '\\' || !escape())
                return false; // a quote or a control character
        }
        return true;
    }

private:
    qsizetype plainRun() const {
        qsizetype end = m_position;
        while (end < m_body.size() && escapes[static_cast<unsigned char>(m_body[end])] == 0)
            ++end;
        return end - m_position;
    }

    // The escape at the current position, a backslash.
    bool escape() {
        if (m_position + 1 >= m_body.size())
            return false;
        const char kind = m_body[m_position + 1];
        m_position += 2;
        switch (kind) {
        case '"':
        case '\\':
        case '/':
            m_out += kind;
            return true;
        case 'b':
            m_out += '\b';
            return true;
        case 'f':
            m_out += '\f';
            return true;
        case 'n':
            m_out += '\n';
            return true;
        case 'r':
            m_out += '\r';
            return true;
        case 't':
            m_out += '\t';
            return true;
        case 'u':
            return codePoint();
        default:
            return false;
        }
    }

    // Four hex digits after "\u", and with a high surrogate the "\u" and low surrogate after it.
    std::optional<char32_t> hexUnit() {
        if (m_position + 4 > m_body.size())
            return std::nullopt;
        char32_t unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexDigit(m_body[m_position + i]);
            if (digit < 0)
                return std::nullopt;
            unit = unit << 4 | char32_t(digit);
        }
        m_position += 4;
        return unit;
    }

    bool codePoint() {
        const std::optional<char32_t> unit = hexUnit();
        if (!unit || (*unit >= 0xDC00 && *unit <= 0xDFFF))
            return false;
        if (*unit < 0xD800 || *unit > 0xDBFF) {
            appendUtf8(m_out, *unit);
            return true;
        }
        if (m_position + 2 > m_body.size() || m_body[m_position] != '\\' ||
            m_body[m_position + 1] != 'u')
            return false;
        m_position += 2;
        const std::optional<char32_t> low = hexUnit();
        if (!low || *low < 0xDC00 || *low > 0xDFFF)
            return false;
        appendUtf8(m_out, 0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00));
        return true;
    }

    QByteArrayView m_body;
    QByteArray &m_out;
    qsizetype m_position = 0;
};

} // namespace

void PreferencesFileString::appendEscaped(QByteArray &out, QByteArrayView utf8) {
    static constexpr char hex[] = "0123456789abcdef";
    qsizetype start = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char escape = escapes[static_cast<unsigned char>(utf8[i])];
        if (escape == 0)
            continue;
        out.append(utf8.data() + start, i - start);
        start = i + 1;
        if (escape != 'u') {
            const char pair[2] = {'\\', escape};
            out.append(pair, 2);
        } else {
            const unsigned char c = static_cast<unsigned char>(utf8[i]);
            const char unit[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
            out.append(unit, 6);
        }
    }
    out.append(utf8.data() + start, utf8.size() - start);
}

std::optional<QByteArray> PreferencesFileString::decode(QByteArrayView json) {
    if (json.size() < 2 || json.front() != '"' || json.back() != '"')
        return std::nullopt;
    const QByteArrayView body = json.sliced(1, json.size() - 2);
    // Escapes are ASCII, so the text is UTF-8 exactly when its JSON form is.
    if (!simdjson::validate_utf8(body.data(), std::size_t(body.size())))
        return std::nullopt;
    QByteArray text;
    text.reserve(body.size());
    if (!StringBody(body, text).decode())
        return std::nullopt;
    return text;
}

} // namespace zelk::platform
