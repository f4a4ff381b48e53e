#include "ui/riepdiario/TfrmRiepDiario.h"

#include "data/Impostazioni.h"
#include "data/Valori.h"
#include "platform/gui/MessageBoxes.h"
#include "report/Designs.h"
#include "ui/andamento/TfrmAndamento.h"
#include "ui/common/EditorScheda.h"
#include "ui/common/Modale.h"
#include "ui/riepdiario/ListaSchede.h"
#include "ui/riepdiario/StampaElenco.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Whether the lowered needle occurs in the row once the row's A-Z are lowered too; the row is
// lowered on the fly so that a search over many rows allocates nothing. The places where the
// needle's first character stands, in either case, are found with the toolkit's vectorised
// character search; only there is the rest compared.
bool contieneMinuscolo(QStringView row, QStringView needle)
{
    const qsizetype n = needle.size();
    if (n == 0 || n > row.size())
        return false;
    auto lower = [](QChar c) { return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ? QChar(c.unicode() + 32) : c; };
    const QChar first = needle[0];
    const QChar upper = (first >= QLatin1Char('a') && first <= QLatin1Char('z')) ? QChar(first.unicode() - 32) : first;
    const qsizetype last = row.size() - n; // the last place the needle can start
    qsizetype nextFirst = row.indexOf(first);
    qsizetype nextUpper = upper == first ? -1 : row.indexOf(upper);
    for (;;) {
        qsizetype at;
        if (nextFirst < 0 && nextUpper < 0)
            return false;
        if (nextUpper < 0 || (nextFirst >= 0 && nextFirst < nextUpper))
            at = nextFirst;
        else
            at = nextUpper;
        if (at > last)
            return false;
        qsizetype j = 1;
        while (j < n && lower(row[at + j]) == needle[j])
            ++j;
        if (j == n)
            return true;
        if (at == nextFirst)
            nextFirst = row.indexOf(first, at + 1);
        else
            nextUpper = row.indexOf(upper, at + 1);
    }
}

} // namespace

TfrmRiepDiario::TfrmRiepDiario(QWidget* owner, EditorScheda* editor)
    : ui::Dialogo(owner, QStringLiteral("frmRiepDiario"), QStringLiteral(" Trova schede in archivio"), QSize(862, 560),
        ui::colori::bluAcciaio, Qt::white, QSize(833, 529))
    , m_editor(editor)
    , repRiepilogo(report::creaRepRiepilogo())
{
    // FormCreate
    impostazioni::Applica();

    QWidget* pan = pannello();
    new ui::Immagine(pan, QStringLiteral("imgLogo"), QRect(8, 8, 817, 53), QStringLiteral(":/elenchi/logo_riep.svg"));
    new ui::Immagine(
        pan, QStringLiteral("icoIstruzioni"), QRect(8, 66, 642, 32), QStringLiteral(":/elenchi/istruzioni_riep.svg"));
    new ui::Rettangolo(pan, QStringLiteral("shpLente"), QRect(8, 104, 81, 57), Qt::white, ui::colori::grano);
    new ui::Immagine(pan, QStringLiteral("imgLente"), QRect(16, 112, 64, 41), QStringLiteral(":/elenchi/lente.svg"));
    auto* shpSfondo = new ui::Rettangolo(
        pan, QStringLiteral("shpSfondo"), QRect(96, 104, 729, 57), ui::colori::bluAcciaio, ui::colori::grano);
    shpSfondo->impostaGradiente(ui::colori::bluAcciaio, Qt::white);

    txtTrova = new QLineEdit(pan);
    txtTrova->setObjectName(QStringLiteral("txtTrova"));
    txtTrova->setGeometry(112, 122, 593, 22);
    txtTrova->setFont(ui::carattere(QStringLiteral("Verdana"), 12, true));
    txtTrova->installEventFilter(this);

    btnTrova = ui::pulsante(pan, QStringLiteral("btnTrova"), QRect(710, 117, 105, 30), QStringLiteral("Trova"), 9);

    auto* shpLista = new ui::Rettangolo(
        pan, QStringLiteral("shpLista"), QRect(8, 168, 817, 313), ui::colori::bluAcciaio, ui::colori::grano);
    shpLista->impostaGradiente(ui::colori::bluAcciaio, Qt::white);
    lstRecords = new ui::ListaSchede(pan, QRect(16, 176, 801, 273));

    auto* lblRigo03
        = new QLabel(QStringLiteral("Fare doppio clic su una voce in elenco per richiamare la scheda"), pan);
    lblRigo03->setObjectName(QStringLiteral("lblRigo03"));
    lblRigo03->setGeometry(16, 454, 801, 22);
    lblRigo03->setFont(ui::carattere(QStringLiteral("Verdana"), 10, true));
    lblRigo03->setAlignment(Qt::AlignCenter);
    QPalette pal = lblRigo03->palette();
    pal.setColor(QPalette::WindowText, ui::colori::cremisi);
    lblRigo03->setPalette(pal);

    btnChiudi = ui::pulsante(pan, QStringLiteral("btnChiudi"), QRect(8, 488, 150, 30), QStringLiteral("Chiudi"), 9);
    btnStampa = ui::pulsante(pan, QStringLiteral("btnStampa"), QRect(675, 488, 150, 30), QStringLiteral("Stampa"), 9);
    // The diary's trend in charts, midway between Chiudi and Stampa.
    auto* btnGrafico
        = ui::pulsante(pan, QStringLiteral("btnGrafico"), QRect(342, 488, 150, 30), QStringLiteral("Grafico"), 9);

    // Tab order: txtTrova, lstRecords, btnStampa, btnGrafico, btnTrova, btnChiudi.
    setTabOrder(txtTrova, lstRecords);
    setTabOrder(lstRecords, btnStampa);
    setTabOrder(btnStampa, btnGrafico);
    setTabOrder(btnGrafico, btnTrova);
    setTabOrder(btnTrova, btnChiudi);

    connect(btnTrova, &QPushButton::clicked, this, &TfrmRiepDiario::btnTrovaClick);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmRiepDiario::btnStampaClick);
    connect(btnGrafico, &QPushButton::clicked, this, &TfrmRiepDiario::btnGraficoClick);
    connect(btnChiudi, &QPushButton::clicked, this, &TfrmRiepDiario::btnChiudiClick);
    connect(lstRecords, &ui::ListaSchede::doppioClic, this, &TfrmRiepDiario::lstRecordsDblClick);

    // Return in the list must not print: only a focused button takes it.
    ui::senzaPulsantePredefinito(this);
    ui::centra(this);
}

