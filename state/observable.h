#pragma once

#include "observable_base.h"

#include <utility>

namespace zelk::state {

// A single value. Setting a value that differs from the current one, or the very first
// assignment, notifies; setting an equal value later does nothing.
template <typename T> class Observable : public ObservableBase {
public:
    explicit Observable(T initial = T{}, QObject *parent = nullptr)
        : ObservableBase(parent), m_value(std::move(initial)) {}

    const T &get() const {
        track();
        return m_value;
    }
    const T &operator()() const { return get(); }
    // Reads without registering the reader.
    const T &peek() const { return m_value; }

    void set(T value) {
        if (m_assigned && m_value == value)
            return;
        m_assigned = true;
        m_value = std::move(value);
        notifyChanged();
    }

    void refresh() { notifyChanged(); }

private:
    T m_value;
    bool m_assigned = false;
};

} // namespace zelk::state
