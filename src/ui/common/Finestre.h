#pragma once

#include <QString>

#include <functional>

class QWidget;

// The persistent windows, reachable by the others through their single instance, and the
// program folder every path starts with. Start-up fills it; a test fills only what it needs.
// A window that needs more than show/hide of another includes that window's header and casts.
struct Finestre
{
    QString cartella; // the program folder, ending with '/'

    QWidget* frmPassword = nullptr;       // TfrmPassword
    QWidget* frmApriArchivio = nullptr;   // TfrmApriArchivio
    QWidget* frmAvvio = nullptr;          // TfrmAvvio
    QWidget* frmCambiaPassword = nullptr; // TfrmCambiaPassword
    QWidget* frmCreaArchivio = nullptr;   // TfrmCreaArchivio
    QWidget* frmDiario = nullptr;         // TfrmDiario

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
