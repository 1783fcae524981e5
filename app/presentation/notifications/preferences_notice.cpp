/*
 * Shows an error message naming the file in which unreadable preferences were kept aside, and
 * stays silent when there is no such copy or asking for it throws.
 */
#include "presentation/notifications/preferences_notice.h"

#include "platform/preferences_store.h"
#include "presentation/notifications/notifier.h"
#include "services/services.h"

#include <QFileInfo>

namespace zelk {

void PreferencesNotice::showKeptAsideCopy() {
    std::optional<QString> copy;
    try {
        copy = Services::preferences().keptAsideCopy();
    } catch (const std::exception &) {
        return; // no store: reported on the console at start-up
    }
    if (!copy)
        return;
    // Only the file name is given, without its folder, since the message says "na mesma pasta".
    showCompactSnackbar(QStringLiteral("Erro"),
                        QStringLiteral("Não foi possível ler as preferências salvas. O arquivo "
                                       "original foi guardado como \"%1\", na mesma pasta.")
                            .arg(QFileInfo(*copy).fileName()),
                        true);
}

} // namespace zelk
