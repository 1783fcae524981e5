/*
 * Reads check the stored type before converting it; both setters go through write, which may wait
 * for a release before it stores or fails.
 */
#include "fake_preferences_store.h"

#include <QCoroSignal>

using zelk::platform::PreferenceTypeError;
using zelk::platform::PreferenceWriteError;

QCoro::Task<std::optional<bool>> FakePreferencesStore::getBool(QString key) {
    if (!values.contains(key))
        co_return std::nullopt;
    const QVariant value = values.value(key);
    // toBool alone would convert other types, such as a text, and hide the mismatch.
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

void FakePreferencesStore::releaseWrites() {
    // Cleared before the signal, so a write started by a resumed caller does not wait for another
    // release.
    m_held = false;
    Q_EMIT released();
}

QCoro::Task<> FakePreferencesStore::setBool(QString key, bool value) {
    co_await write(std::move(key), value);
}

QCoro::Task<> FakePreferencesStore::setString(QString key, QString value) {
    co_await write(std::move(key), std::move(value));
}

QCoro::Task<> FakePreferencesStore::write(QString key, QVariant value) {
    if (m_held)
        co_await qCoro(this, &FakePreferencesStore::released);
    // Checked after the wait, so a test can still choose failure while the write is held; nothing
    // is stored or recorded then.
    if (failWrites)
        throw PreferenceWriteError("não foi possível gravar as preferências (recusado)");
    values.insert(key, std::move(value));
    writtenKeys.append(key);
}
