/*
 * Shows the start window: a large picture, a link to the maker's website with its picture, and a
 * default Chiudi button. apri builds the window, runs it modally and deletes it on return. Escape
 * is swallowed so only Chiudi closes it, and clicking the link or its picture opens the site
 * through the shell.
 */
#include "ui/info/TfrmSplash.h"

#include "platform/gui/Shell.h"
#include "ui/common/Modale.h"
#include "ui/info/Collegamento.h"
#include "ui/info/Produttore.h"

#include <QKeyEvent>
#include <QPushButton>

#include <memory>

TfrmSplash::TfrmSplash(QWidget* owner)
    : ui::Dialogo(owner, QStringLiteral("frmSplash"), QStringLiteral(" Pesalibro - © www.pesalibro.example.org"),
        QSize(661, 467), Qt::white, QColor(0x35, 0x25, 0x25), QSize(642, 448))
{
    QWidget* pan = pannello();
    new ui::Immagine(pan, QStringLiteral("imgLogo"), QRect(8, 8, 625, 380), QStringLiteral(":/info/splash.svg"));
    auto* imgWeb = new ui::Immagine(
        pan, QStringLiteral("imgWeb"), QRect(8, 400, 39, 36), QStringLiteral(":/info/web.svg"), true);
    m_lnkWeb = new ui::Collegamento(pan, QStringLiteral("lnkWeb"), { 54, 409 },
        QStringLiteral("www.pesalibro.example.org"), ui::carattere(QStringLiteral("Tahoma"), 14));
    m_lnkWeb->aggancia(imgWeb);

    m_btnChiudi
        = ui::pulsante(pan, QStringLiteral("btnChiudi"), QRect(473, 402, 160, 34), QStringLiteral("Chiudi"), 10);
    m_btnChiudi->setDefault(true);

    connect(m_lnkWeb, &ui::Collegamento::clicked, this, &TfrmSplash::lnkWebClick);
    connect(m_btnChiudi, &QPushButton::clicked, this, &QDialog::accept);
    m_btnChiudi->setFocus();
    // Centred with owner passed as well, unlike the help and information windows, which call
    // centra with the window alone.
    ui::centra(this, owner);
}

void TfrmSplash::apri(QWidget* owner)
{
    auto window = std::make_unique<TfrmSplash>(owner);
    ui::eseguiModale(window.get());
}

void TfrmSplash::keyPressEvent(QKeyEvent* event)
{
    // The window closes only by its "Chiudi" button.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    ui::Dialogo::keyPressEvent(event);
}

void TfrmSplash::lnkWebClick()
{
    m_lnkWeb->impostaColore(ui::Collegamento::kBlu);
    // Resets the link to its resting colour before handing the site address to the shell.
    TMisc::Open(produttore::sitoWeb());
}
