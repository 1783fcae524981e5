#pragma once

#include "observable.h"

namespace zelk::state {

// Runs callback with each new value of observable, for as long as context lives.
template <typename T, typename Callback>
QMetaObject::Connection ever(const Observable<T> &observable, const QObject *context,
                             Callback callback) {
    return QObject::connect(&observable, &ObservableBase::changed, context,
                            [&observable, callback]() { callback(observable.peek()); });
}

} // namespace zelk::state