TfrmRiepDiario::~TfrmRiepDiario() = default;

void TfrmRiepDiario::showEvent(QShowEvent* event)
{
    ui::Dialogo::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmRiepDiario::FormShow()
{
    m_ultimaRicerca.clear();
    txtTrova->clear();
    lstRecords->riempi(Rifila(m_editor->fileArchivio()));
    txtTrova->setFocus();
}

bool TfrmRiepDiario::eventFilter(QObject* watched, QEvent* event)
{
    // txtTrovaKeyDown: Enter hands the focus to Trova and does not search by itself.
    if (watched == txtTrova && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnTrova->setFocus();
            return true;
        }
    }
    return ui::Dialogo::eventFilter(watched, event);
}

void TfrmRiepDiario::keyPressEvent(QKeyEvent* event)
{
    // The window closes by Chiudi or after a recall only, not by Escape.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    ui::Dialogo::keyPressEvent(event);
}

void TfrmRiepDiario::btnTrovaClick()
{
    const int n = lstRecords->numeroRighe();
    if (n == 0) {
        pesalibro::Messaggio(this, pesalibro::TipoMessaggio::Semplice,
            QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."));
        return;
    }
    if (lstRecords->rigaSelezionata() < 0)
        lstRecords->selezionaRiga(0);

    const QString cercato = MinuscoloAscii(txtTrova->text());
    const QStringList& rows = lstRecords->righe();
    // A new text searches from the top, the top row first; the same text again moves on from the
    // selected row and tests that row last.
    const bool nuova = cercato != m_ultimaRicerca;
    const int start = nuova ? 0 : lstRecords->rigaSelezionata();
    for (int step = 0; step < n; ++step) {
        const int row = (start + step + (nuova ? 0 : 1)) % n;
        if (contieneMinuscolo(rows.at(row), cercato)) {
            lstRecords->selezionaRiga(row);
            break;
        }
    }
    m_ultimaRicerca = cercato;
}

void TfrmRiepDiario::lstRecordsDblClick()
{
    lstRecords->richiamaSelezionata(*m_editor);
    close();
}

void TfrmRiepDiario::btnStampaClick()
{
    ui::stampaElenco(this, *repRiepilogo, m_editor->nomeDiario(), lstRecords->righe());
}

void TfrmRiepDiario::btnGraficoClick()
{
    apriAndamento(this, m_editor);
}

void TfrmRiepDiario::btnChiudiClick()
{
    close();
}

void TfrmRiepDiario::FormClose()
{
    lstRecords->svuota();
}

void TfrmRiepDiario::done(int result)
{
    FormClose();
    ui::Dialogo::done(result);
}

void apriRiepDiario(QWidget* owner, EditorScheda* editor)
{
    auto* w = new TfrmRiepDiario(owner, editor);
    ui::eseguiModale(w);
    delete w;
}
