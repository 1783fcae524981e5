#pragma once

#include <QLibraryInfo>
#include <QString>

class QTranslator;

namespace zelk {

// Qt's own texts (file dialogs, text-field menus, standard buttons) in Brazilian Portuguese,
// whatever the system's language, since every text of the program is Brazilian Portuguese.
namespace toolkit_translation {

QString fileName();

// Loads Qt's Brazilian Portuguese catalogue from folder and installs it in the running
// application, which owns it. A missing or unreadable file is reported in one console line
// and gives nullptr: Qt's texts then stay in English and start-up goes on.
QTranslator *install(const QString &folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));

} // namespace toolkit_translation

} // namespace zelk
