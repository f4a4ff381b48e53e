/*
 * Runs the login window: one masked field with a focus highlight, OK enabled while the field is
 * non-blank, Esci, and Cambia password. A correct password, checked against the store on each
 * attempt, has Finestre make sure every window exists, shows the start window and hides this one.
 * Cambia password does the same for the change window. In both cases the window is hidden rather
 * than closed, because closing it emits uscita.
 */
#include "ui/password/TfrmPassword.h"

#include "ui/avvio/TfrmAvvio.h"
#include "ui/password/TfrmCambiaPassword.h"

#include "access/Crypt.h"
#include "platform/Failure.h"
#include "platform/gui/MessageBoxes.h"
#include "ui/common/Widgets.h"
#include "ui/password/CampoPassword.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using pesalibro::Messaggio;
using pesalibro::TipoMessaggio;

namespace {

// Accepts both the main Return key and the keypad Enter.
bool tastoInvio(const QKeyEvent* e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

} // namespace

TfrmPassword::TfrmPassword(Finestre& finestre, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_fin(finestre)
{
    setObjectName(QStringLiteral("frmPassword"));
    setWindowTitle(QStringLiteral(" Pesalibro - Accesso"));
    setFixedSize(388, 405);

    auto* body = ui::riempiFinestra(this, ui::colori::bluAcciaio, Qt::white, QSize(360, 378));
    QWidget* pan = body->pannello();

    accesso::sfondoAccesso(pan, QStringLiteral("shpSfondo"), { 8, 8 }, { 344, 265 }, ui::colori::bluAcciaio);
    new ui::Immagine(
        pan, QStringLiteral("imgLogo"), QRect(16, 16, 328, 160), QStringLiteral(":/accesso/logo_login.svg"));
    accesso::sfondoAccesso(pan, QStringLiteral("shpTitolo"), { 16, 184 }, { 328, 81 }, QColor(0x7D, 0xA9, 0xCD));
    ui::etichetta(pan, QStringLiteral("lblRigo05"), { 36, 200 }, QStringLiteral("Immetti la password e premi OK."),
        ui::carattere(QStringLiteral("Verdana"), 9));
    // The highlight lies beneath the field: created first, it stays behind it.
    m_effPassword = accesso::evidenziazione(pan, QStringLiteral("effPassword"), { 32, 218 }, { 238, 30 });
    m_txtPassword = accesso::campoPassword(pan, QStringLiteral("txtPassword"), { 36, 222 }, { 230, 22 });
    m_cmdOK = ui::pulsante(pan, QStringLiteral("cmdOK"), QRect(280, 216, 49, 33), QStringLiteral("OK"), 10);
    // Enabled by aggiornaOK once the field holds something other than blanks.
    m_cmdOK->setEnabled(false);
    m_cmdEsci = ui::pulsante(pan, QStringLiteral("cmdEsci"), QRect(8, 338, 146, 32), QStringLiteral("Esci"), 10);
    m_btnCambiaPassword = ui::pulsante(
        pan, QStringLiteral("btnCambiaPassword"), QRect(205, 338, 146, 32), QStringLiteral("Cambia password"), 10);

    setTabOrder(m_txtPassword, m_cmdOK);
    setTabOrder(m_cmdOK, m_cmdEsci);
    setTabOrder(m_cmdEsci, m_btnCambiaPassword);

    m_txtPassword->installEventFilter(this);
    connect(m_txtPassword, &QLineEdit::textChanged, this, &TfrmPassword::aggiornaOK);
    connect(m_cmdOK, &QPushButton::clicked, this, &TfrmPassword::cmdOKClick);
    connect(m_cmdEsci, &QPushButton::clicked, this, &QWidget::close);
    connect(m_btnCambiaPassword, &QPushButton::clicked, this, &TfrmPassword::btnCambiaPasswordClick);

    ui::centra(this);
}

// Clears the field before showing, so a password typed here earlier is not left in it.
void TfrmPassword::riprendi()
{
    m_txtPassword->clear();
    show();
    activateWindow();
    m_txtPassword->setFocus();
}

void TfrmPassword::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Unlike in the change window, showing does not clear the field; only riprendi and a wrong
    // password do.
    m_txtPassword->setFocus();
}

void TfrmPassword::closeEvent(QCloseEvent* event)
{
    // The login window has no close button: it closes only through "Esci", and whatever closes it
    // ends the program, since nothing else could bring a window back.
    QWidget::closeEvent(event);
    emit uscita();
}

bool TfrmPassword::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_txtPassword) {
        switch (event->type()) {
        case QEvent::FocusIn:
            m_effPassword->show();
            break;
        case QEvent::FocusOut:
            m_effPassword->hide();
            break;
        case QEvent::KeyRelease:
            aggiornaOK();
            break;
        case QEvent::KeyPress:
            if (tastoInvio(static_cast<QKeyEvent*>(event))) {
                // Return on a blank field is consumed and does nothing, matching the disabled OK
                // button.
                if (!accesso::vuoto(m_txtPassword))
                    cmdOKClick();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmPassword::aggiornaOK()
{
    m_cmdOK->setEnabled(!accesso::vuoto(m_txtPassword));
}

void TfrmPassword::cmdOKClick()
{
    bool giusta = false;
    try {
        // The store is read afresh at every attempt: a change made meanwhile counts at once.
        giusta = ConfrontaPassword(LeggiPassword(m_fin.cartella), m_txtPassword->text());
    } catch (const pesalibro::Failure&) {
        Messaggio(this, TipoMessaggio::Semplice,
            QStringLiteral("Attenzione: si è verificato un errore durante la procedura di lettura della "
                           "password. Si consiglia di reinstallare il software."));
        // On a read failure the typed text stays and the window remains open.
        return;
    }
    if (!giusta) {
        Messaggio(this, TipoMessaggio::Semplice, QStringLiteral("Attenzione: password errata."));
        // Clearing the field also disables OK, through textChanged and aggiornaOK.
        m_txtPassword->clear();
        m_txtPassword->setFocus();
        return;
    }
    // frmAvvio is tested only after assicuraTutte, and it is shown only when non-null.
    m_fin.assicuraTutte();
    if (m_fin.frmAvvio) {
        m_fin.frmAvvio->show();
        m_fin.frmAvvio->activateWindow();
    }
    // Hidden, not closed: closing would run closeEvent and emit uscita.
    hide();
}

void TfrmPassword::btnCambiaPasswordClick()
{
    m_fin.assicuraTutte();
    if (m_fin.frmCambiaPassword) {
        m_fin.frmCambiaPassword->show();
        m_fin.frmCambiaPassword->activateWindow();
    }
    // Hidden the same way; the change window's closeEvent calls riprendi to bring this one back.
    hide();
}
