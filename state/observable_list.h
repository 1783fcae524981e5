#pragma once

#include "observable_base.h"

#include <QList>

#include <utility>

namespace zelk::state {

// An ordered list that announces each change precisely (inserted at i, replaced at i, removed,
// reset), so a view of thousands of rows can update one row.
template <typename T> class ObservableList : public ObservableBase {
public:
    explicit ObservableList(QObject *parent = nullptr) : ObservableBase(parent) {}

    const QList<T> &items() const {
        track();
        return m_items;
    }
    const QList<T> &peek() const { return m_items; }
    qsizetype size() const {
        track();
        return m_items.size();
    }
    bool isEmpty() const { return size() == 0; }
    const T &at(qsizetype index) const {
        track();
        return m_items.at(index);
    }

    template <typename Pred> qsizetype indexWhere(Pred pred) const {
        track();
        for (qsizetype i = 0; i < m_items.size(); ++i)
            if (pred(m_items.at(i)))
                return i;
        return -1;
    }

    void append(T value) {
        m_items.append(std::move(value));
        notifyInserted(m_items.size() - 1, 1);
    }

    void insert(qsizetype index, T value) {
        m_items.insert(index, std::move(value));
        notifyInserted(index, 1);
    }

    void replace(qsizetype index, T value) {
        m_items[index] = std::move(value);
        notifyReplaced(index);
    }

    void removeAt(qsizetype index) {
        m_items.removeAt(index);
        notifyRemoved(index, 1);
    }

    // Removes every element for which pred holds; returns how many went.
    template <typename Pred> qsizetype removeIf(Pred pred) {
        qsizetype removedCount = 0;
        for (qsizetype i = m_items.size() - 1; i >= 0; --i) {
            if (pred(m_items.at(i))) {
                m_items.removeAt(i);
                ++removedCount;
                Q_EMIT removed(i, 1);
            }
        }
        if (removedCount > 0)
            notifyChanged();
        return removedCount;
    }

    void assign(QList<T> items) {
        m_items = std::move(items);
        notifyReset();
    }

    void clear() {
        if (m_items.isEmpty())
            return;
        m_items.clear();
        notifyReset();
    }

    // Notifies the readers without any change.
    void refresh() { notifyChanged(); }

private:
    QList<T> m_items;
};

} // namespace zelk::state
