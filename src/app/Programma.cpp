#include "app/Programma.h"

#include "data/Impostazioni.h"
#include "ui/apriarchivio/TfrmApriArchivio.h"
#include "ui/avvio/TfrmAvvio.h"
#include "ui/common/Aperture.h"
#include "ui/common/Widgets.h"
#include "ui/creaarchivio/TfrmCreaArchivio.h"
#include "ui/diario/TfrmDiario.h"
#include "ui/expdiario/TfrmExpDiario.h"
#include "ui/guida/TfrmGuida.h"
#include "ui/info/TfrmInfo.h"
#include "ui/info/TfrmSplash.h"
#include "ui/password/TfrmCambiaPassword.h"
#include "ui/password/TfrmPassword.h"
#include "ui/riepdiario/TfrmRiepDiario.h"
#include "ui/stampadiario/TfrmStampaDiario.h"
#include "ui/stampascheda/TfrmStampaScheda.h"

#include <QEvent>
#include <QWidget>

namespace app {

namespace {

// Watches a window for its first painting and then, once the event loop is back, runs a task
// once; removes itself afterwards.
class PrimaPittura : public QObject
{
public:
    PrimaPittura(QWidget* finestra, std::function<void()> compito)
        : QObject(finestra)
        , m_compito(std::move(compito))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched == parent()) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    const std::function<void()> compito = std::move(m_compito);
                    deleteLater();
                    compito();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_compito;
};

} // namespace

Programma::Programma(const QString& programFolder, std::function<void()> termina)
    : m_termina(std::move(termina))
{
    impostazioni::Applica();
    ui::riempiSchermoMassimizzate();
    m_fin.cartella = Finestre::cartellaConSeparatore(programFolder);

    // The login window is the first persistent window and stays the main window for the whole run;
    // the other five follow in completa(). The windows opened on demand get no instance here:
    // each opener below builds a fresh one.
    auto* password = new TfrmPassword(m_fin);
    m_password.reset(password);
    m_fin.frmPassword = password;
    QObject::connect(password, &TfrmPassword::uscita, password, [this] { esci(); });
    m_fin.completa = [this] { completa(); };
    collegaAperture();
}

Programma::~Programma()
{
    // The editor goes first: it may still reach the others while it is torn down.
    m_diario.reset();
    m_creaArchivio.reset();
    m_cambiaPassword.reset();
    m_avvio.reset();
    m_apriArchivio.reset();
    m_password.reset();
}

void Programma::completa()
{
    if (m_completo)
        return;
    m_completo = true;
    // In the program's order, after the login window.
    m_apriArchivio.reset(m_fin.frmApriArchivio = new TfrmApriArchivio(m_fin));
    auto* avvio = new TfrmAvvio(m_fin);
    m_avvio.reset(avvio);
    m_fin.frmAvvio = avvio;
    m_cambiaPassword.reset(m_fin.frmCambiaPassword = new TfrmCambiaPassword(m_fin));
    m_creaArchivio.reset(m_fin.frmCreaArchivio = new TfrmCreaArchivio(m_fin));
    m_diario.reset(m_fin.frmDiario = new TfrmDiario(m_fin));
    QObject::connect(avvio, &TfrmAvvio::uscita, avvio, [this] { esci(); });
}

Finestre& Programma::finestre()
{
    completa();
    return m_fin;
}

void Programma::collegaAperture()
{
    ui::Aperture& a = m_fin.aperture;
    const QString cartella = m_fin.cartella;
    a.guida = [cartella](QWidget* owner, ui::Guida guida) { TfrmGuida::apri(owner, cartella, guida); };
    a.info = [](QWidget* owner) { TfrmInfo::apri(owner); };
    a.splash = [](QWidget* owner) { TfrmSplash::apri(owner); };
    // The windows the editor opens.
    a.riepDiario = [](QWidget* owner, EditorScheda* editor) { apriRiepDiario(owner, editor); };
    a.stampaDiario = [](QWidget* owner, EditorScheda* editor) { apriStampaDiario(owner, editor); };
    a.stampaScheda = [](QWidget* owner, EditorScheda* editor) { apriStampaScheda(owner, editor); };
    a.expDiario = [cartella, guida = a.guida](
                      QWidget* owner, EditorScheda* editor) { apriExpDiario(owner, editor, cartella, guida); };
}

void Programma::avvia(std::function<void()> poi)
{
    QWidget* login = m_fin.frmPassword;
    // The rest is built once the login window's first painting is over, while the user reads it;
    // whatever needs a window before then builds it at once (Finestre::assicuraTutte).
    auto* dopoPittura = new PrimaPittura(login, [this, poi = std::move(poi)] {
        completa();
        if (poi)
            poi();
    });
    login->installEventFilter(dopoPittura);
    login->show();
    login->activateWindow();
}

void Programma::esci()
{
    // The start screen's closing and its exit picture may both arrive: the program ends once.
    if (m_terminato)
        return;
    m_terminato = true;
    if (m_termina)
        m_termina();
}

} // namespace app
