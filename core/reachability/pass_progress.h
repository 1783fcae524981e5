#pragma once

#include <QObject>

namespace zelk {

// The attempts of one connection pass that have not ended yet: done() when the last one it
// expects ends. The monitor tells it; a pass waits for this one signal instead of one waiter
// per attempt.
class PassProgress : public QObject {
    Q_OBJECT
public:
    void expect() { ++m_left; }
    void attemptEnded();
    bool isDone() const { return m_left == 0; }

Q_SIGNALS:
    void done();

private:
    qsizetype m_left = 0;
};

} // namespace zelk
