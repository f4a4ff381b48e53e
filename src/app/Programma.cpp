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

#include <QWidget>

namespace app {

Programma::Programma(const QString& programFolder, std::function<void()> termina)
    : m_termina(std::move(termina))
{
    impostazioni::Applica();
    ui::riempiSchermoMassimizzate();
    m_fin.cartella = Finestre::cartellaConSeparatore(programFolder);

    // The persistent windows, in the program's order; the login window comes first and stays the
    // main window for the whole run. The windows opened on demand get no instance here: each
    // opener below builds a fresh one.
    auto* password = new TfrmPassword(m_fin);
    m_password.reset(password);
    m_fin.frmPassword = password;
    m_apriArchivio.reset(m_fin.frmApriArchivio = new TfrmApriArchivio(m_fin));
    auto* avvio = new TfrmAvvio(m_fin);
    m_avvio.reset(avvio);
    m_fin.frmAvvio = avvio;
    m_cambiaPassword.reset(m_fin.frmCambiaPassword = new TfrmCambiaPassword(m_fin));
    m_creaArchivio.reset(m_fin.frmCreaArchivio = new TfrmCreaArchivio(m_fin));
    m_diario.reset(m_fin.frmDiario = new TfrmDiario(m_fin));

    QObject::connect(password, &TfrmPassword::uscita, password, [this] { esci(); });
    QObject::connect(avvio, &TfrmAvvio::uscita, avvio, [this] { esci(); });
    collegaAperture();
}

Programma::~Programma()
{
    ui::aperture() = ui::Aperture();
    // The editor goes first: it may still reach the others while it is torn down.
    m_diario.reset();
    m_creaArchivio.reset();
    m_cambiaPassword.reset();
    m_avvio.reset();
    m_apriArchivio.reset();
    m_password.reset();
}

void Programma::collegaAperture()
{
    ui::Aperture& a = ui::aperture();
    const QString cartella = m_fin.cartella;
    a.guida = [cartella](QWidget* owner, ui::Guida guida) { TfrmGuida::apri(owner, cartella, guida); };
    a.info = [](QWidget* owner) { TfrmInfo::apri(owner); };
    a.splash = [](QWidget* owner) { TfrmSplash::apri(owner); };
    // The windows the editor opens.
    a.riepDiario = [](QWidget* owner, EditorScheda* editor) { apriRiepDiario(owner, editor); };
    a.stampaDiario = [](QWidget* owner, EditorScheda* editor) { apriStampaDiario(owner, editor); };
    a.stampaScheda = [](QWidget* owner, EditorScheda* editor) { apriStampaScheda(owner, editor); };
    a.expDiario = [cartella](QWidget* owner, EditorScheda* editor) { apriExpDiario(owner, editor, cartella); };
}

void Programma::avvia()
{
    m_fin.frmPassword->show();
    m_fin.frmPassword->activateWindow();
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
