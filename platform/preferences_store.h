#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>
#include <stdexcept>

namespace zelk::platform {

// Raised when a key holds a value of another type than the one asked for.
class PreferenceTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised when a value could not be stored; the store then still holds the value it had before.
// The message is readable by the user.
class PreferenceWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Key-value preferences of the user: booleans and texts under text keys.
class PreferencesStore {
public:
    virtual ~PreferencesStore();

    // Empty when the key holds nothing; PreferenceTypeError when it holds another type.
    virtual QCoro::Task<std::optional<bool>> getBool(QString key) = 0;
    virtual QCoro::Task<std::optional<QString>> getString(QString key) = 0;
    // Complete when the value is stored; PreferenceWriteError when it could not be.
    virtual QCoro::Task<> setBool(QString key, bool value) = 0;
    virtual QCoro::Task<> setString(QString key, QString value) = 0;

    // Texts in UTF-8, for long texts that would otherwise be converted on every read and write.
    // These go through getString and setString unless a store keeps UTF-8 itself.
    virtual QCoro::Task<std::optional<QByteArray>> getUtf8(QString key);
    virtual QCoro::Task<> setUtf8(QString key, QByteArray value);

    // Where the store put the bytes of a preferences file that it could not read when it
    // opened, before starting with empty preferences; empty when that did not happen.
    virtual std::optional<QString> keptAsideCopy() const;
    // Why the preferences file could be neither read nor copied aside when the store opened (it
    // is not a regular file, it is too large, it may not be read): the store then starts empty,
    // leaves the file as it is and refuses every change. Empty when that did not happen.
    virtual std::optional<QString> openingProblem() const;
};

} // namespace zelk::platform
