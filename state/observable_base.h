#pragma once

#include <QObject>

namespace zelk::state {

// Common base of every observable holder. Reading inside a tracked build registers the holder
// with the build (see TrackingScope); every change emits `changed` after its fine-grained event.
class ObservableBase : public QObject {
    Q_OBJECT
public:
    explicit ObservableBase(QObject *parent = nullptr) : QObject(parent) {}

Q_SIGNALS:
    void changed();
    void inserted(qsizetype index, qsizetype count);
    void replaced(qsizetype index);
    void removed(qsizetype index, qsizetype count);
    void reset();

protected:
    void track() const;
    void notifyInserted(qsizetype index, qsizetype count);
    void notifyReplaced(qsizetype index);
    void notifyRemoved(qsizetype index, qsizetype count);
    void notifyReset();
    void notifyChanged();
};

} // namespace zelk::state
