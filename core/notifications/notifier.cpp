/*
 * Gives Notifier its defaults: showInPlace drops the topic and calls show.
 */
#include "core/notifications/notifier.h"

namespace zelk {

Notifier::~Notifier() = default;

void Notifier::showInPlace(const QString &, QString title, QString message, bool isError) {
    show(std::move(title), std::move(message), isError);
}

} // namespace zelk
