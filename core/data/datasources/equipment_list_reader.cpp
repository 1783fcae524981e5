#include "core/data/datasources/equipment_list_reader.h"

#include "core/data/datasources/json_text.h"
#include "core/domain/entities/record_format_error.h"
#include "core/domain/entities/record_limits.h"
#include "platform/fresh_memory.h"

#include <simdjson.h>

namespace zelk {

namespace {

namespace dom = simdjson::dom;
using json_fields::Member;

// Elements parsed at once: the parser's buffers stay a few megabytes, whatever the list.
constexpr std::size_t batchElements = 2048;

// The slot of key among the equipment's members; the members are usually in the written order,
// so the one after the last found is tried first.
std::size_t slotOf(std::string_view key, std::size_t expected) {
    constexpr auto &keys = SavedEquipment::jsonKeys;
    if (expected < keys.size() && key == keys[expected])
        return expected;
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (key == keys[i])
            return i;
    return keys.size();
}

Member memberOf(dom::element value) {
    switch (value.type()) {
    case dom::element_type::NULL_VALUE:
        return {};
    case dom::element_type::STRING:
        return {Member::Kind::Text, std::string_view(value)};
    default:
        return {Member::Kind::Other, {}};
    }
}

// A member met twice counts with its last value, as in nlohmann_json's objects.
SavedEquipment equipmentFrom(dom::element element) {
    dom::object object;
    if (element.get(object) != simdjson::SUCCESS)
        throw RecordFormatError(QStringLiteral("um registro não é um objeto JSON"));
    SavedEquipment::JsonMembers members;
    std::size_t expected = 0;
    for (const dom::key_value_pair field : object) {
        const std::size_t slot = slotOf(field.key, expected);
        if (slot < members.size())
            members[slot] = memberOf(field.value);
        expected = slot + 1;
    }
    return SavedEquipment::fromJsonMembers(members);
}

// The elements of a list, parsed a batch at a time: each batch is its elements' text between
// brackets. Every batch reading makes the whole text read, since the text is those batches
// joined by commas inside the list's own brackets.
class Batches {
public:
    Batches(std::string_view text, const json_text::ArrayOutline &outline)
        : m_text(text), m_outline(outline),
          m_count(outline.commas.empty() && isBlank(outline.open + 1, outline.close)
                      ? 0
                      : outline.commas.size() + 1) {}

    std::size_t count() const { return m_count; }

    // Parses the elements from first on; empty when simdjson refuses them.
    std::optional<dom::array> parse(std::size_t first, std::size_t count) {
        const qsizetype begin = first == 0 ? m_outline.open + 1 : m_outline.commas[first - 1] + 1;
        const std::size_t last = first + count - 1;
        const qsizetype end = last + 1 == m_count ? m_outline.close : m_outline.commas[last];
        m_batch.clear();
        m_batch.reserve(std::size_t(end - begin) + 2 + simdjson::SIMDJSON_PADDING);
        m_batch += '[';
        m_batch.append(m_text.substr(std::size_t(begin), std::size_t(end - begin)));
        m_batch += ']';
        dom::array elements;
        if (m_parser.parse(m_batch.data(), m_batch.size(), false).get(elements) !=
                simdjson::SUCCESS ||
            elements.size() != count)
            return std::nullopt;
        return elements;
    }

private:
    bool isBlank(qsizetype begin, qsizetype end) const {
        const std::string_view inside = m_text.substr(std::size_t(begin), std::size_t(end - begin));
        return inside.find_first_not_of(" \t\n\r") == std::string_view::npos;
    }

    std::string_view m_text;
    const json_text::ArrayOutline &m_outline;
    std::size_t m_count;
    std::string m_batch;
    dom::parser m_parser;
};

} // namespace

std::optional<QList<SavedEquipment>> equipment_list_reader::read(std::string_view text) {
    const std::optional<json_text::ArrayOutline> outline = json_text::outlineArray(text);
    if (!outline)
        return std::nullopt;
    Batches batches(text, *outline);
    QList<SavedEquipment> records;
    records.reserve(std::min(qsizetype(batches.count()), record_limits::maxEquipments));
    platform::fresh_memory::preferLargePages(records.data(), std::size_t(records.capacity()) *
                                                                 sizeof(SavedEquipment));
    for (std::size_t first = 0; first < batches.count(); first += batchElements) {
        const std::optional<dom::array> elements =
            batches.parse(first, std::min(batchElements, batches.count() - first));
        if (!elements)
            return std::nullopt;
        for (const dom::element element : *elements) {
            record_limits::requireEquipmentCount(records.size() + 1);
            records.append(equipmentFrom(element));
        }
    }
    return records;
}

} // namespace zelk
