#pragma once

#include <QObject>

#include <functional>

namespace zelk::state {

// Runs an effect now and again whenever an observable that its last run read has changed. Any
// number of changes in one turn of the event loop give a single run, in a later turn. It stops
// with its parent.
class Autorun : public QObject {
    Q_OBJECT
public:
    Autorun(std::function<void()> effect, QObject *parent);

    int runCount() const { return m_runCount; }

private:
    void schedule();
    void run();

    std::function<void()> m_effect;
    QList<QMetaObject::Connection> m_watches;
    bool m_pending = false;
    int m_runCount = 0;
};

} // namespace zelk::state
