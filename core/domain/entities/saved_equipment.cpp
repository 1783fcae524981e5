/*
 * Converts device records to and from JSON and makes changed copies of them. fromJson gathers the
 * members into an array ordered as jsonKeys and hands it to fromJsonMembers, so both ways of
 * reading share the same required fields and defaults. toJson names its keys itself and must be
 * kept in step with that list.
 */
#include "core/domain/entities/saved_equipment.h"

#include "core/domain/entities/json_fields.h"

namespace zelk {

namespace {

const QString absentText = QStringLiteral("---");
const QString defaultPort = QStringLiteral("80");
const QString defaultProtocol = QStringLiteral("http");

// Where key sits among the JSON members.
consteval std::size_t slot(std::string_view key) {
    // Runs at compile time: "ip" gives 4. A key that is not in jsonKeys gives 13, one past the
    // last member, so the keys passed here must be spelled as in that list.
    std::size_t i = 0;
    while (i < SavedEquipment::jsonKeys.size() && SavedEquipment::jsonKeys[i] != key)
        ++i;
    return i;
}

} // namespace

SavedEquipment SavedEquipment::copyWith(Changes changes) const {
    Fields copy = m_fields;
    if (changes.customName)
        copy.customName = std::move(*changes.customName);
    // An absent groupId means "keep", so a copy can't drop its group this way; a record without
    // one is built from Fields.
    if (changes.groupId)
        copy.groupId = std::move(changes.groupId);
    if (changes.ip)
        copy.ip = std::move(*changes.ip);
    if (changes.isOnline)
        copy.isOnline = *changes.isOnline;
    if (changes.port)
        copy.port = std::move(*changes.port);
    // operator== compares this time too, so a copy made with no changes normally still differs
    // from its source.
    copy.updatedAt = PreciseDateTime::now();
    return SavedEquipment(std::move(copy));
}

QString SavedEquipment::webUrl() const {
    return m_fields.protocol % QStringLiteral("://") % m_fields.ip % QLatin1Char(':') %
           m_fields.port;
}

nlohmann::ordered_json SavedEquipment::toJson() const {
    using namespace json_fields;
    const Fields &f = m_fields;
    // 13 is the number of members appended below and the size of jsonKeys; a new member has to be
    // added to all of these and to fromJsonMembers.
    Json object = objectWithRoomFor(13);
    append(object, "id", utf8(f.id));
    append(object, "customName", utf8(f.customName));
    append(object, "host", utf8(f.host));
    append(object, "mac", utf8(f.mac));
    append(object, "ip", utf8(f.ip));
    append(object, "porta", utf8(f.port));
    append(object, "zelkOs", utf8(f.firmware));
    append(object, "hardware", utf8(f.hardware));
    append(object, "modelo", utf8(f.model));
    // A device without a group still gets the key, with null as its value.
    append(object, "groupId", f.groupId ? Json(utf8(*f.groupId)) : Json(nullptr));
    append(object, "protocol", utf8(f.protocol));
    append(object, "createdAt", utf8(f.createdAt.toLocalIsoString()));
    append(object, "updatedAt", utf8(f.updatedAt.toLocalIsoString()));
    return object;
}

SavedEquipment SavedEquipment::fromJson(const nlohmann::ordered_json &object) {
    json_fields::requireObject(object);
    JsonMembers members;
    for (std::size_t i = 0; i < jsonKeys.size(); ++i)
        members[i] = json_fields::member(object, jsonKeys[i]);
    return fromJsonMembers(members);
}

// Fields are read in the order of jsonKeys, so the first member at fault names the error.
SavedEquipment SavedEquipment::fromJsonMembers(const JsonMembers &members) {
    using namespace json_fields;
    // Braced initializers run from left to right and designators must follow the declaration order
    // of Fields, so reordering that struct also changes which error is reported first. The id,
    // name, IP and both dates have no default.
    return SavedEquipment({
        .id = requiredString(members[slot("id")], "id"),
        .customName = requiredString(members[slot("customName")], "customName"),
        .host = stringOr(members[slot("host")], "host", absentText),
        .mac = stringOr(members[slot("mac")], "mac", absentText),
        .ip = requiredString(members[slot("ip")], "ip"),
        .port = sharedStringOr(members[slot("porta")], "porta", defaultPort),
        .firmware = sharedStringOr(members[slot("zelkOs")], "zelkOs", absentText),
        .hardware = sharedStringOr(members[slot("hardware")], "hardware", absentText),
        .model = sharedStringOr(members[slot("modelo")], "modelo", absentText),
        .groupId = optionalSharedString(members[slot("groupId")], "groupId"),
        .protocol = sharedStringOr(members[slot("protocol")], "protocol", defaultProtocol),
        .createdAt = requiredDateTime(members[slot("createdAt")], "createdAt"),
        .updatedAt = requiredDateTime(members[slot("updatedAt")], "updatedAt"),
        .isOnline = false,
    });
}

// Includes isOnline, which the JSON leaves out, so an online record differs from the same record
// read back.
bool SavedEquipment::operator==(const SavedEquipment &other) const {
    const Fields &a = m_fields;
    const Fields &b = other.m_fields;
    return a.id == b.id && a.customName == b.customName && a.host == b.host && a.mac == b.mac &&
           a.ip == b.ip && a.port == b.port && a.firmware == b.firmware &&
           a.hardware == b.hardware && a.model == b.model && a.groupId == b.groupId &&
           a.protocol == b.protocol && a.createdAt == b.createdAt && a.updatedAt == b.updatedAt &&
           a.isOnline == b.isOnline;
}

} // namespace zelk
