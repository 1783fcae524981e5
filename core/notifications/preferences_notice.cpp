/*
 * Turns what the preferences store says about its opening into at most one error notification, or
 * none when it has nothing to report.
 */
#include "core/notifications/preferences_notice.h"

#include "core/notifications/notifier.h"
#include "platform/preferences_store.h"

#include <QFileInfo>

namespace zelk {

namespace preferences_notice {

void showLoadProblem(const platform::PreferencesStore &preferences, Notifier &notifier) {
    const std::optional<QString> copy = preferences.keptAsideCopy();
    const std::optional<QString> problem = preferences.openingProblem();
    // Tested first because its return keeps a copy from causing a second notification.
    if (problem) {
        notifier.show(QStringLiteral("Erro"),
                      QStringLiteral("Não foi possível ler as preferências salvas (%1). O "
                                     "arquivo foi deixado como está e nenhuma alteração "
                                     "será gravada nele.")
                          .arg(*problem),
                      true);
        return;
    }
    if (!copy)
        return;
    // Just the file name is shown, as the text already says the copy is in the same folder:
    // /a/b.bak becomes b.bak.
    notifier.show(QStringLiteral("Erro"),
                  QStringLiteral("Não foi possível ler as preferências salvas. O arquivo "
                                 "original foi guardado como \"%1\", na mesma pasta.")
                      .arg(QFileInfo(*copy).fileName()),
                  true);
}

} // namespace preferences_notice

} // namespace zelk
