#pragma once

#include <QString>

// The maker's addresses, handed to the shell by the start screen, the information and the splash
// windows.
namespace produttore {

inline QString sitoWeb()
{
    return QStringLiteral("https://www.pesalibro.example.org");
}
inline QString indirizzoMail()
{
    return QStringLiteral("info@pesalibro.example.org");
}

// Subject and body go in as they stand: the shell hand-off encodes them for the mail program.
inline QString collegamentoMail()
{
    return QLatin1Char('"') + QStringLiteral("mailto:") + indirizzoMail() + QStringLiteral("?subject=")
        + QStringLiteral("Software Pesalibro") + QStringLiteral("&body=")
        + QStringLiteral("Salve, desidererei avere le seguenti informazioni sul software in oggetto:")
        + QLatin1Char('"');
}

} // namespace produttore
