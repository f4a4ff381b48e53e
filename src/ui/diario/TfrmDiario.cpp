/*
 * Edits one diary sheet at a time: a block for the person, the day's weight, date, target and
 * difference, five meal rows of nutrients and kcal, and a footer for activity, waist and notes.
 * The constructor builds the panel and fills m_campi, which maps field numbers to edits, and
 * m_indiceCampo, which maps them back; impostaOrdineTab then fixes the order used by Tab and
 * Return. eventFilter sends each key to tastoCampo by field kind and runs uscitaCampo when a field
 * loses focus. Navigation and saving run through operazioneArchivio: records are read and written
 * by a 0-based index, while m_posizione holds the 1-based number shown, or none for a new sheet.
 * Showing the window loads the person's profile and prepares a new sheet; closing writes the
 * profile back and brings back the start window.
 */
#include "ui/diario/TfrmDiario.h"

#include "ui/avvio/TfrmAvvio.h"

#include "data/Archivio.h"
#include "data/CopieSicurezza.h"
#include "data/Impostazioni.h"
#include "data/Profilo.h"
#include "data/Valori.h"
#include "platform/gui/ErrorHandler.h"
#include "platform/gui/MessageBoxes.h"
#include "ui/calendario/TfrmCalendario.h"
#include "ui/common/Aperture.h"
#include "ui/common/Finestre.h"
#include "ui/common/Modale.h"
#include "ui/common/Widgets.h"
#include "ui/imc/TfrmImc.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using pesalibro::Messaggio;
using pesalibro::TipoMessaggio;

namespace {

const QString kArchivioVuoto = QStringLiteral("L'archivio non contiene nessuna scheda.");
const QString kAccessoNegato
    = QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\rAccertarsi di possedere i "
                     "privilegi di scrittura nella cartella di installazione del programma.");
const QString kMancaNome = QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il cognome e nome.");
const QString kMancaData
    = QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la data di rilevamento del peso.");
const QString kModificheSalvate
    = QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
const QString kSchedaInserita = QStringLiteral("La scheda corrente è stata inserita in archivio.");

// Also the start colour of the container's gradient, which fades to white.
const QColor kSfondoFinestra { 0x42, 0x7A, 0xA8 };
const QColor kAreaCampi { 0xC8, 0xD6, 0xE3 };

// The six fields that hold the person's data rather than the day's.
constexpr std::array<int, 6> kCampiPersona { Paziente, Sesso, DataNasc, Statura, Recapito, Obiettivo };

// The five meals, top to bottom.
struct Pasto
{
    const char* nome; // foods label and picture: "Colazione"
    const char* immagine; // picture resource
    int etichetta; // number of the first of its five field labels
    int y; // field row within the meal panel
};
// Rows are 44 units apart, and label numbers go up by five per meal: the meal's own label, then
// its four nutrient labels. For example, Pranzo gives lblCampo083 for "Pranzo:" and lblCampo084 to
// lblCampo087 for its nutrients.
constexpr std::array<Pasto, 5> kPasti { {
    { "Colazione", "colazione", 73, 32 },
    { "Spuntino", "spuntino", 78, 76 },
    { "Pranzo", "pranzo", 83, 120 },
    { "Merenda", "merenda", 88, 164 },
    { "Cena", "cena", 93, 208 },
} };

// Assumes the five kcal fields have consecutive numbers, with ColKcal_G1 as breakfast and
// CenKcal_G1 as supper, as creaPasti fills them with ColKcal_G1 + row for rows 0 to 4.
bool campoKcal(int campo)
{
    return campo >= ColKcal_G1 && campo <= CenKcal_G1;
}

// These keys pass through the numeric fields even though they type no admitted character.
bool tastoDiModifica(int key)
{
    return key == Qt::Key_Backspace || key == Qt::Key_Delete || key == Qt::Key_Left || key == Qt::Key_Right;
}

// A modifier is held back by eventFilter until it is released, so that it may still become part of
// Shift+Tab.
bool tastoModificatore(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
        || key == Qt::Key_AltGr;
}

