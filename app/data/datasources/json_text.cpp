#include "json_text.h"

#include "record_format_error.h"

namespace zelk::json_text {

namespace {

enum class Shape { Acceptable, TooDeep, TooManyValues };

// One pass over the text outside of strings: container depth and separators.
Shape shapeOf(std::string_view text) {
    int depth = 0;
    qsizetype separators = 0;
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
            if (++depth > maxNesting)
                return Shape::TooDeep;
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == ',' || c == ':') {
            if (++separators >= maxValues)
                return Shape::TooManyValues;
        }
    }
    return Shape::Acceptable;
}

} // namespace

nlohmann::ordered_json parse(std::string_view text) {
    switch (shapeOf(text)) {
    case Shape::TooDeep:
        throw RecordFormatError(
            QStringLiteral("o JSON tem mais de %1 níveis de aninhamento").arg(maxNesting));
    case Shape::TooManyValues:
        throw RecordFormatError(QStringLiteral("o JSON tem mais de %1 valores").arg(maxValues));
    case Shape::Acceptable:
        break;
    }
    try {
        return nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::parse_error &error) {
        throw RecordFormatError(
            QStringLiteral("o texto não é JSON válido (posição %1)").arg(qulonglong(error.byte)));
    }
}

} // namespace zelk::json_text
