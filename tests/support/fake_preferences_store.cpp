#include "fake_preferences_store.h"

using zelk::platform::PreferenceTypeError;
using zelk::platform::PreferenceWriteError;

QCoro::Task<std::optional<bool>> FakePreferencesStore::getBool(QString key) {
    if (!values.contains(key))
        co_return std::nullopt;
    const QVariant value = values.value(key);
    if (value.typeId() != QMetaType::Bool)
        throw PreferenceTypeError("not a boolean");
    co_return value.toBool();
}

QCoro::Task<std::optional<QString>> FakePreferencesStore::getString(QString key) {
    if (!values.contains(key))
        co_return std::nullopt;
    const QVariant value = values.value(key);
    if (value.typeId() != QMetaType::QString)
        throw PreferenceTypeError("not a text");
    co_return value.toString();
}

QCoro::Task<> FakePreferencesStore::setBool(QString key, bool value) {
    write(key, value);
    co_return;
}

QCoro::Task<> FakePreferencesStore::setString(QString key, QString value) {
    write(key, value);
    co_return;
}

void FakePreferencesStore::write(const QString &key, QVariant value) {
    if (failWrites)
        throw PreferenceWriteError("não foi possível gravar as preferências (recusado)");
    values.insert(key, std::move(value));
    writtenKeys.append(key);
}
