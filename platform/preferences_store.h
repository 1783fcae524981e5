#pragma once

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

// Key-value preferences of the user: booleans and texts under text keys.
class PreferencesStore {
public:
    virtual ~PreferencesStore();

    // Empty when the key holds nothing; PreferenceTypeError when it holds another type.
    virtual QCoro::Task<std::optional<bool>> getBool(QString key) = 0;
    virtual QCoro::Task<std::optional<QString>> getString(QString key) = 0;
    // True when the value reached the store.
    virtual QCoro::Task<bool> setBool(QString key, bool value) = 0;
    virtual QCoro::Task<bool> setString(QString key, QString value) = 0;
};

} // namespace zelk::platform
