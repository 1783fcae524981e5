/*
 * Keeps values in a hash and the order of their keys in a separate list; both hold the same keys
 * whenever a signal goes out. Reads register the map with the running build, while writes alter
 * the containers first and then notify. Positions in the signals count along the order list and
 * are found by a linear scan when a key is replaced or removed.
 */
#pragma once

#include "observable_base.h"

#include <QHash>
#include <QList>

#include <optional>

namespace zelk::state {

// A map that keeps its keys in insertion order. Changing a value notifies only when it differs.
template <typename K, typename V> class ObservableMap : public ObservableBase {
public:
    explicit ObservableMap(QObject *parent = nullptr) : ObservableBase(parent) {}

    std::optional<V> value(const K &key) const {
        track();
        const auto it = m_values.constFind(key);
        if (it == m_values.constEnd())
            return std::nullopt;
        return *it;
    }
    V value(const K &key, const V &fallback) const { return value(key).value_or(fallback); }
    bool contains(const K &key) const {
        track();
        return m_values.contains(key);
    }
    const QList<K> &keys() const {
        track();
        return m_order;
    }
    qsizetype size() const {
        track();
        return m_order.size();
    }

    void set(const K &key, V value) {
        const auto it = m_values.find(key);
        if (it == m_values.end()) {
            m_values.insert(key, std::move(value));
            m_order.append(key);
            notifyInserted(m_order.size() - 1, 1);
        } else if (!(*it == value)) {
            *it = std::move(value);
            // A present key keeps its place: with keys a, b, c, a new value for b is announced as
            // replaced at 1.
            notifyReplaced(m_order.indexOf(key));
        }
    }

    bool remove(const K &key) {
        if (!m_values.remove(key))
            return false;
        // Looked up before the key leaves the list, as the signal carries the position it had.
        const qsizetype index = m_order.indexOf(key);
        m_order.removeAt(index);
        notifyRemoved(index, 1);
        return true;
    }

    void clear() {
        if (m_order.isEmpty())
            return;
        m_values.clear();
        m_order.clear();
        notifyReset();
    }

    void refresh() { notifyChanged(); }

private:
    QHash<K, V> m_values;
    QList<K> m_order;
};

} // namespace zelk::state
