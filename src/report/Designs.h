#pragma once

#include "data/Scheda.h"
#include "report/Report.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

// The program's report designs and how the windows fill them.
namespace report {

// The list line pitch of the printed diary list (3.39 mm).
inline constexpr double kPassoRiepilogo = 12.822;

// "Riepilogo dati": the whole diary as list lines, A4 landscape.
std::unique_ptr<Report> creaRepRiepilogo();
// "Scheda Diario Dieta": one day sheet, A4 portrait.
std::unique_ptr<Report> creaRepScheda();

// Fills the list report with the diary's name and the list lines, sizes the list box and its band
// to the lines, and prepares it.
void preparaRiepilogo(Report& repRiepilogo, const QString& titolo, const QStringList& righe);

// The printed text of a sheet field: trimmed, with its unit or caption.
QString testoStampato(int campo, const QString& valore);
// Fills the day-sheet report from a sheet and the diary's display name, and prepares it.
void preparaScheda(Report& repScheda, const TScheda& scheda, const QString& nomeDiario);

// "Andamento del peso": one A4 landscape page with the diary's name, the charts as a picture, the
// line about the sheets left out, the rate and projection, and the print date.
inline constexpr const char* kNomeRepAndamento = "Andamento del peso";
std::unique_ptr<Report> creaRepAndamento();
// Fills the trend design with the diary's name, the charts' picture (SVG data), the note and the
// rate and projection, and prepares its page.
void preparaAndamento(Report& repAndamento, const QString& nomeDiario, const QByteArray& grafico, const QString& nota,
    const QString& previsione);

// A named text box of a design; a missing one is a fault of the design and fails the action.
TextBox& casella(const Report& report, const QString& nome);

} // namespace report
