/*
 * Keeps the innermost scope in a thread-local pointer. Each scope puts its predecessor back, so
 * scopes must end in reverse order of creation. Reads outside a scope are ignored, and repeated
 * reads are recorded once.
 */
#include "tracking_scope.h"

namespace zelk::state {

namespace {
thread_local TrackingScope *currentScope = nullptr;
}

TrackingScope::TrackingScope() : m_outer(currentScope) {
    currentScope = this;
}

TrackingScope::~TrackingScope() {
    currentScope = m_outer;
}

void TrackingScope::record(const ObservableBase *observable) {
    if (currentScope && !currentScope->m_observed.contains(observable))
        currentScope->m_observed.append(observable);
}

} // namespace zelk::state
