/*
 * Decodes JSON text in two steps: a cheap scan first refuses text that is too deep or has too many
 * values, and only then does the library parse it. The text can be decoded whole, or as an array
 * whose elements are handed over one at a time. Failures of the scan and of the library both leave
 * here as RecordFormatError.
 */
#include "data/datasources/json_text.h"

#include "domain/entities/record_format_error.h"

namespace zelk::json_text {

namespace {

enum class Verdict { Acceptable, TooDeep, TooManyValues };

struct Shape {
    Verdict verdict = Verdict::Acceptable;
    // Elements of the outermost container, when it is an array that reads.
    qsizetype outerElements = 0;
};

// One pass over the text outside of strings: container depth and separators.
Shape shapeOf(std::string_view text) {
    int depth = 0;
    qsizetype separators = 0;
    qsizetype outerSeparators = 0;
    bool outerHasValue = false;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Tested before the depth goes up: a container opened at depth 1 is itself an element
            // of the outermost one.
            outerHasValue = outerHasValue || depth == 1;
            if (++depth > maxNesting)
                return {Verdict::TooDeep};
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == ',' || c == ':') {
            outerSeparators += depth == 1 ? 1 : 0;
            // Separators stand in for values: a flat array of 4,000,000 numbers has 3,999,999
            // commas and passes, one more number is refused.
            if (++separators >= maxValues)
                return {Verdict::TooManyValues};
        } else if (depth == 1 && c > ' ') {
            outerHasValue = true;
        }
        // An opening quote takes the string branch above, so an element that is a string is
        // noticed here.
        if (inString && depth == 1)
            outerHasValue = true;
    }
    // [1,[2,3],4] has two commas at depth 1 and gives 3, while [] has no value and gives 0. For an
    // outermost object the colons count as well, so the number means something for arrays only.
    return {Verdict::Acceptable, outerHasValue ? outerSeparators + 1 : 0};
}

Shape requireAcceptableShape(std::string_view text) {
    const Shape shape = shapeOf(text);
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

// Calls expect once, before the first take, with the count from the scan. The syntax is not
// checked by then, so expect can run, and some elements can be taken, before the text turns out
// not to read.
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
        // Everything deeper, and the start of each element, is kept so that the element is
        // complete when it ends: in [{"a":1}] only the object's end, at depth 1, gets past this
        // test.
        if (depth != 1 || !elementEnds)
            return true;
        take(parsed);
        // Returning false drops the element from the outer array, so the decoded list never builds
        // up in memory; take has to copy whatever it wants to keep.
        return false;
    };
    try {
        [[maybe_unused]] const Json emptied = Json::parse(text, callback);
    } catch (const nlohmann::json::exception &error) {
        throw readableError(error);
    }
}

} // namespace zelk::json_text
