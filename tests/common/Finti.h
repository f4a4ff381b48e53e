#pragma once

// The test doubles of the program's seams: message boxes, the shell hand-off and the printer.
// Each records what the program asked for and answers from a queue the test fills.

#include "platform/gui/MessageBoxes.h"
#include "platform/gui/Shell.h"
#include "report/PreparedReport.h"
#include "stampa/Stampa.h"

#include <QList>
#include <QString>

namespace pesalibro {

// Records every box and answers from a queue (OK, or Yes for a confirmation, when the queue is
// empty).
class FakeMessageBoxes : public MessageBoxes
{
public:
    struct Mostrato
    {
        TipoMessaggio tipo;
        QString testo;
    };
    Risposta mostra(QWidget* parent, TipoMessaggio tipo, const QString& testo) override;
    void rispondi(Risposta r) { risposte.append(r); }
    QList<Mostrato> mostrati;
    QList<Risposta> risposte;
};

// Records what was handed over to the desktop.
class FakeShell : public Shell
{
public:
    void apri(const QString& command) override { aperti.append(command); }
    QList<QString> aperti;
};

// Records every report it is asked to print and answers from a queue (printed when the queue is
// empty). When filePdf is set, each printed report is written there as PDF.
class FakeStampante : public Stampante
{
public:
    bool stampa(QWidget* parent, const report::PreparedReport& report) override;
    void rispondi(bool stampato) { risposte.append(stampato); }

    QList<report::PreparedReport> richieste; // every report asked for
    QList<report::PreparedReport> stampati; // the ones printed
    QList<bool> risposte;
    QString filePdf;
};

} // namespace pesalibro
