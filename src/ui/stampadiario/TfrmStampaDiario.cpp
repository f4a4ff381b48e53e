/*
 * A modal window that lists every sheet of the editor's open diary, with no search. The list is
 * filled from the editor's archive file each time the program shows the window. A double click
 * recalls the selected sheet into the editor and then closes the window. Stampa sends the same
 * rows, with the diary's name, to the list report. Whichever way the window ends, done empties the
 * list, and apriStampaDiario builds a new window for each opening.
 */
#include "ui/stampadiario/TfrmStampaDiario.h"

#include "data/Impostazioni.h"
#include "report/Designs.h"
#include "ui/common/EditorScheda.h"
#include "ui/common/Modale.h"
#include "ui/riepdiario/ListaSchede.h"
#include "ui/riepdiario/StampaElenco.h"

#include <QKeyEvent>
#include <QPushButton>

TfrmStampaDiario::TfrmStampaDiario(QWidget* owner, EditorScheda* editor)
    : ui::Dialogo(owner, QStringLiteral("frmStampaDiario"), QStringLiteral(" Stampa diario Pesalibro"), QSize(980, 640),
        ui::colori::bluAcciaio, Qt::white, QSize(946, 602))
    , m_editor(editor)
    , repRiepilogo(report::creaRepRiepilogo())
{
    // FormCreate
    impostazioni::Applica();

    QWidget* pan = pannello();
    new ui::Immagine(
        pan, QStringLiteral("imgLogo"), QRect(10, 10, 926, 54), QStringLiteral(":/elenchi/logo_stampa_diario.svg"));
    auto* shpLista = new ui::Rettangolo(
        pan, QStringLiteral("shpLista"), QRect(10, 70, 926, 480), ui::colori::bluAcciaio, Qt::white);
    shpLista->impostaGradiente(ui::colori::bluAcciaio, Qt::white);
    lstRecords = new ui::ListaSchede(pan, QRect(20, 80, 906, 460));
    btnStampa = ui::pulsante(pan, QStringLiteral("btnStampa"), QRect(787, 560, 150, 30), QStringLiteral("Stampa"), 9);
    btnChiudi = ui::pulsante(pan, QStringLiteral("btnChiudi"), QRect(10, 560, 150, 30), QStringLiteral("Chiudi"), 9);

    setTabOrder(lstRecords, btnStampa);
    setTabOrder(btnStampa, btnChiudi);

    connect(btnStampa, &QPushButton::clicked, this, &TfrmStampaDiario::btnStampaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &TfrmStampaDiario::btnChiudiClick);
    connect(lstRecords, &ui::ListaSchede::doppioClic, this, &TfrmStampaDiario::lstRecordsDblClick);

    // Return in the list must not print: only a focused button takes it.
    ui::senzaPulsantePredefinito(this);
    ui::centra(this);
}

TfrmStampaDiario::~TfrmStampaDiario() = default;

void TfrmStampaDiario::showEvent(QShowEvent* event)
{
    ui::Dialogo::showEvent(event);
    // Only a show that the program asks for refills the list; a spontaneous show from the window
    // system leaves the current rows and any selection as they are.
    if (!event->spontaneous())
        FormShow();
}

void TfrmStampaDiario::FormShow()
{
    // The path goes through Rifila before riempi reads the file; an unreadable file leaves the
    // list with whatever rows were read.
    lstRecords->riempi(Rifila(m_editor->fileArchivio()));
}

void TfrmStampaDiario::keyPressEvent(QKeyEvent* event)
{
    // The window closes by Chiudi or after a recall only, not by Escape.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    ui::Dialogo::keyPressEvent(event);
}

void TfrmStampaDiario::lstRecordsDblClick()
{
    lstRecords->richiamaSelezionata(*m_editor);
    // The window closes even when the recall fails or no row is selected, because
    // richiamaSelezionata reports nothing back.
    close();
}

void TfrmStampaDiario::btnStampaClick()
{
    ui::stampaElenco(this, *repRiepilogo, m_editor->nomeDiario(), lstRecords->righe());
}

void TfrmStampaDiario::btnChiudiClick()
{
    close();
}

void TfrmStampaDiario::FormClose()
{
    lstRecords->svuota();
}

void TfrmStampaDiario::done(int result)
{
    // Emptying the list before the base done releases the rows whichever way the dialog ends.
    FormClose();
    ui::Dialogo::done(result);
}

void apriStampaDiario(QWidget* owner, EditorScheda* editor)
{
    // Each opening gets a new window, list and report; the window is deleted as soon as the modal
    // run returns.
    auto* w = new TfrmStampaDiario(owner, editor);
    ui::eseguiModale(w);
    delete w;
}