// Only the ASCII digits 0 to 9 count.
bool cifra(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool letteraAscii(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// Whether a field of this kind lets the typed character through.
bool carattereAmmesso(TipoCampo tipo, const QString& text)
{
    // Text of any length but one is refused. This includes the empty text of keys such as Home or
    // F1, so tastoCampo swallows those keys in numeric fields.
    if (text.size() != 1)
        return false;
    const QChar c = text[0];
    switch (tipo) {
    case TipoCampo::Peso:
        // The decimal separator is the comma, as in "72,50"; a dot is refused.
        return cifra(c) || c == QLatin1Char(',');
    case TipoCampo::NumeroIntero:
        return cifra(c);
    case TipoCampo::Sesso:
        // Lower case is let through here; txtSessoChange rewrites the Sesso field afterwards.
        return cifra(c) || letteraAscii(c);
    default:
        // Kinds with no rule accept any single character.
        return true;
    }
}

// With no arguments, 8 point and not bold.
QFont verdana(int size = 8, bool bold = false)
{
    return ui::carattere(QStringLiteral("Verdana"), size, bold);
}

} // namespace

TfrmDiario::TfrmDiario(Finestre& finestre, QWidget* parent)
    : QWidget(parent)
    , m_finestre(finestre)
{
    setObjectName(QStringLiteral("frmDiario"));
    setWindowTitle(QStringLiteral(" Pesalibro - Gestione diario"));
    impostazioni::Applica();

    auto* corpo = ui::riempiFinestra(this, kSfondoFinestra, Qt::white, QSize(994, 692));
    resize(1016, 713);
    // Starts maximized; the resize above gives the size the window takes when it is restored.
    setWindowState(Qt::WindowMaximized);

    QWidget* pan = corpo->pannello();
    // The order matters: creaCampi and creaPasti fill m_campi, and creaStato makes m_btnFocus.
    // impostaOrdineTab reads both, so it must come after all of them.
    creaSfondo(pan);
    creaComandi(pan);
    creaCampi(pan);
    creaPasti(pan);
    creaStato(pan);
    impostaOrdineTab();

    // Needs m_panInfo, so it can only follow creaStato.
    m_stato = new ui::RigaStato(this, m_panInfo);
    m_stato->installa();
}

// ---------------------------------------------------------------------------------------------
// The screen

void TfrmDiario::creaSfondo(QWidget* pan)
{
    auto* container = new ui::Rettangolo(pan, QStringLiteral("shpContainer"), QRect(8, 8, 978, 675), Qt::white);
    container->impostaGradiente(kSfondoFinestra, Qt::white);
    new ui::Rettangolo(pan, QStringLiteral("shpSfondo01"), QRect(16, 80, 962, 554), kAreaCampi);
    // Seven white strips behind the command groups. The loop names them shpPulsanti01 to
    // shpPulsanti07 using a two-digit, zero-padded number.
    const std::array<QRect, 7> pulsanti { { { 16, 16, 132, 57 }, { 154, 16, 162, 57 }, { 322, 16, 162, 57 },
        { 490, 16, 276, 57 }, { 772, 16, 50, 57 }, { 828, 16, 50, 57 }, { 884, 16, 94, 57 } } };
    for (size_t i = 0; i < pulsanti.size(); ++i)
        new ui::Rettangolo(
            pan, QStringLiteral("shpPulsanti%1").arg(i + 1, 2, 10, QLatin1Char('0')), pulsanti[i], Qt::white);
    new ui::Rettangolo(pan, QStringLiteral("shpSfondo02"), QRect(24, 128, 946, 64), Qt::white);
    new ui::Rettangolo(pan, QStringLiteral("shpSfondo03"), QRect(24, 199, 946, 76), Qt::white);
    new ui::Rettangolo(pan, QStringLiteral("shpSfondo04"), QRect(24, 560, 946, 64), Qt::white);
    new ui::Rettangolo(
        pan, QStringLiteral("bkgNome"), QRect(24, 88, 946, 32), ui::colori::bluMedio, ui::colori::bluMedio);

    // Shows the diary name given to impostaDiario. The geometry below widens it to span the bar,
    // so the centred text sits in the middle of the bar.
    m_lblNome = ui::etichetta(pan, QStringLiteral("lblNome"), QPoint(32, 93), QStringLiteral("Nome Diario"),
        verdana(12, true), ui::colori::giallo);
    m_lblNome->setGeometry(32, 93, 930, 22);
    m_lblNome->setAlignment(Qt::AlignCenter);

    // Holds the 1-based number of the sheet on screen, or empty text for a new sheet; posizione()
    // returns this text.
    m_lblPosizione = ui::etichetta(pan, QStringLiteral("lblPosizione"), QPoint(576, 34), QString(), verdana(12, true));
    m_lblPosizione->setGeometry(576, 34, 104, 24);
    m_lblPosizione->setAlignment(Qt::AlignCenter);

    struct Etichetta
    {
        const char* nome;
        const char* testo;
        QPoint pos;
        int size;
    };
    const Etichetta etichette[] = {
        { "lblCampo018", "Cognome e nome:", { 92, 140 }, 8 },
        { "lblCampo004", "Sesso:", { 406, 140 }, 8 },
        { "lblCampo005", "Data di nascita:", { 464, 140 }, 8 },
        { "lblCampo013", "Statura in cm:", { 630, 140 }, 8 },
        { "lblCampo003", "Recapito telefonico:", { 754, 140 }, 8 },
        { "lblCampo002", "Peso rilevato:", { 116, 212 }, 12 },
        { "lblCampo007", "Data rilevamento:", { 300, 212 }, 12 },
        { "lblCampo008", "Peso obiettivo:", { 476, 212 }, 12 },
        { "lblCampo009", "Differenza:", { 660, 212 }, 12 },
        { "lblCampo001", "Attività fisica praticata:", { 36, 570 }, 8 },
        { "lblCampo098", "Girovita:", { 458, 570 }, 8 },
        { "lblCampo006", "Note:", { 600, 570 }, 8 },
    };
    // fromUtf8 keeps the accented letters of the label texts.
    for (const Etichetta& e : etichette)
        ui::etichetta(pan, QString::fromLatin1(e.nome), e.pos, QString::fromUtf8(e.testo), verdana(e.size));

    // Decorative pictures.
    new ui::Immagine(
        pan, QStringLiteral("icoPaziente"), QRect(36, 145, 45, 34), QStringLiteral(":/diario/paziente.svg"));
    new ui::Immagine(
        pan, QStringLiteral("icoBilancia"), QRect(48, 212, 56, 51), QStringLiteral(":/diario/bilancia.svg"));
    new ui::Immagine(pan, QStringLiteral("icoKg01"), QRect(262, 238, 21, 18), QStringLiteral(":/diario/kg.svg"));
    new ui::Immagine(pan, QStringLiteral("icoKg02"), QRect(622, 238, 21, 18), QStringLiteral(":/diario/kg.svg"));
    new ui::Immagine(pan, QStringLiteral("icoKg03"), QRect(806, 238, 21, 18), QStringLiteral(":/diario/kg.svg"));
    new ui::Immagine(pan, QStringLiteral("icoCm"), QRect(558, 595, 28, 11), QStringLiteral(":/diario/cm.svg"));
    new ui::Immagine(pan, QStringLiteral("Image2"), QRect(408, 564, 44, 58), QStringLiteral(":/diario/girovita.svg"));
}

ui::Immagine* TfrmDiario::comando(QWidget* parent, const QString& name, QRect geometry, const QString& picture,
    const QString& hint, void (TfrmDiario::*handler)())
{
    // The picture comes from the resource ":/diario/<picture>.svg", so "nuovo" loads
    // ":/diario/nuovo.svg".
    auto* img = new ui::Immagine(parent, name, geometry, QStringLiteral(":/diario/%1.svg").arg(picture), true);
    ui::RigaStato::impostaSuggerimento(img, hint);
    connect(img, &ui::Immagine::clicked, this, handler);
    return img;
}

void TfrmDiario::creaComandi(QWidget* pan)
{
    comando(pan, QStringLiteral("cmdNuovo"), { 24, 26, 37, 39 }, QStringLiteral("nuovo"),
        QStringLiteral("Prepara la schermata per l'inserimento di una nuova scheda."), &TfrmDiario::cmdNuovoClick);
    comando(pan, QStringLiteral("cmdSalva"), { 64, 26, 37, 39 }, QStringLiteral("salva"),
        QStringLiteral("Salva la scheda corrente."), &TfrmDiario::cmdSalvaClick);
    comando(pan, QStringLiteral("cmdTrova"), { 104, 26, 37, 39 }, QStringLiteral("trova"),
        QStringLiteral("Trova schede in archivio."), &TfrmDiario::cmdTrovaClick);
    comando(pan, QStringLiteral("cmdStampaScheda"), { 161, 28, 148, 32 }, QStringLiteral("stampa_scheda"),
        QStringLiteral("Stampa la scheda corrente."), &TfrmDiario::cmdStampaSchedaClick);
    comando(pan, QStringLiteral("cmdStampaDiario"), { 329, 28, 148, 32 }, QStringLiteral("stampa_diario"),
        QStringLiteral("Stampa il diario corrente."), &TfrmDiario::cmdStampaDiarioClick);
    comando(pan, QStringLiteral("cmdPrimo"), { 498, 26, 37, 39 }, QStringLiteral("primo"),
        QStringLiteral("Visualizza la prima scheda in archivio."), &TfrmDiario::cmdPrimoClick);
    comando(pan, QStringLiteral("cmdIndietro"), { 540, 26, 37, 39 }, QStringLiteral("indietro"),
        QStringLiteral("Visualizza la scheda precedente in archivio."), &TfrmDiario::cmdIndietroClick);
    comando(pan, QStringLiteral("cmdAvanti"), { 680, 26, 37, 39 }, QStringLiteral("avanti"),
        QStringLiteral("Visualizza la scheda successiva in archivio."), &TfrmDiario::cmdAvantiClick);
    comando(pan, QStringLiteral("cmdUltimo"), { 722, 26, 37, 39 }, QStringLiteral("ultimo"),
        QStringLiteral("Visualizza l'ultima scheda in archivio."), &TfrmDiario::cmdUltimoClick);
    comando(pan, QStringLiteral("cmdExcel"), { 780, 26, 37, 39 }, QStringLiteral("excel"),
        QStringLiteral("Esporta l'archivio in un file di Excel."), &TfrmDiario::cmdExcelClick);
    comando(pan, QStringLiteral("cmdIMC"), { 835, 26, 37, 39 }, QStringLiteral("imc"),
        QStringLiteral("Calcola l'Indice di Massa Corporea (I.M.C.)."), &TfrmDiario::cmdIMCClick);
    comando(pan, QStringLiteral("cmdGuida"), { 892, 26, 37, 39 }, QStringLiteral("guida"),
        QStringLiteral("Visualizza la guida."), &TfrmDiario::cmdGuidaClick);
    comando(pan, QStringLiteral("cmdEsci"), { 934, 26, 37, 39 }, QStringLiteral("esci"),
        QStringLiteral("Esci da questa schermata."), &TfrmDiario::cmdEsciClick);
    // The calendar button beside the birth date; it opens the calendar in DataNascita mode.
    comando(pan, QStringLiteral("impDataNasc"), { 598, 158, 22, 22 }, QStringLiteral("calendario"),
        QStringLiteral("Importa una data dal calendario."), &TfrmDiario::impDataNascClick);

    m_btnCalcolaDiff = new QPushButton(QStringLiteral("<< Calcola"), pan);
    m_btnCalcolaDiff->setObjectName(QStringLiteral("btnCalcolaDiff"));
    m_btnCalcolaDiff->setGeometry(840, 228, 110, 32);
    m_btnCalcolaDiff->setFont(verdana(10, true));
    m_btnCalcolaDiff->setCursor(Qt::PointingHandCursor);
    // A calculation button never takes the focus itself: it hands it to btnFocus.
    m_btnCalcolaDiff->setFocusPolicy(Qt::NoFocus);
    ui::RigaStato::impostaSuggerimento(
        m_btnCalcolaDiff, QStringLiteral("Calcola la differenza fra il peso obiettivo e il peso rilevato."));
    // The handler first moves the focus to btnFocus, so the exit rule of the field being left runs
    // before the difference is calculated.
    connect(m_btnCalcolaDiff, &QPushButton::clicked, this, &TfrmDiario::btnCalcolaDiffClick);
}

// The name, the typing limit and the kind all come from the entry for this field number in kCampi.
// The field is registered in both m_campi and m_indiceCampo; eventFilter uses the reverse map to
// tell fields apart from other watched widgets.
QLineEdit* TfrmDiario::creaCampo(QWidget* parent, int campo, QRect geometry, bool centrato, int pointSize)
{
    auto* f = new QLineEdit(parent);
    f->setObjectName(nomeEditCampo(campo));
    f->setGeometry(geometry);
    f->setFont(verdana(pointSize, true));
    if (centrato)
        f->setAlignment(Qt::AlignCenter);
    ui::limitaDigitazione(f, kCampi[size_t(campo)].capacita);
    const TipoCampo tipo = kCampi[size_t(campo)].tipo;
    const bool calcolato = tipo == TipoCampo::PesoCalcolato || tipo == TipoCampo::TotaleCalcolato;
    // Calculated fields and date fields are read-only. Key presses on a date field still reach
    // eventFilter, where they clear the date, move on, or open the calendar.
    f->setReadOnly(calcolato || tipo == TipoCampo::Data);
    ui::stileCampo(f, !calcolato);
    if (calcolato)
        f->setStyleSheet(f->styleSheet() + QStringLiteral(" QLineEdit { color: #A52A2A; }"));
    f->installEventFilter(this);
    // Installed last, so it runs first: the window's own rules see the text as the field will.
    if (tipo == TipoCampo::Peso || tipo == TipoCampo::NumeroIntero || tipo == TipoCampo::Sesso)
        ui::filtraInserimenti(f, [tipo](QChar c) { return carattereAmmesso(tipo, QString(c)); });
    m_campi[size_t(campo)] = f;
    m_indiceCampo.insert(f, campo);
    return f;
}

void TfrmDiario::creaCampi(QWidget* pan)
{
    creaCampo(pan, Paziente, { 92, 158, 304, 22 }, false);
    creaCampo(pan, Sesso, { 406, 158, 48, 22 }, true);
    creaCampo(pan, DataNasc, { 464, 158, 130, 22 }, true);
    creaCampo(pan, Statura, { 630, 158, 115, 22 }, true);
    creaCampo(pan, Recapito, { 754, 158, 204, 22 }, false);
    // Weight and target start as "0,00", the same text uscitaCampo falls back to for an empty
    // weight.
    creaCampo(pan, Peso, { 116, 232, 140, 26 }, true, 14)->setText(QStringLiteral("0,00"));
    creaCampo(pan, Data, { 300, 232, 160, 26 }, true, 14);
    creaCampo(pan, Obiettivo, { 476, 232, 140, 26 }, true, 14)->setText(QStringLiteral("0,00"));
    creaCampo(pan, Differenza, { 660, 232, 140, 26 }, true, 14);
    creaCampo(pan, Attivita, { 36, 588, 358, 22 }, false);
    creaCampo(pan, Girovita, { 458, 588, 93, 22 }, true)->setText(QStringLiteral("0"));
    creaCampo(pan, Note, { 600, 588, 358, 22 }, false);

    // Sesso is the only field with a text-change handler.
    connect(m_campi[Sesso], &QLineEdit::textChanged, this, &TfrmDiario::txtSessoChange);
}

// Each meal row has a free-text field at x 96 and four nutrient fields in the columns. The row
// index is added to the base numbers, so Pranzo, row 2, uses Colazione_G1 + 2, ColProteine_G1 + 2,
// and so on.
void TfrmDiario::creaPasti(QWidget* pan)
{
    auto* pasti = new QWidget(pan);
    pasti->setObjectName(QStringLiteral("panPasti"));
    pasti->setGeometry(24, 282, 946, 272);
    new ui::Rettangolo(pasti, QStringLiteral("bkgGiorno01"), QRect(8, 8, 930, 256), Qt::white);

    const QString nutrienti[] = { QStringLiteral("Proteine:"), QStringLiteral("Grassi:"),
        QStringLiteral("Carboidrati:"), QStringLiteral("kcal:") };
    const int colonne[] = { 520, 624, 728, 832 };
    for (size_t r = 0; r < kPasti.size(); ++r) {
        const Pasto& pasto = kPasti[r];
        const int row = int(r);
        const QString nome = QString::fromLatin1(pasto.nome);
        new ui::Immagine(pasti, QStringLiteral("ico%1_G1").arg(nome), QRect(16, pasto.y - 16, 72, 38),
            QStringLiteral(":/diario/%1.svg").arg(QLatin1String(pasto.immagine)));
        ui::etichetta(pasti, QStringLiteral("lblCampo%1").arg(pasto.etichetta, 3, 10, QLatin1Char('0')),
            QPoint(96, pasto.y - 16), nome + QLatin1Char(':'), verdana());
        creaCampo(pasti, Colazione_G1 + row, { 96, pasto.y, 414, 22 }, false);
        const int campi[] = { ColProteine_G1 + row, ColGrassi_G1 + row, ColCarbo_G1 + row, ColKcal_G1 + row };
        for (int k = 0; k < 4; ++k) {
            ui::etichetta(pasti, QStringLiteral("lblCampo%1").arg(pasto.etichetta + 1 + k, 3, 10, QLatin1Char('0')),
                QPoint(colonne[k], pasto.y - 16), nutrienti[k], verdana());
            creaCampo(pasti, campi[k], { colonne[k], pasto.y, 94, 22 }, true);
        }
        // Each meal's kcal starts at "0", the same value PreparaNuovaScheda writes back later.
        m_campi[size_t(ColKcal_G1 + row)]->setText(QStringLiteral("0"));
    }

    new ui::Rettangolo(pasti, QStringLiteral("linSepara_G1"), QRect(20, 246, 580, 4), QColor(0x9B, 0xBA, 0xD9),
        QColor(0xE4, 0xEC, 0xF4));

    m_btnCalcolaTotKcal = new QPushButton(QStringLiteral("Calcola totale kcal"), pasti);
    m_btnCalcolaTotKcal->setObjectName(QStringLiteral("btnCalcolaTotKcal_G1"));
    m_btnCalcolaTotKcal->setGeometry(624, 236, 198, 22);
    m_btnCalcolaTotKcal->setFont(verdana(8, true));
    m_btnCalcolaTotKcal->setCursor(Qt::PointingHandCursor);
    m_btnCalcolaTotKcal->setFocusPolicy(Qt::NoFocus);
    ui::RigaStato::impostaSuggerimento(m_btnCalcolaTotKcal, QStringLiteral("Calcola il totale delle chilocalorie."));
    connect(m_btnCalcolaTotKcal, &QPushButton::clicked, this, &TfrmDiario::btnCalcolaTotKcal_G1Click);

    // The total sits under the kcal column, beneath the five rows.
    creaCampo(pasti, TotKcal_G1, { 832, 236, 94, 22 }, true);
}

void TfrmDiario::creaStato(QWidget* pan)
{
    // The focus holder is never seen: it stays visible for the focus rules of the toolkit, but
    // lies beneath every shape of the panel.
    m_btnFocus = new QPushButton(pan);
    m_btnFocus->setObjectName(QStringLiteral("btnFocus"));
    m_btnFocus->setGeometry(768, 648, 25, 20);
    // With autoDefault, pressing Return while the focus holder has focus clicks it, which runs
    // btnFocusClick.
    m_btnFocus->setAutoDefault(true);
    // Filtered so that Tab from the focus holder is handled by tabula and wraps to the first or
    // last field.
    m_btnFocus->installEventFilter(this);
    m_btnFocus->lower();
    connect(m_btnFocus, &QPushButton::clicked, this, &TfrmDiario::btnFocusClick);

    new ui::Rettangolo(
        pan, QStringLiteral("shpInfo"), QRect(16, 642, 962, 32), ui::colori::bluMedio, ui::colori::bluMedio);
    m_panInfo = new QLabel(QStringLiteral("Pronto per archiviare una nuova scheda..."), pan);
    m_panInfo->setObjectName(QStringLiteral("panInfo"));
    m_panInfo->setFont(ui::carattere(QStringLiteral("Tahoma"), 12));
    QPalette pal = m_panInfo->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    m_panInfo->setPalette(pal);
    m_panInfo->move(22, 650);
    m_panInfo->adjustSize();

    // Two hidden labels that carry the archive and profile paths set by impostaDiario.
    m_lblFile = new QLabel(pan);
    m_lblFile->setObjectName(QStringLiteral("lblFile"));
    m_lblFile->hide();
    m_lblFileIni = new QLabel(pan);
    m_lblFileIni->setObjectName(QStringLiteral("lblFileIni"));
    m_lblFileIni->hide();
}

// The order is: nine fields for the person and the day, then five meal rows of five fields each,
// then the kcal total, then the three footer fields. That makes 9 + 25 + 1 + 3 = 38 entries, and
// the assert checks the total against kNumeroCampi.
void TfrmDiario::impostaOrdineTab()
{
    int k = 0;
    for (int c : { Paziente, Sesso, DataNasc, Statura, Recapito, Peso, Data, Obiettivo, Differenza })
        m_ordineTab[size_t(k++)] = c;
    for (int row = 0; row < 5; ++row)
        for (int c : { Colazione_G1, ColProteine_G1, ColGrassi_G1, ColCarbo_G1, ColKcal_G1 })
            m_ordineTab[size_t(k++)] = c + row;
    m_ordineTab[size_t(k++)] = TotKcal_G1;
    for (int c : { Attivita, Girovita, Note })
        m_ordineTab[size_t(k++)] = c;
    Q_ASSERT(k == kNumeroCampi);

    // Chains each field to the next in the toolkit's own focus chain. After the last field, the
    // chain ends on the focus holder.
    for (size_t i = 0; i + 1 < m_ordineTab.size(); ++i)
        setTabOrder(m_campi[size_t(m_ordineTab[i])], m_campi[size_t(m_ordineTab[i + 1])]);
    setTabOrder(m_campi[size_t(m_ordineTab.back())], m_btnFocus);
}

// ---------------------------------------------------------------------------------------------
// What the other windows see

QString TfrmDiario::testoCampo(int campo) const
{
    return m_campi[size_t(campo)]->text();
}

// The flag keeps txtSessoChange from rewriting text that another window writes into the Sesso
// field.
void TfrmDiario::impostaCampo(int campo, const QString& testo)
{
    m_senzaGestori = true;
    ui::scriviCampo(m_campi[size_t(campo)], testo);
    m_senzaGestori = false;
}

QString TfrmDiario::fileArchivio() const
{
    return m_file;
}

QString TfrmDiario::nomeDiario() const
{
    return m_nome;
}

QString TfrmDiario::fileProfilo() const
{
    return m_fileIni;
}

// The 1-based number set here also becomes m_posizione, so a later save overwrites that record.
void TfrmDiario::impostaPosizione(qint64 posizione)
{
    mostraPosizione(posizione);
}

QString TfrmDiario::posizione() const
{
    return m_lblPosizione->text();
}

// Keeps the label and m_posizione in step. A value of none leaves the label empty and marks the
// sheet as new.
void TfrmDiario::mostraPosizione(std::optional<qint64> posizione)
{
    m_posizione = posizione;
    m_lblPosizione->setText(posizione ? QString::number(*posizione) : QString());
}

void TfrmDiario::impostaDiario(const QString& file, const QString& fileIni, const QString& nome)
{
    m_file = file;
    m_fileIni = fileIni;
    m_nome = nome;
    m_lblFile->setText(file);
    m_lblFileIni->setText(fileIni);
    m_lblNome->setText(nome);
}

// ---------------------------------------------------------------------------------------------
// Field rules

bool TfrmDiario::eventFilter(QObject* watched, QEvent* event)
{
    // Widgets that are not fields get -1, as does the focus holder.
    const int campo = m_indiceCampo.value(watched, -1);
    if (event->type() == QEvent::KeyPress && (campo >= 0 || watched == m_btnFocus)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab belongs to the window: it moves on, and no rule of the field runs.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            m_modificatore = 0;
            // Shift+Tab may arrive either as Backtab or as Tab with Shift held; both count as
            // going backwards.
            tabula(watched, key->key() == Qt::Key_Backtab || key->modifiers().testFlag(Qt::ShiftModifier));
            return true;
        }
        // Other keys on the focus holder go on to the button, so Return still clicks it.
        if (campo < 0)
            return false;
        // A modifier pressed alone may still become Shift+Tab: it counts as a key of its own only
        // once it is released with nothing pressed in between.
        if (tastoModificatore(key->key())) {
            m_modificatore = key->key();
            m_campoModificatore = campo;
            return true;
        }
        m_modificatore = 0;
        return tastoCampo(campo, key);
    } else if (event->type() == QEvent::KeyRelease && campo >= 0) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The release counts only if it is the same modifier in the same field and is not an
        // auto-repeat. It then acts as a key press of its own: for example, releasing Shift alone
        // on the date field opens the calendar.
        if (key->key() == m_modificatore && campo == m_campoModificatore && !key->isAutoRepeat()) {
            m_modificatore = 0;
            tastoCampo(campo, key);
            return true;
        }
    } else if (campo >= 0
        && (event->type() == QEvent::Drop
            || (event->type() == QEvent::InputMethod
                && !static_cast<QInputMethodEvent*>(event)->commitString().isEmpty()))) {
        // Text arriving without a key makes the shown difference or total stale, as typing does.
        if (kCampi[size_t(campo)].tipo == TipoCampo::Peso)
            m_campi[Differenza]->clear();
        if (campoKcal(campo))
            m_campi[TotKcal_G1]->clear();
    } else if (event->type() == QEvent::FocusOut && campo >= 0) {
        // Another window coming to the front is not a move to another field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus lost to another window or to a popup runs no exit rule; any other reason does.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            uscitaCampo(campo);
    }
    return QWidget::eventFilter(watched, event);
}

