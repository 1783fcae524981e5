/*
 * Gives the defaults a store inherits: UTF-8 reads and writes convert through the virtual
 * getString and setString, whose exceptions pass on to the caller, and no opening trouble is
 * reported.
 */
#include "platform/preferences_store.h"

namespace zelk::platform {

PreferencesStore::~PreferencesStore() = default;

QCoro::Task<std::optional<QByteArray>> PreferencesStore::getUtf8(QString key) {
    const std::optional<QString> text = co_await getString(std::move(key));
    if (!text)
        co_return std::nullopt;
    co_return text->toUtf8();
}

QCoro::Task<> PreferencesStore::setUtf8(QString key, QByteArray value) {
    co_await setString(std::move(key), QString::fromUtf8(value));
}

std::optional<QString> PreferencesStore::keptAsideCopy() const {
    return std::nullopt;
}

std::optional<QString> PreferencesStore::openingProblem() const {
    return std::nullopt;
}

} // namespace zelk::platform
