/*
 * Runs the password-change window. It has three masked fields (old, new, confirmation), each with
 * a focus highlight, an OK button enabled only while none is blank, and Chiudi. The event filter
 * shows the highlights, refreshes OK, and turns Return into a move to the next field. cmdOKClick
 * checks the old password against the stored one, then the match of the two new entries, then
 * whether the new one can be stored, and only then writes it. Closing the window in any way hands
 * control back to the login window through riprendi.
 */
#include "ui/password/TfrmCambiaPassword.h"

#include "access/Crypt.h"
#include "data/Scheda.h"
#include "data/Valori.h"
#include "platform/Failure.h"
#include "platform/gui/MessageBoxes.h"
#include "ui/common/Widgets.h"
#include "ui/password/CampoPassword.h"
#include "ui/password/TfrmPassword.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using pesalibro::Messaggio;
using pesalibro::TipoMessaggio;

namespace {

// Shown when reading or writing the store throws pesalibro::Failure.
const QString kErroreModifica
    = QStringLiteral("Attenzione: si è verificato un errore durante la procedura di modifica della password. "
                     "Si consiglia di reinstallare il software.");

// The cipher counts characters in 8 bits and at most 255 of them: a longer password, or one with
// characters beyond the western alphabet, would be stored as a different one.
bool memorizzabile(const QString& password)
{
    // Length is checked before the characters. For example, "città" passes because "à" is U+00E0,
    // while "€" is U+20AC and is refused.
    if (password.size() > 255)
        return false;
    for (const QChar c : password)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

} // namespace

TfrmCambiaPassword::TfrmCambiaPassword(Finestre& finestre, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_fin(finestre)
{
    setObjectName(QStringLiteral("frmCambiaPassword"));
    setWindowTitle(QStringLiteral(" Cambia password"));
    // Fixed size, because the controls below sit at absolute positions inside it.
    setFixedSize(411, 418);

    auto* body = ui::riempiFinestra(this, ui::colori::bluAcciaio, Qt::white, QSize(385, 390));
    QWidget* pan = body->pannello();

    accesso::sfondoAccesso(pan, QStringLiteral("shpSfondo"), { 8, 8 }, { 369, 334 }, ui::colori::bluAcciaio);
    new ui::Immagine(
        pan, QStringLiteral("imgLogo"), QRect(16, 16, 353, 148), QStringLiteral(":/accesso/logo_cambia.svg"));
    const QFont verdana = ui::carattere(QStringLiteral("Verdana"), 9);
    ui::etichetta(pan, QStringLiteral("lblRigo05"), { 16, 172 }, QStringLiteral("Vecchia password:"), verdana);
    m_effPasswordOld = accesso::evidenziazione(pan, QStringLiteral("effPasswordOld"), { 12, 189 }, { 361, 30 });
    m_txtPasswordOld = accesso::campoPassword(pan, QStringLiteral("txtPasswordOld"), { 16, 193 }, { 353, 22 });
    ui::etichetta(pan, QStringLiteral("lblRigo06"), { 16, 228 }, QStringLiteral("Nuova password:"), verdana);
    m_effPasswordNew = accesso::evidenziazione(pan, QStringLiteral("effPasswordNew"), { 12, 245 }, { 361, 30 });
    m_txtPasswordNew = accesso::campoPassword(pan, QStringLiteral("txtPasswordNew"), { 16, 249 }, { 353, 22 });
    ui::etichetta(pan, QStringLiteral("lblRigo07"), { 16, 284 }, QStringLiteral("Conferma nuova password:"), verdana);
    m_effConferma = accesso::evidenziazione(pan, QStringLiteral("effConferma"), { 12, 301 }, { 361, 30 });
    m_txtConferma = accesso::campoPassword(pan, QStringLiteral("txtConferma"), { 16, 305 }, { 353, 22 });
    m_cmdEsci = ui::pulsante(pan, QStringLiteral("cmdEsci"), QRect(8, 350, 146, 32), QStringLiteral("Chiudi"), 10);
    m_cmdOK = ui::pulsante(pan, QStringLiteral("cmdOK"), QRect(232, 350, 146, 32), QStringLiteral("OK"), 10);
    // Stays disabled until aggiornaOK finds all three fields non-blank.
    m_cmdOK->setEnabled(false);

    setTabOrder(m_txtPasswordOld, m_txtPasswordNew);
    setTabOrder(m_txtPasswordNew, m_txtConferma);
    setTabOrder(m_txtConferma, m_cmdEsci);
    setTabOrder(m_cmdEsci, m_cmdOK);

    // Each field feeds the shared eventFilter and rechecks OK on every text change, including the
    // changes made by clear().
    for (QLineEdit* field : { m_txtPasswordOld, m_txtPasswordNew, m_txtConferma }) {
        field->installEventFilter(this);
        connect(field, &QLineEdit::textChanged, this, &TfrmCambiaPassword::aggiornaOK);
    }
    connect(m_cmdOK, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdOKClick);
    // Chiudi goes through close(), so closeEvent still hands control back to the login window.
    connect(m_cmdEsci, &QPushButton::clicked, this, &QWidget::close);

    ui::centra(this);
}

ui::Rettangolo* TfrmCambiaPassword::evidenziazioneDi(QObject* field) const
{
    if (field == m_txtPasswordOld)
        return m_effPasswordOld;
    if (field == m_txtPasswordNew)
        return m_effPasswordNew;
    if (field == m_txtConferma)
        return m_effConferma;
    // Any other object gets no highlight, which makes eventFilter pass it straight on to QWidget.
    return nullptr;
}

QLineEdit* TfrmCambiaPassword::successivo(QObject* field) const
{
    // Return walks old, new, confirmation and back to old; it never confirms the change.
    if (field == m_txtPasswordOld)
        return m_txtPasswordNew;
    if (field == m_txtPasswordNew)
        return m_txtConferma;
    return m_txtPasswordOld;
}

void TfrmCambiaPassword::showEvent(QShowEvent* event)
{
    // The fields are cleared on each programmatic show, so a password typed on an earlier visit is
    // gone when the login window reopens this one.
    QWidget::showEvent(event);
    // A window brought back from the task bar is not a new showing: what was typed stays.
    if (event->spontaneous())
        return;
    m_txtPasswordOld->clear();
    m_txtPasswordNew->clear();
    m_txtConferma->clear();
    m_txtPasswordOld->setFocus();
}

void TfrmCambiaPassword::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // The check skips the hand-back when no login window is set in Finestre.
    if (m_fin.frmPassword)
        m_fin.frmPassword->riprendi();
}

bool TfrmCambiaPassword::eventFilter(QObject* watched, QEvent* event)
{
    // Only the three password fields have a highlight, so only they get this handling.
    if (ui::Rettangolo* highlight = evidenziazioneDi(watched)) {
        switch (event->type()) {
        case QEvent::FocusIn:
            highlight->show();
            break;
        case QEvent::FocusOut:
            highlight->hide();
            break;
        case QEvent::KeyRelease:
            aggiornaOK();
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                successivo(watched)->setFocus();
                // Consumed, so Return only moves the focus.
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmCambiaPassword::aggiornaOK()
{
    m_cmdOK->setEnabled(
        !accesso::vuoto(m_txtPasswordOld) && !accesso::vuoto(m_txtPasswordNew) && !accesso::vuoto(m_txtConferma));
}

// The checks run in order and stop at the first failure. A wrong old password clears only that
// field. A mismatch or an unstorable new password clears both new fields and refocuses the first
// of them. Nothing is written until all three checks pass.
void TfrmCambiaPassword::cmdOKClick()
{
    try {
        // The stored password is read afresh here, so a failure to read it also lands in the catch
        // below.
        if (!ConfrontaPassword(LeggiPassword(m_fin.cartella), m_txtPasswordOld->text())) {
            Messaggio(this, TipoMessaggio::Semplice, QStringLiteral("Attenzione: vecchia password errata."));
            m_txtPasswordOld->clear();
            m_txtPasswordOld->setFocus();
            return;
        }
        // The two entries are compared after Rifila, so they may differ only in what the trimming
        // removes.
        if (Rifila(m_txtPasswordNew->text()) != Rifila(m_txtConferma->text())) {
            Messaggio(this, TipoMessaggio::Semplice,
                QStringLiteral("Attenzione: la nuova password non è stata confermata correttamente. "
                               "E' necessario reinserire entrambi i valori."));
            m_txtPasswordNew->clear();
            m_txtConferma->clear();
            m_txtPasswordNew->setFocus();
            return;
        }
        // The storage check applies to the trimmed, MaiuscoloAscii form of the new entry, not to
        // the raw text.
        if (!memorizzabile(Rifila(MaiuscoloAscii(m_txtPasswordNew->text())))) {
            Messaggio(this, TipoMessaggio::Semplice,
                QStringLiteral("Attenzione: la nuova password può contenere al massimo 255 caratteri, "
                               "scelti tra lettere, cifre e simboli dell'alfabeto occidentale."));
            m_txtPasswordNew->clear();
            m_txtConferma->clear();
            m_txtPasswordNew->setFocus();
            return;
        }
        // A Failure while writing shows kErroreModifica and leaves the window open with what was
        // typed.
        ScriviPassword(m_fin.cartella, PasswordDaMemorizzare(m_txtPasswordNew->text()));
    } catch (const pesalibro::Failure&) {
        Messaggio(this, TipoMessaggio::Semplice, kErroreModifica);
        return;
    }
    Messaggio(this, TipoMessaggio::Semplice, QStringLiteral("Modifica della password completata con successo."));
    // Closing after success also runs closeEvent, which brings back the login window.
    close();
}
