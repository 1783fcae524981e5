/*
 * Guards both lifecycle hooks with flags set before the call, so a repeated or nested init or
 * close does nothing.
 */
#include "state/controller.h"

namespace zelk::state {

void Controller::init() {
    if (m_initialized)
        return;
    m_initialized = true;
    onInit();
}

void Controller::close() {
    if (m_closed)
        return;
    m_closed = true;
    onClose();
}

} // namespace zelk::state
