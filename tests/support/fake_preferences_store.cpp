#include "fake_preferences_store.h"

using zelk::platform::PreferenceTypeError;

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

QCoro::Task<bool> FakePreferencesStore::setBool(QString key, bool value) {
    if (failWrites)
        throw std::runtime_error("the store refused the write");
    values.insert(key, value);
    writtenKeys.append(key);
    co_return true;
}

QCoro::Task<bool> FakePreferencesStore::setString(QString key, QString value) {
    if (failWrites)
        throw std::runtime_error("the store refused the write");
    values.insert(key, value);
    writtenKeys.append(key);
    co_return true;
}
