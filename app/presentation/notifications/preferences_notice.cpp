#include "preferences_notice.h"

#include "notifier.h"
#include "preferences_store.h"
#include "services.h"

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
    showCompactSnackbar(QStringLiteral("Erro"),
                        QStringLiteral("Não foi possível ler as preferências salvas. O arquivo "
                                       "original foi guardado como \"%1\", na mesma pasta.")
                            .arg(QFileInfo(*copy).fileName()),
                        true);
}

} // namespace zelk
