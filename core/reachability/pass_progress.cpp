/*
 * Counts attempts down and signals once the count reaches zero.
 */
#include "core/reachability/pass_progress.h"

namespace zelk {

void PassProgress::attemptEnded() {
    if (--m_left == 0)
        Q_EMIT done();
}

} // namespace zelk
