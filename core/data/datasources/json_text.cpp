#include "core/data/datasources/json_text.h"

#include "core/domain/entities/record_format_error.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zelk::json_text {

namespace {

enum class Verdict { Acceptable, TooDeep, TooManyValues };

struct Shape {
    Verdict verdict = Verdict::Acceptable;
    // Elements of the outermost container, when it is an array that reads.
    qsizetype outerElements = 0;
};

// Where the outermost container opens and closes and its commas, when outline asks for them.
struct Bounds {
    qsizetype open = -1;
    qsizetype close = -1;
    std::vector<qsizetype> commas;
};

// Whether any of the eight bytes in word is byte.
constexpr std::uint64_t holds(std::uint64_t word, unsigned char byte) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    const std::uint64_t matches = word ^ (ones * byte);
    return (matches - ones) & ~matches & highs;
}

// The index of the quote that closes the string whose body starts at i; the size when none does.
// Eight bytes at a time while none of them is a quote or a backslash: the saved lists are
// mostly the bodies of short strings.
qsizetype endOfString(const char *text, qsizetype i, qsizetype size) {
    while (i < size) {
        if (size - i >= 8) {
            std::uint64_t word;
            std::memcpy(&word, text + i, sizeof word);
            if ((holds(word, '"') | holds(word, '\\')) == 0) {
                i += 8;
                continue;
            }
        }
        const char c = text[i];
        if (c == '"')
            return i;
        i += c == '\\' ? 2 : 1;
    }
    return size;
}

// One pass over the text outside of strings: container depth and separators. Strings are
// skipped in a loop of their own: in the saved lists they hold most of the bytes.
Shape shapeOf(std::string_view view, Bounds *bounds = nullptr) {
    const char *text = view.data();
    const qsizetype size = qsizetype(view.size());
    int depth = 0;
    qsizetype separators = 0;
    qsizetype outerSeparators = 0;
    bool outerHasValue = false;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = text[i];
        if (c == '"') {
            outerHasValue = outerHasValue || depth == 1;
            i = endOfString(text, i + 1, size);
        } else if (c == '[' || c == '{') {
            outerHasValue = outerHasValue || depth == 1;
            if (bounds && depth == 0 && bounds->open < 0)
                bounds->open = i;
            if (++depth > maxNesting)
                return {Verdict::TooDeep};
        } else if (c == ']' || c == '}') {
            if (--depth == 0 && bounds && bounds->close < 0)
                bounds->close = i;
        } else if (c == ',' || c == ':') {
            outerSeparators += depth == 1 ? 1 : 0;
            if (bounds && depth == 1 && c == ',')
                bounds->commas.push_back(i);
            if (++separators >= maxValues)
                return {Verdict::TooManyValues};
        } else if (depth == 1 && c > ' ') {
            outerHasValue = true;
        }
    }
    return {Verdict::Acceptable, outerHasValue ? outerSeparators + 1 : 0};
}

Shape requireAcceptableShape(std::string_view text, Bounds *bounds = nullptr) {
    const Shape shape = shapeOf(text, bounds);
    switch (shape.verdict) {
    case Verdict::TooDeep:
        throw RecordFormatError(
            QStringLiteral("o JSON tem mais de %1 níveis de aninhamento").arg(maxNesting));
    case Verdict::TooManyValues:
        throw RecordFormatError(QStringLiteral("o JSON tem mais de %1 valores").arg(maxValues));
    case Verdict::Acceptable:
        break;
    }
    return shape;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool onlySpace(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isSpace);
}

// The library reports a number beyond the range of a double as out_of_range, not as a syntax
// error; both are a text that does not read.
RecordFormatError readableError(const nlohmann::json::exception &error) {
    if (const auto *syntax = dynamic_cast<const nlohmann::json::parse_error *>(&error))
        return RecordFormatError(
            QStringLiteral("o texto não é JSON válido (posição %1)").arg(qulonglong(syntax->byte)));
    if (dynamic_cast<const nlohmann::json::out_of_range *>(&error))
        return RecordFormatError(QStringLiteral("o JSON tem um número fora do intervalo aceito"));
    return RecordFormatError(QStringLiteral("o texto não é JSON válido"));
}

} // namespace

Json parse(std::string_view text) {
    requireAcceptableShape(text);
    try {
        return Json::parse(text);
    } catch (const nlohmann::json::exception &error) {
        throw readableError(error);
    }
}

void forEachArrayElement(std::string_view text, const std::function<void(qsizetype)> &expect,
                         const std::function<void(const Json &)> &take) {
    expect(requireAcceptableShape(text).outerElements);
    const Json::parser_callback_t callback = [&take](int depth, Json::parse_event_t event,
                                                     Json &parsed) {
        using Event = Json::parse_event_t;
        if (depth == 0 && event != Event::array_start && event != Event::array_end)
            throw RecordFormatError(QStringLiteral("o texto não é uma lista JSON"));
        const bool elementEnds =
            event == Event::value || event == Event::object_end || event == Event::array_end;
        if (depth != 1 || !elementEnds)
            return true;
        take(parsed);
        return false;
    };
    try {
        [[maybe_unused]] const Json emptied = Json::parse(text, callback);
    } catch (const nlohmann::json::exception &error) {
        throw readableError(error);
    }
}

std::optional<ArrayOutline> outlineArray(std::string_view text) {
    Bounds bounds;
    requireAcceptableShape(text, &bounds);
    const auto at = [text](qsizetype i) { return text[std::size_t(i)]; };
    if (bounds.open < 0 || bounds.close < 0 || at(bounds.open) != '[' || at(bounds.close) != ']' ||
        !onlySpace(text.substr(0, std::size_t(bounds.open))) ||
        !onlySpace(text.substr(std::size_t(bounds.close) + 1)))
        return std::nullopt;
    // Commas after the container closed belong to no element of it.
    while (!bounds.commas.empty() && bounds.commas.back() > bounds.close)
        bounds.commas.pop_back();
    return ArrayOutline{bounds.open, bounds.close, std::move(bounds.commas)};
}

} // namespace zelk::json_text
