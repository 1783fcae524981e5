#include "core/notifications/notifier.h"

#include "state/registry.h"

namespace zelk {

Notifier::~Notifier() = default;

void showCompactSnackbar(const QString &title, const QString &message, bool isError) {
    auto &registry = state::Registry::global();
    if (registry.isRegistered<Notifier>())
        registry.find<Notifier>().show(title, message, isError);
}

} // namespace zelk