// Returns true when the key is swallowed and false when the field may handle it.
bool TfrmDiario::tastoCampo(int campo, QKeyEvent* key)
{
    const TipoCampo tipo = kCampi[size_t(campo)].tipo;
    const bool invio = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;

    // In a date field, Backspace and Delete empty it, Return moves to the target weight, and any
    // other key opens the calendar in DataRilevamento mode. No key ever reaches the read-only
    // edit.
    if (tipo == TipoCampo::Data) {
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
            m_campi[Data]->clear();
        else if (invio)
            vaiA(Obiettivo);
        else
            apriCalendario(TfrmCalendario::Modo::DataRilevamento);
        return true;
    }
    // Typing in a weight or a kcal field makes the shown difference or total stale.
    if (tipo == TipoCampo::Peso)
        m_campi[Differenza]->clear();
    if (campoKcal(campo))
        m_campi[TotKcal_G1]->clear();
    // Return moves on in the order given by campoSuccessivo, rather than letting the edit handle
    // it.
    if (invio) {
        vaiA(campoSuccessivo(campo));
        return true;
    }
    // Free-text kinds are not filtered here.
    if (tipo != TipoCampo::Peso && tipo != TipoCampo::NumeroIntero && tipo != TipoCampo::Sesso)
        return false;
    // Editing keys and arrows pass through. Other keys with no character of their own, such as
    // Home or Up, are refused by carattereAmmesso below.
    if (tastoDiModifica(key->key()))
        return false;
    return !carattereAmmesso(tipo, key->text());
}

