/*
 * Runs an effect inside a tracking scope and connects to what it read; a change queues one new
 * run, which makes the connections afresh.
 */
#include "autorun.h"

#include "observable_base.h"
#include "tracking_scope.h"

namespace zelk::state {

Autorun::Autorun(std::function<void()> effect, QObject *parent)
    : QObject(parent), m_effect(std::move(effect)) {
    run();
}

void Autorun::schedule() {
    if (m_pending)
        return;
    m_pending = true;
    QMetaObject::invokeMethod(this, &Autorun::run, Qt::QueuedConnection);
}

void Autorun::run() {
    m_pending = false;
    // Old connections go before the effect and new ones come after it, so an effect that writes
    // what it reads does not schedule itself.
    for (const auto &watch : std::as_const(m_watches))
        disconnect(watch);
    m_watches.clear();

    TrackingScope scope;
    ++m_runCount;
    m_effect();
    for (const ObservableBase *observable : scope.observed())
        m_watches.append(connect(observable, &ObservableBase::changed, this, &Autorun::schedule));
}

} // namespace zelk::state
