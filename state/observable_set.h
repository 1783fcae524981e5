/*
 * Pairs a hash set for quick membership tests with a list for insertion order; both hold the same
 * elements whenever a signal goes out. An insert or remove that changes nothing returns false and
 * stays silent. Positions in the signals are those of the order list, which a removal finds by a
 * linear scan.
 */
#pragma once

#include "observable_base.h"

#include <QList>
#include <QSet>

namespace zelk::state {

// A set that keeps its elements in insertion order.
template <typename T> class ObservableSet : public ObservableBase {
public:
    explicit ObservableSet(QObject *parent = nullptr) : ObservableBase(parent) {}

    const QList<T> &values() const {
        track();
        return m_order;
    }
    qsizetype size() const {
        track();
        return m_order.size();
    }
    bool isEmpty() const { return size() == 0; }
    bool contains(const T &value) const {
        track();
        return m_members.contains(value);
    }

    bool insert(const T &value) {
        if (m_members.contains(value))
            return false;
        m_members.insert(value);
        m_order.append(value);
        notifyInserted(m_order.size() - 1, 1);
        return true;
    }

    bool remove(const T &value) {
        if (!m_members.remove(value))
            return false;
        const qsizetype index = m_order.indexOf(value);
        m_order.removeAt(index);
        notifyRemoved(index, 1);
        return true;
    }

    // The result of the removal decides whether to insert, so one call makes one change. An
    // element toggled off and on again ends up last in the order.
    void toggle(const T &value) {
        if (!remove(value))
            insert(value);
    }

    void clear() {
        if (m_order.isEmpty())
            return;
        m_order.clear();
        m_members.clear();
        notifyReset();
    }

    void refresh() { notifyChanged(); }

private:
    QList<T> m_order;
    QSet<T> m_members;
};

} // namespace zelk::state
