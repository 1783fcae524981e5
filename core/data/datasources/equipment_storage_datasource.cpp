/*
 * Saving encodes a whole list to text and then writes it under its key; loading fetches that text
 * and decodes it through one template shared by both lists. Text that will not decode can first be
 * duplicated under a side key, as raw text that is never parsed.
 */
#include "core/data/datasources/equipment_storage_datasource.h"

#include "core/data/datasources/record_list_text.h"
#include "platform/preferences_store.h"

namespace zelk {

namespace {

template <typename Record>
QCoro::Task<QList<Record>> readRecords(platform::PreferencesStore &store, QString key,
                                       QList<Record> (*decode)(QByteArrayView utf8)) {
    const std::optional<QByteArray> text = co_await store.getUtf8(key);
    // An absent key gives an empty list, whereas text that is present but does not decode throws,
    // so callers can tell the two apart.
    if (!text)
        co_return QList<Record>{};
    co_return decode(*text);
}

} // namespace

QString EquipmentStorageDatasource::unreadableCopyKey(const QString &key) {
    return key + QStringLiteral("_unreadable");
}

QCoro::Task<> EquipmentStorageDatasource::saveEquipments(QList<SavedEquipment> equipments) {
    // Encoding finishes before setUtf8 is called, so a list that is too long throws with the
    // stored text untouched.
    co_await m_store.setUtf8(equipmentsKey, record_list_text::encodeEquipments(equipments));
}

QCoro::Task<> EquipmentStorageDatasource::saveGroups(QList<EquipmentGroup> groups) {
    co_await m_store.setUtf8(groupsKey, record_list_text::encodeGroups(groups));
}

QCoro::Task<QList<SavedEquipment>> EquipmentStorageDatasource::getEquipments() {
    QList<SavedEquipment> equipments = co_await readRecords<SavedEquipment>(
        m_store, equipmentsKey, &record_list_text::decodeEquipments);
    co_return equipments;
}

QCoro::Task<QList<EquipmentGroup>> EquipmentStorageDatasource::getGroups() {
    QList<EquipmentGroup> groups =
        co_await readRecords<EquipmentGroup>(m_store, groupsKey, &record_list_text::decodeGroups);
    co_return groups;
}

QCoro::Task<bool> EquipmentStorageDatasource::keepUnreadableCopy(QString key) {
    platform::PreferencesStore &store = m_store;
    std::optional<QString> text;
    try {
        text = co_await store.getString(key);
    } catch (const platform::PreferenceTypeError &) {
        co_return false;
    }
    if (!text)
        co_return false;
    const QString copyKey = unreadableCopyKey(key);
    std::optional<QString> earlierCopy;
    try {
        earlierCopy = co_await store.getString(copyKey);
    } catch (const platform::PreferenceTypeError &) {
    }
    // An earlier copy of another type leaves earlierCopy empty, so it is replaced; an identical
    // copy is not written again.
    if (earlierCopy != text)
        co_await store.setString(copyKey, *text);
    co_return true;
}

} // namespace zelk
