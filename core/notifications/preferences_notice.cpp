#include "core/notifications/preferences_notice.h"

#include "platform/preferences_store.h"
#include "core/notifications/notifier.h"
#include "core/context/services.h"

#include <QFileInfo>

namespace zelk {

void PreferencesNotice::showLoadProblem() {
    std::optional<QString> copy;
    std::optional<QString> problem;
    try {
        copy = Services::preferences().keptAsideCopy();
        problem = Services::preferences().openingProblem();
    } catch (const std::exception &) {
        return; // no store: reported on the console at start-up
    }
    if (problem) {
        showCompactSnackbar(QStringLiteral("Erro"),
                            QStringLiteral("Não foi possível ler as preferências salvas (%1). O "
                                           "arquivo foi deixado como está e nenhuma alteração "
                                           "será gravada nele.")
                                .arg(*problem),
                            true);
        return;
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