// Runs when focus leaves a field. Weights are normalized, with "0,00" as the fallback, and whole
// numbers go through ZeroSeVuoto; other kinds are left as they are.
void TfrmDiario::uscitaCampo(int campo)
{
    QLineEdit* f = m_campi[size_t(campo)];
    QString testo;
    switch (kCampi[size_t(campo)].tipo) {
    case TipoCampo::Peso:
        testo = NormalizzaPeso(f->text(), QStringLiteral("0,00"));
        break;
    case TipoCampo::NumeroIntero:
        testo = ZeroSeVuoto(f->text());
        break;
    default:
        return;
    }
    // The field is rewritten only when its text actually changes.
    if (testo != f->text())
        ui::scriviCampo(f, testo);
}

int TfrmDiario::campoSuccessivo(int campo) const
{
    // Return skips the read-only total, and from the notes goes back round to the name.
    if (campo == CenKcal_G1)
        return Attivita;
    // The next field wraps at the end: from Note, the last of 38 entries, (37 + 1) % 38 = 0 gives
    // Paziente.
    const auto it = std::find(m_ordineTab.begin(), m_ordineTab.end(), campo);
    const size_t i = size_t(it - m_ordineTab.begin());
    return m_ordineTab[(i + 1) % m_ordineTab.size()];
}

