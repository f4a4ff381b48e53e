/*
 * Holds, as inline constants in namespace testi, the exact messages the program shows that several
 * tests compare against, plus one helper that builds the warning for a daily copy that failed. The
 * tests compare these texts whole, so any change to the program's wording, punctuation or line
 * breaks has to be made here as well, or every test that uses the text fails.
 */
#pragma once

// The program's own texts that several tests expect to see, each written once.

#include <QString>

namespace testi {

// The two line breaks are written as \n\r twice, and a comparison with the program's text needs
// these characters in exactly this order.
inline const QString kAccesso
    = QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\rAccertarsi di possedere i "
                     "privilegi di scrittura nella cartella di installazione del programma.");
inline const QString kArchivioVuoto = QStringLiteral("L'archivio non contiene nessuna scheda.");
inline const QString kInserita = QStringLiteral("La scheda corrente è stata inserita in archivio.");
inline const QString kSalvate
    = QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
inline const QString kErroreEsportazione
    = QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\rAccertarsi che il file di "
                     "Excel non sia già aperto.");
inline const QString kPasswordErrata = QStringLiteral("Attenzione: password errata.");
inline const QString kVecchiaErrata = QStringLiteral("Attenzione: vecchia password errata.");
inline const QString kErroreLettura
    = QStringLiteral("Attenzione: si è verificato un errore durante la procedura di lettura della password. Si "
                     "consiglia di reinstallare il software.");
inline const QString kMemoriaInsufficiente
    = QStringLiteral("Attenzione: memoria insufficiente per completare l'operazione.");

// The warning of a daily copy that could not be written.
inline QString copiaNonRiuscita(const QString& diario)
{
    // QString::arg puts the diary text in at %1 as given, with no quotes or path handling added.
    return QStringLiteral("Attenzione: non è stato possibile salvare la copia di sicurezza del diario %1.").arg(diario);
}

} // namespace testi
