/*
 * Passes reads to the current tracking scope and turns changes into signals. Subclasses alter
 * their data first and notify afterwards, since directly connected slots run inside the emit and
 * may read the new state.
 */
#include "observable_base.h"

#include "tracking_scope.h"

namespace zelk::state {

void ObservableBase::track() const {
    TrackingScope::record(this);
}

void ObservableBase::notifyInserted(qsizetype index, qsizetype count) {
    Q_EMIT inserted(index, count);
    Q_EMIT changed();
}

void ObservableBase::notifyReplaced(qsizetype index) {
    Q_EMIT replaced(index);
    Q_EMIT changed();
}

void ObservableBase::notifyRemoved(qsizetype index, qsizetype count) {
    Q_EMIT removed(index, count);
    Q_EMIT changed();
}

void ObservableBase::notifyReset() {
    Q_EMIT reset();
    Q_EMIT changed();
}

void ObservableBase::notifyChanged() {
    Q_EMIT changed();
}

} // namespace zelk::state
