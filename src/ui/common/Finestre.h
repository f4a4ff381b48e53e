#pragma once

#include "ui/common/Aperture.h"

#include <QString>

#include <functional>

class TfrmApriArchivio;
class TfrmAvvio;
class TfrmCambiaPassword;
class TfrmCreaArchivio;
class TfrmDiario;
class TfrmPassword;

// The persistent windows, reachable by the others through their single instance, and the
// program folder every path starts with. Start-up fills it; a test fills only what it needs.
// A window that reaches another includes that window's header and calls it directly.
struct Finestre
{
    QString cartella; // the program folder, ending with '/'
    // How the windows open the windows of other folders; start-up wires them, a test its own.
    ui::Aperture aperture;

    TfrmPassword* frmPassword = nullptr;
    TfrmApriArchivio* frmApriArchivio = nullptr;
    TfrmAvvio* frmAvvio = nullptr;
    TfrmCambiaPassword* frmCambiaPassword = nullptr;
    TfrmCreaArchivio* frmCreaArchivio = nullptr;
    TfrmDiario* frmDiario = nullptr;

    // Start-up shows the login window first and builds the other five right after its first
    // painting; this builds whichever of them are still missing, for a window that needs one
    // sooner. Does nothing once all six exist, or when empty (a test that builds its own).
    std::function<void()> completa;
    void assicuraTutte() const
    {
        if (completa)
            completa();
    }

    // The program folder with a trailing separator.
    static QString cartellaConSeparatore(const QString& folder)
    {
        return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    }
};
