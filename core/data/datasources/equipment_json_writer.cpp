#include "core/data/datasources/equipment_json_writer.h"

#include "platform/preferences_file_string.h"

#include <QStringEncoder>

namespace zelk {

void EquipmentJsonWriter::append(QByteArray &out, const SavedEquipment &equipment) {
    const SavedEquipment::Fields &f = equipment.fields();
    // Dates first: the one that cannot be written throws before anything is appended.
    const QString createdAt = f.createdAt.toLocalIsoString();
    const QString updatedAt = f.updatedAt.toLocalIsoString();
    m_first = true;
    out += '{';
    appendMember(out, "id", f.id);
    appendMember(out, "customName", f.customName);
    appendMember(out, "host", f.host);
    appendMember(out, "mac", f.mac);
    appendMember(out, "ip", f.ip);
    appendMember(out, "porta", f.port);
    appendMember(out, "zelkOs", f.firmware);
    appendMember(out, "hardware", f.hardware);
    appendMember(out, "modelo", f.model);
    if (f.groupId) {
        appendMember(out, "groupId", *f.groupId);
    } else {
        appendKey(out, "groupId");
        out += "null";
    }
    appendMember(out, "protocol", f.protocol);
    appendMember(out, "createdAt", createdAt);
    appendMember(out, "updatedAt", updatedAt);
    out += '}';
}

void EquipmentJsonWriter::appendKey(QByteArray &out, const char *key) {
    if (!m_first)
        out += ',';
    m_first = false;
    out += '"';
    out += key;
    out += "\":";
}

// Converted as json_fields::utf8 converts, with an encoder of its own for each text, and
// escaped straight into room made for the longest it can take.
void EquipmentJsonWriter::appendMember(QByteArray &out, const char *key, const QString &text) {
    appendKey(out, key);
    QStringEncoder encoder(QStringEncoder::Utf8);
    m_utf8.resize(encoder.requiredSpace(text.size()));
    const char *utf8End = encoder.appendToBuffer(m_utf8.data(), text);
    const QByteArrayView utf8(m_utf8.constData(), utf8End);
    const qsizetype start = out.size();
    out.resize(start + platform::preferences_file_string::maxEscapedSize(utf8.size()) + 2);
    char *end = out.data() + start;
    *end++ = '"';
    end = platform::preferences_file_string::writeEscaped(end, utf8);
    *end++ = '"';
    out.truncate(end - out.constData());
}

} // namespace zelk
