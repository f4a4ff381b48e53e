/*
 * Builds the start screen as a maximized window of fixed shapes and pictures laid out on the panel
 * that ui::riempiFinestra returns. The create and open pictures, and their buttons, show the
 * persistent windows held in Finestre and hide this one. Info, credits and help go through the
 * openers in m_fin.aperture, and the site picture opens the producer's address directly. The exit
 * picture and closing the window both emit uscita.
 */
#include "ui/avvio/TfrmAvvio.h"

#include "ui/apriarchivio/TfrmApriArchivio.h"
#include "ui/creaarchivio/TfrmCreaArchivio.h"

#include "platform/gui/Shell.h"
#include "ui/common/Aperture.h"
#include "ui/common/Widgets.h"
#include "ui/info/Produttore.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace {

// Builds a picture from the resource ":/avvio/<art>.svg", so "mele" gives ":/avvio/mele.svg";
// pictures are clickable unless false is passed, as the decorative ones do.
ui::Immagine* immagine(
    QWidget* parent, const QString& name, const QRect& geometry, const char* art, bool clickable = true)
{
    return new ui::Immagine(
        parent, name, geometry, QStringLiteral(":/avvio/") + QLatin1String(art) + ".svg", clickable);
}

} // namespace

TfrmAvvio::TfrmAvvio(Finestre& finestre, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_fin(finestre)
{
    setObjectName(QStringLiteral("frmAvvio"));
    setWindowTitle(QStringLiteral(" Pesalibro"));

    auto* body = ui::riempiFinestra(this, QColor(0x67, 0x92, 0xB7), Qt::white, QSize(995, 692));
    QWidget* pan = body->pannello();

    // The white shapes come first: the top band, the create panel on the left, the open panel on
    // the right and the bottom band. Siblings created later are drawn above them, so the pictures
    // stay on top.
    new ui::Rettangolo(pan, QStringLiteral("shpTop"), QRect(4, 4, 986, 120), Qt::white);
    new ui::Rettangolo(pan, QStringLiteral("shpApp01"), QRect(4, 130, 490, 472), Qt::white);
    new ui::Rettangolo(pan, QStringLiteral("shpApp02"), QRect(500, 130, 490, 472), Qt::white);
    new ui::Rettangolo(pan, QStringLiteral("shpBottom"), QRect(4, 608, 986, 80), Qt::white);

    immagine(pan, QStringLiteral("icoMele"), QRect(96, 22, 80, 61), "mele", false);
    immagine(pan, QStringLiteral("icoTitolo01"), QRect(192, 24, 711, 61), "titolo", false);
    immagine(pan, QStringLiteral("imgSottotitolo"), QRect(17, 90, 961, 22), "sottotitolo", false);
    // Only the clickable pictures keep their pointer, because they are needed for the connections
    // below.
    auto* imgInfo = immagine(pan, QStringLiteral("imgInfo"), QRect(14, 14, 30, 30), "info");
    auto* imgGuida = immagine(pan, QStringLiteral("imgGuida"), QRect(952, 16, 29, 28), "guida");
    auto* imgCrea = immagine(pan, QStringLiteral("imgCrea"), QRect(64, 154, 368, 368), "crea");
    auto* btnCrea = immagine(pan, QStringLiteral("btnCrea"), QRect(50, 530, 395, 53), "btn_crea");
    auto* imgApri = immagine(pan, QStringLiteral("imgApri"), QRect(548, 154, 368, 368), "apri");
    auto* btnApri = immagine(pan, QStringLiteral("btnApri"), QRect(534, 530, 395, 53), "btn_apri");
    auto* imgSito = immagine(pan, QStringLiteral("imgSito"), QRect(17, 628, 961, 22), "sito");
    auto* imgCopyright = immagine(pan, QStringLiteral("imgCopyright"), QRect(16, 660, 23, 22), "copyright");
    auto* imgEsci = immagine(pan, QStringLiteral("imgEsci"), QRect(960, 662, 17, 18), "esci");

    // Each action has both a large picture and a button, and both lead to the same handler.
    connect(imgCrea, &ui::Immagine::clicked, this, &TfrmAvvio::imgCreaClick);
    connect(btnCrea, &ui::Immagine::clicked, this, &TfrmAvvio::imgCreaClick);
    connect(imgApri, &ui::Immagine::clicked, this, &TfrmAvvio::imgApriClick);
    connect(btnApri, &ui::Immagine::clicked, this, &TfrmAvvio::imgApriClick);
    connect(imgInfo, &ui::Immagine::clicked, this, [this] {
        // An opener left unwired is an empty std::function, and calling it would throw, so the
        // click does nothing instead.
        if (m_fin.aperture.info)
            m_fin.aperture.info(this);
    });
    connect(imgCopyright, &ui::Immagine::clicked, this, [this] {
        if (m_fin.aperture.splash)
            m_fin.aperture.splash(this);
    });
    connect(imgGuida, &ui::Immagine::clicked, this, [this] {
        if (m_fin.aperture.guida)
            m_fin.aperture.guida(this, ui::Guida::Avvio);
    });
    connect(imgSito, &ui::Immagine::clicked, this, [] { TMisc::Open(produttore::sitoWeb()); });
    // Connects signal to signal, so clicking the exit picture emits uscita without closing the
    // window.
    connect(imgEsci, &ui::Immagine::clicked, this, &TfrmAvvio::uscita);

    setWindowState(Qt::WindowMaximized);
}

void TfrmAvvio::closeEvent(QCloseEvent* event)
{
    // The base handler accepts the close, and then uscita is emitted.
    QWidget::closeEvent(event);
    emit uscita();
}

void TfrmAvvio::imgCreaClick()
{
    if (m_fin.frmCreaArchivio) {
        m_fin.frmCreaArchivio->show();
        m_fin.frmCreaArchivio->activateWindow();
    }
    // The window uses hide rather than close, so no close event fires and uscita is not emitted
    // when moving to another window.
    hide();
}

void TfrmAvvio::imgApriClick()
{
    if (m_fin.frmApriArchivio) {
        m_fin.frmApriArchivio->show();
        m_fin.frmApriArchivio->activateWindow();
    }
    hide();
}
