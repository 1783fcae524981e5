#include "core/notifications/notifier.h"

namespace zelk {

Notifier::~Notifier() = default;

} // namespace zelk
