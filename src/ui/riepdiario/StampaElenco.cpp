/*
 * Fills the list report with the diary's name and rows, then prints it on the program's printer
 * over the parent window.
 */
#include "ui/riepdiario/StampaElenco.h"

#include "report/Designs.h"
#include "stampa/Stampa.h"

namespace ui {

void stampaElenco(QWidget* parent, report::Report& repRiepilogo, const QString& nomeDiario, const QStringList& righe)
{
    report::preparaRiepilogo(repRiepilogo, nomeDiario, righe);
    repRiepilogo.Print(pesalibro::stampante(), parent);
}

} // namespace ui
