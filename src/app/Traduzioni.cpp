#include "app/Traduzioni.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace app {

bool caricaTraduzioni(QCoreApplication& application)
{
    // The program speaks Italian whatever the system's language: the file is chosen by name.
    auto* traduttore = new QTranslator(&application);
    if (!traduttore->load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traduttore;
        return false;
    }
    QCoreApplication::installTranslator(traduttore);
    return true;
}

} // namespace app
