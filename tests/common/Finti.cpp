/*
 * Test doubles that log every request and answer from a queue the test fills, with a fixed default
 * when the queue is empty.
 */
#include "common/Finti.h"

#include "report/Painter.h"

#include <QFile>

namespace pesalibro {

Risposta FakeMessageBoxes::mostra(QWidget*, TipoMessaggio tipo, const QString& testo)
{
    mostrati.append({ tipo, testo });
    if (!risposte.isEmpty())
        return risposte.takeFirst();
    return tipo == TipoMessaggio::Conferma ? Risposta::Si : Risposta::Ok;
}

bool FakeStampante::stampa(QWidget*, const report::PreparedReport& report)
{
    richieste.append(report);
    // A report answered false stays in `richieste` only. A failed PDF write returns false after
    // the report is already in `stampati`.
    const bool stampato = risposte.isEmpty() ? true : risposte.takeFirst();
    if (!stampato)
        return false;
    stampati.append(report);
    if (!filePdf.isEmpty()) {
        QFile file(filePdf);
        if (!file.open(QIODevice::WriteOnly) || !report::writePdf(report, &file))
            return false;
    }
    return true;
}

} // namespace pesalibro
