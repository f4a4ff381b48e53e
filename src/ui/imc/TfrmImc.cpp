/*
 * Shows a body-mass-index calculator: a weight field, a height field, one button per scale, and a
 * read-only index with a verdict under the chosen scale. Both input fields take only digits, up to
 * eight characters. The event filter decides typed keys, and filtraInserimenti screens composed or
 * dropped text with the same cifra test. The index and both verdicts are cleared as soon as the
 * fields change by a key, a drop or the input method. A button click runs calcola, which either
 * reports a warning and focuses the field it names or writes the index and one verdict.
 */
#include "ui/imc/TfrmImc.h"

#include "data/Impostazioni.h"
#include "platform/gui/ErrorHandler.h"
#include "platform/gui/MessageBoxes.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The only characters the weight and height fields take, typed, composed or dropped.
bool cifra(QChar c)
{
    // ASCII 0–9 only: digits of other scripts and signs such as '.' or ',' are refused.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

const QColor kRossoScuro { 0x8B, 0x00, 0x00 };
// Caps the characters of each input field through limitaDigitazione.
constexpr int kLimiteValori = 8;

QFont verdana(int size = 8, bool bold = false)
{
    return ui::carattere(QStringLiteral("Verdana"), size, bold);
}

QLineEdit* campo(QWidget* parent, const QString& name, QRect geometry)
{
    auto* f = new QLineEdit(parent);
    f->setObjectName(name);
    f->setGeometry(geometry);
    f->setFont(verdana(14, true));
    f->setAlignment(Qt::AlignCenter);
    return f;
}

// The window's buttons never take Return as a default press: Return belongs to the fields' rules.
QPushButton* pulsanteSenzaInvio(QWidget* parent, const QString& name, QRect geometry, const QString& text)
{
    QPushButton* b = ui::pulsante(parent, name, geometry, text);
    b->setAutoDefault(false);
    return b;
}

QLabel* verdetto(QWidget* parent, const QString& name, QRect geometry)
{
    QLabel* l = ui::etichetta(parent, name, geometry.topLeft(), QString(), verdana(12), kRossoScuro);
    l->setGeometry(geometry);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// The largest size, up to the one asked for, at which every label fits its room; the labels share it.
void adattaCarattere(const QList<QPair<QLabel*, int>>& etichette)
{
    // Starts from the first label's font, so the list must not be empty; the other labels' own
    // fonts are ignored and overwritten.
    QFont f = etichette.first().first->font();
    auto entra = [&] {
        const QFontMetrics fm(f);
        for (const auto& [label, room] : etichette)
            if (fm.horizontalAdvance(label->text()) > room)
                return false;
        return true;
    };
    // Steps down by half a point until every text fits its room or 6 points is reached: a 12-point
    // text that first fits at 10.5 takes three steps.
    while (f.pointSizeF() > 6 && !entra())
        f.setPointSizeF(f.pointSizeF() - 0.5);
    for (const auto& [label, room] : etichette) {
        // Every label gets the shrunk font, even one that already fitted, so the texts keep one
        // size.
        label->setFont(f);
        label->adjustSize();
    }
}

bool tastoDiModifica(int key)
{
    return key == Qt::Key_Backspace || key == Qt::Key_Delete || key == Qt::Key_Left || key == Qt::Key_Right;
}

bool tastoModificatore(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
        || key == Qt::Key_AltGr;
}

} // namespace

TfrmImc::TfrmImc(QWidget* owner)
    : ui::Dialogo(owner, QStringLiteral("frmImc"), QStringLiteral(" Calcolo Indice di Massa Corporea (I.M.C.)"),
        QSize(730, 638), QColor(0x7E, 0xA0, 0xC3), Qt::white, QSize(700, 562))
{
    impostazioni::Applica();
    corpo()->fissaPannello(QPoint(15, 15));
    QWidget* pan = pannello();

    QLabel* istruzioni = ui::etichetta(pan, QStringLiteral("lblIstruzioni"), QPoint(8, 12),
        QStringLiteral("Indicare il peso in kg e la statura in cm, quindi premere il pulsante per "
                       "calcolare l'I.M.C. in base al sesso."),
        ui::carattere(QStringLiteral("Arial"), 12), ui::colori::cremisi);
    new ui::Rettangolo(pan, QStringLiteral("shpValori"), QRect(8, 32, 684, 49), ui::colori::grano);
    QLabel* peso
        = ui::etichetta(pan, QStringLiteral("lblCampo01"), QPoint(144, 48), QStringLiteral("Peso in kg:"), verdana(12));
    m_txtPeso = campo(pan, QStringLiteral("txtPeso"), QRect(224, 44, 100, 26));
    QLabel* statura = ui::etichetta(
        pan, QStringLiteral("lblCampo02"), QPoint(360, 48), QStringLiteral("Statura in cm:"), verdana(12));
    m_txtStatura = campo(pan, QStringLiteral("txtStatura"), QRect(462, 44, 100, 26));
    // Where the fonts of the system run wider, the texts keep to their room rather than run under
    // the fields or off the panel.
    adattaCarattere({ { istruzioni, 684 } });
    // Each room is the gap from the label's left edge to its field, less 4 pixels: 224 − 144 − 4 =
    // 76 for the weight, 462 − 360 − 4 = 98 for the height.
    adattaCarattere({ { peso, 224 - 144 - 4 }, { statura, 462 - 360 - 4 } });
    ui::limitaDigitazione(m_txtPeso, kLimiteValori);
    ui::limitaDigitazione(m_txtStatura, kLimiteValori);

    new ui::Rettangolo(pan, QStringLiteral("shpInfo"), QRect(8, 88, 684, 465), QColor(0xAE, 0xCA, 0xE6));
    new ui::Rettangolo(pan, QStringLiteral("shpDonna"), QRect(16, 96, 280, 353), Qt::white);
    new ui::Immagine(pan, QStringLiteral("icoDonna"), QRect(68, 103, 176, 339), QStringLiteral(":/imc/donna.svg"));
    new ui::Rettangolo(pan, QStringLiteral("shpUomo"), QRect(403, 96, 280, 353), Qt::white);
    new ui::Immagine(pan, QStringLiteral("icoUomo"), QRect(462, 103, 162, 340), QStringLiteral(":/imc/uomo.svg"));

    m_btnDonna = pulsanteSenzaInvio(
        pan, QStringLiteral("btnDonna"), QRect(16, 456, 280, 30), QStringLiteral("Calcola I.M.C. per donna"));
    m_btnUomo = pulsanteSenzaInvio(
        pan, QStringLiteral("btnUomo"), QRect(403, 456, 280, 30), QStringLiteral("Calcola I.M.C. per uomo"));

    ui::etichetta(
        pan, QStringLiteral("lblCampo03"), QPoint(332, 485), QStringLiteral("I.M.C."), verdana(12), kRossoScuro);
    m_txtImc = campo(pan, QStringLiteral("txtImc"), QRect(300, 504, 100, 26));
    // The index is shown, not typed; its dark red text matches the verdict labels.
    m_txtImc->setReadOnly(true);
    QPalette pal = m_txtImc->palette();
    pal.setColor(QPalette::Text, kRossoScuro);
    m_txtImc->setPalette(pal);
    m_repDonna = verdetto(pan, QStringLiteral("repDonna"), QRect(16, 504, 280, 26));
    m_repUomo = verdetto(pan, QStringLiteral("repUomo"), QRect(403, 504, 280, 26));

    m_btnAnnulla
        = pulsanteSenzaInvio(corpo(), QStringLiteral("btnAnnulla"), QRect(15, 590, 204, 30), QStringLiteral("Annulla"));
    m_btnChiudi
        = pulsanteSenzaInvio(corpo(), QStringLiteral("btnChiudi"), QRect(511, 590, 204, 30), QStringLiteral("Chiudi"));

    // Tab runs through weight, height, the two scale buttons, the index, Annulla and Chiudi.
    setTabOrder(m_txtPeso, m_txtStatura);
    setTabOrder(m_txtStatura, m_btnDonna);
    setTabOrder(m_btnDonna, m_btnUomo);
    setTabOrder(m_btnUomo, m_txtImc);
    setTabOrder(m_txtImc, m_btnAnnulla);
    setTabOrder(m_btnAnnulla, m_btnChiudi);

    // Keys go through eventFilter; text that comes without keys goes through filtraInserimenti
    // with the same digit test.
    for (QLineEdit* f : { m_txtPeso, m_txtStatura }) {
        f->installEventFilter(this);
        ui::filtraInserimenti(f, cifra);
    }
    connect(m_btnDonna, &QPushButton::clicked, this, [this] { calcola(ScalaImc::Donna); });
    connect(m_btnUomo, &QPushButton::clicked, this, [this] { calcola(ScalaImc::Uomo); });
    connect(m_btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnChiudi, &QPushButton::clicked, this, &QDialog::accept);

    m_txtPeso->setFocus();
    ui::centra(this);
}

void TfrmImc::impostaValori(const QString& peso, const QString& statura)
{
    ui::scriviCampo(m_txtPeso, peso);
    ui::scriviCampo(m_txtStatura, statura);
}

void TfrmImc::svuotaRisultato()
{
    m_txtImc->clear();
    m_repUomo->clear();
    m_repDonna->clear();
}

bool TfrmImc::eventFilter(QObject* watched, QEvent* event)
{
    // Only the two input fields are filtered; events for any other object go to the base class.
    if (watched != m_txtPeso && watched != m_txtStatura)
        return ui::Dialogo::eventFilter(watched, event);
    // A release matters only when it ends a lone modifier: that counts as a keystroke and clears
    // the result. Auto-repeat releases are skipped, and false lets the field still see every
    // release.
    if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (m_modificatore && key->key() == m_modificatore && !key->isAutoRepeat()) {
            m_modificatore = 0;
            svuotaRisultato();
        }
        return false;
    }
    // Text arriving without a key changes the values as typing does: the result no longer holds.
    if (event->type() == QEvent::Drop
        || (event->type() == QEvent::InputMethod
            && !static_cast<QInputMethodEvent*>(event)->commitString().isEmpty())) {
        svuotaRisultato();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return ui::Dialogo::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Tab and Shift+Tab belong to the window: they move on and change nothing.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        // Clearing the lone modifier keeps a Shift released after Shift+Tab from clearing the
        // result.
        m_modificatore = 0;
        return false;
    }
    // A modifier down alone may still become Shift+Tab: it counts as a key only once released
    // with nothing pressed in between.
    if (tastoModificatore(key->key())) {
        m_modificatore = key->key();
        // True keeps the modifier press from reaching the field.
        return true;
    }
    // Any other key ends a lone modifier and clears the result before the checks below, so even a
    // refused letter clears it.
    m_modificatore = 0;
    svuotaRisultato();
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        (watched == m_txtPeso ? m_txtStatura : m_txtImc)->setFocus(Qt::TabFocusReason);
        return true;
    }
    // Backspace, Delete and the left and right arrows reach the field unfiltered.
    if (tastoDiModifica(key->key()))
        return false;
    const QString text = key->text();
    // Swallows every key whose text is not one digit: '7' passes, while 'a', a space or a key with
    // empty text is consumed.
    return !(text.size() == 1 && cifra(text[0]));
}

void TfrmImc::calcola(ScalaImc scala)
{
    // r keeps its default values if the protected call fails, but it is never read then, since the
    // click returns at once.
    RisultatoImc r;
    // Only pasted text can be a non-number: the click ends with the plain error box, nothing changed.
    if (!pesalibro::eseguiProtetto(this, [&] { r = CalcolaImc(m_txtPeso->text(), m_txtStatura->text(), scala); }))
        return;
    // A warning wins over any result: it is shown in a box and the named field takes focus. Any
    // name other than txtStatura sends focus to the weight.
    if (!r.avviso.isEmpty()) {
        pesalibro::Messaggio(this, pesalibro::TipoMessaggio::Avviso, r.avviso);
        (r.campoAvviso == QLatin1String("txtStatura") ? m_txtStatura : m_txtPeso)->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_txtImc->setText(r.indice);
    // Only the chosen scale's verdict is written; the other one is cleared so the two verdicts do
    // not show together.
    QLabel* mostra = scala == ScalaImc::Donna ? m_repDonna : m_repUomo;
    QLabel* svuota = scala == ScalaImc::Donna ? m_repUomo : m_repDonna;
    mostra->setText(r.verdetto);
    svuota->clear();
}