void TfrmDiario::tabula(QObject* from, bool indietro)
{
    const int n = int(m_ordineTab.size());
    const int campo = m_indiceCampo.value(from, -1);
    int i;
    if (campo < 0) // the focus holder, after the last field
        i = indietro ? n - 1 : 0;
    else {
        i = int(std::find(m_ordineTab.begin(), m_ordineTab.end(), campo) - m_ordineTab.begin());
        // Going backwards adds n - 1 modulo n, so from Paziente at 0 it reaches the last entry,
        // Note.
        i = (i + (indietro ? n - 1 : 1)) % n;
    }
    m_campi[size_t(m_ordineTab[size_t(i)])]->setFocus(indietro ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

void TfrmDiario::vaiA(int campo)
{
    m_campi[size_t(campo)]->setFocus(Qt::TabFocusReason);
}

void TfrmDiario::spostaFuocoSuBtnFocus()
{
    // Taken before the move, because afterwards focusWidget would be the holder itself.
    QWidget* prima = focusWidget();
    const bool attiva = isActiveWindow();
    m_btnFocus->setFocus(Qt::OtherFocusReason);
    // An inactive window gets no focus events: the field being left runs its rule all the same.
    if (!attiva && prima != m_btnFocus) {
        const int campo = m_indiceCampo.value(prima, -1);
        if (campo >= 0)
            uscitaCampo(campo);
    }
}

// Rewrites the text through MaiuscoloSesso. The comparison leaves text that already matches alone,
// and text written while m_senzaGestori is set is never touched.
void TfrmDiario::txtSessoChange()
{
    if (m_senzaGestori)
        return;
    QLineEdit* f = m_campi[Sesso];
    const QString maiuscolo = MaiuscoloSesso(f->text());
    if (maiuscolo != f->text())
        ui::scriviCampo(f, maiuscolo);
}

// Reached by Return on the focus holder; it trims the name.
void TfrmDiario::btnFocusClick()
{
    QLineEdit* f = m_campi[Paziente];
    const QString rifilato = Rifila(f->text());
    if (rifilato != f->text())
        ui::scriviCampo(f, rifilato);
}

// The weight and target fields are also overwritten with what CalcolaDiff returns, not only the
// difference field.
void TfrmDiario::calcolaDiff()
{
    const RisultatoDiff r = CalcolaDiff(m_campi[Peso]->text(), m_campi[Obiettivo]->text());
    ui::scriviCampo(m_campi[Peso], r.peso);
    ui::scriviCampo(m_campi[Obiettivo], r.obiettivo);
    ui::scriviCampo(m_campi[Differenza], r.differenza);
}

// Each of the five kcal fields is rewritten with its value from the result, and then the total is
// written.
void TfrmDiario::calcolaTotKcal()
{
    std::array<QString, 5> kcal;
    for (int i = 0; i < 5; ++i)
        kcal[size_t(i)] = m_campi[size_t(ColKcal_G1 + i)]->text();
    const RisultatoKcal r = CalcolaTotKcal(kcal);
    for (int i = 0; i < 5; ++i)
        ui::scriviCampo(m_campi[size_t(ColKcal_G1 + i)], r.kcal[size_t(i)]);
    ui::scriviCampo(m_campi[TotKcal_G1], r.totale);
}

void TfrmDiario::btnCalcolaDiffClick()
{
    // Moving the focus first makes the exit rule of the field being left run before the
    // calculation reads its text.
    spostaFuocoSuBtnFocus();
    calcolaDiff();
}

void TfrmDiario::btnCalcolaTotKcal_G1Click()
{
    spostaFuocoSuBtnFocus();
    calcolaTotKcal();
}

// ---------------------------------------------------------------------------------------------
// Operations on the open diary

void TfrmDiario::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window brought back from the task bar is not a new showing.
    if (!event->spontaneous())
        FormShow();
}

// Loads the profile from the trimmed profile path. The order of valori matches kCampiPersona:
// name, sex, birth date, height, phone and target weight.
void TfrmDiario::FormShow()
{
    const Profilo p = LeggiProfilo(Rifila(m_fileIni));
    const QString valori[] = { p.nome, p.sesso, p.dataNasc, p.statura, p.recapito, p.pesoObiettivo };
    for (size_t i = 0; i < kCampiPersona.size(); ++i)
        ui::scriviCampo(m_campi[size_t(kCampiPersona[i])], valori[i]);
    PreparaNuovaScheda();
}

void TfrmDiario::PreparaNuovaScheda()
{
    // The six person fields stay as they are. Peso gets "0,00", Data gets today's date, the kcal
    // fields and Girovita get "0", and everything else, Differenza and TotKcal_G1 included, is
    // emptied.
    for (int c = 0; c < kNumeroCampi; ++c) {
        if (std::find(kCampiPersona.begin(), kCampiPersona.end(), c) != kCampiPersona.end())
            continue;
        QString testo;
        if (c == Peso)
            testo = QStringLiteral("0,00");
        else if (c == Data)
            testo = impostazioni::testoData(impostazioni::oggi());
        else if (campoKcal(c) || c == Girovita)
            testo = QStringLiteral("0");
        ui::scriviCampo(m_campi[size_t(c)], testo);
    }
    // No position means the next save appends a new record.
    mostraPosizione(std::nullopt);
    vaiA(Peso);
}

void TfrmDiario::MostraScheda(const TScheda& scheda)
{
    // Each field number indexes the record, and each value is trimmed before it is shown.
    for (int c = 0; c < kNumeroCampi; ++c)
        ui::scriviCampo(m_campi[size_t(c)], Rifila(scheda[c]));
}

bool TfrmDiario::operazioneArchivio(const std::function<void()>& azione)
{
    // The whole operation runs under one guard; the archive file closes however it ends. While
    // another program holds the diary the action waits a moment for it, with the busy pointer.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Returns true when the action finishes. A std::exception restores the cursor, shows the
    // access message and returns false.
    try {
        azione();
        QGuiApplication::restoreOverrideCursor();
        return true;
    } catch (const std::exception&) {
        QGuiApplication::restoreOverrideCursor();
        Messaggio(this, TipoMessaggio::Errore, kAccessoNegato);
        return false;
    }
}

std::unique_ptr<FileSchede> TfrmDiario::apriArchivio() const
{
    return ApriSchede(Rifila(m_file));
}

void TfrmDiario::cmdNuovoClick()
{
    PreparaNuovaScheda();
}

namespace {

// The record a navigation command shows, from the position on screen (none on a new sheet) and
// the number of sheets n > 0; none when the command does nothing there.
std::optional<qint64> recordDa(TfrmDiario::Spostamento verso, std::optional<qint64> posizione, qint64 n)
{
    switch (verso) {
    case TfrmDiario::Spostamento::Primo:
        // Indices here are 0-based, while positions are 1-based.
        return 0;
    case TfrmDiario::Spostamento::Ultimo:
        return n - 1;
    case TfrmDiario::Spostamento::Avanti: {
        // From a new sheet Next shows the first one; on the last sheet it does nothing at all.
        const qint64 p = posizione.value_or(0);
        return p < n ? std::optional<qint64>(p) : std::nullopt;
    }
    case TfrmDiario::Spostamento::Indietro:
        // From a new sheet, Previous shows the first one.
        return posizione ? *posizione - 2 : 0;
    }
    // Reached only by a value outside the four listed.
    return std::nullopt;
}

} // namespace

void TfrmDiario::sposta(Spostamento verso)
{
    bool vuoto = false;
    const bool ok = operazioneArchivio([&] {
        auto f = apriArchivio();
        // On the first sheet Previous does nothing, even before looking at the file.
        if (verso == Spostamento::Indietro && m_posizione == 1) {
            ChiudiSchede(*f);
            return;
        }
        const qint64 n = NumeroSchede(*f);
        // An empty archive shows nothing. Next also marks the sheet as new. The message comes
        // after the guard, once the cursor is restored.
        if (n == 0) {
            if (verso == Spostamento::Avanti)
                mostraPosizione(std::nullopt);
            ChiudiSchede(*f);
            vuoto = true;
            return;
        }
        // When recordDa gives none, the screen and the position stay as they were.
        if (const std::optional<qint64> k = recordDa(verso, m_posizione, n)) {
            MostraScheda(DecodificaScheda(LeggiScheda(*f, *k)));
            // Adding 1 turns the index back into the 1-based number shown.
            mostraPosizione(*k + 1);
        }
        ChiudiSchede(*f);
    });
    if (ok && vuoto)
        Messaggio(this, TipoMessaggio::Informazione, kArchivioVuoto);
}

void TfrmDiario::cmdPrimoClick()
{
    sposta(Spostamento::Primo);
}

void TfrmDiario::cmdUltimoClick()
{
    sposta(Spostamento::Ultimo);
}

void TfrmDiario::cmdAvantiClick()
{
    sposta(Spostamento::Avanti);
}

void TfrmDiario::cmdIndietroClick()
{
    sposta(Spostamento::Indietro);
}

void TfrmDiario::cmdSalvaClick()
{
    // The exit rules and both calculations run before the checks, so the record saved holds
    // normalized weights and current totals.
    spostaFuocoSuBtnFocus();
    calcolaDiff();
    calcolaTotKcal();
    if (Vuoto(m_campi[Paziente]->text())) {
        Messaggio(this, TipoMessaggio::Avviso, kMancaNome);
        vaiA(Paziente);
        return;
    }
    if (Vuoto(m_campi[Data]->text())) {
        Messaggio(this, TipoMessaggio::Avviso, kMancaData);
        vaiA(Data);
        return;
    }
    // The daily copy is taken before anything is written to the archive.
    const bool copiaFatta = copiaDelGiorno();
    QString conferma;
    const bool ok = operazioneArchivio([&] {
        auto f = apriArchivio();
        const QByteArray record = CodificaScheda(schedaSulloSchermo());
        qint64 nuova;
        if (m_posizione) {
            nuova = *m_posizione;
            // An existing sheet is overwritten at index position - 1.
            ScriviScheda(*f, nuova - 1, record);
            conferma = kModificheSalvate;
        } else {
            // A new sheet is appended. Its return value is shown as the position, as the 1-based
            // number is in the branch above.
            nuova = AccodaScheda(*f, record);
            conferma = kSchedaInserita;
        }
        // The position is shown only once the record has reached the disk.
        ChiudiSchede(*f);
        mostraPosizione(nuova);
    });
    // m_copiaNonRiuscita limits the copy warning to once per run. The warning comes before the
    // save confirmation.
    if (ok && !copiaFatta && !m_copiaNonRiuscita) {
        m_copiaNonRiuscita = true;
        Messaggio(this, TipoMessaggio::Avviso,
            QStringLiteral("Attenzione: non è stato possibile salvare la copia di sicurezza del diario %1.")
                .arg(Rifila(m_nome)));
    }
    if (ok)
        Messaggio(this, TipoMessaggio::Informazione, conferma);
}

bool TfrmDiario::copiaDelGiorno() const
{
    // The diary as it was before the day's first write. A copy that fails never stops the save: it
    // is told once the save has landed, and only once in a run.
    return copie::CopiaDelGiorno(m_finestre.cartella, Rifila(m_file), impostazioni::oggi())
        != copie::EsitoCopia::NonRiuscita;
}

void TfrmDiario::closeEvent(QCloseEvent* event)
{
    // A window that is already hidden does not write the profile again.
    if (isVisible())
        FormClose();
    event->accept();
}

void TfrmDiario::FormClose()
{
    // The current person fields are trimmed in the same order FormShow reads them.
    const Profilo p { Rifila(m_campi[Paziente]->text()), Rifila(m_campi[Sesso]->text()),
        Rifila(m_campi[DataNasc]->text()), Rifila(m_campi[Statura]->text()), Rifila(m_campi[Recapito]->text()),
        Rifila(m_campi[Obiettivo]->text()) };
    // A profile that cannot be written is reported, but never keeps the user in the editor: the
    // sheets are already safe in the archive.
    pesalibro::eseguiProtetto(this, [&] { ScriviProfilo(Rifila(m_fileIni), p); });
    // The start window is brought back only if one is set.
    if (m_finestre.frmAvvio)
        m_finestre.frmAvvio->show();
    hide();
}

void TfrmDiario::cmdEsciClick()
{
    close();
}

// ---------------------------------------------------------------------------------------------
// Other windows

void TfrmDiario::apriCalendario(TfrmCalendario::Modo modo)
{
    // The calendar is a local object and is destroyed when this method returns.
    TfrmCalendario calendario(this, this, modo);
    ui::eseguiModale(&calendario);
}

void TfrmDiario::impDataNascClick()
{
    apriCalendario(TfrmCalendario::Modo::DataNascita);
}

void TfrmDiario::cmdIMCClick()
{
    TfrmImc imc(this);
    // The IMC window receives the trimmed weight and height.
    imc.impostaValori(Rifila(m_campi[Peso]->text()), Rifila(m_campi[Statura]->text()));
    ui::eseguiModale(&imc);
}

void TfrmDiario::apriFinestra(const std::function<void(QWidget*, EditorScheda*)>& apertura)
{
    // An opener that was never set does nothing. The window passes itself both as the parent and
    // as the sheet editor.
    if (apertura)
        apertura(this, this);
}

void TfrmDiario::cmdTrovaClick()
{
    apriFinestra(m_finestre.aperture.riepDiario);
}

void TfrmDiario::cmdStampaSchedaClick()
{
    apriFinestra(m_finestre.aperture.stampaScheda);
}

void TfrmDiario::cmdStampaDiarioClick()
{
    apriFinestra(m_finestre.aperture.stampaDiario);
}

void TfrmDiario::cmdExcelClick()
{
    apriFinestra(m_finestre.aperture.expDiario);
}

void TfrmDiario::cmdGuidaClick()
{
    // Opens the guide at the diary management topic, when a guide opener is set.
    if (m_finestre.aperture.guida)
        m_finestre.aperture.guida(this, ui::Guida::GestioneDiari);
}
