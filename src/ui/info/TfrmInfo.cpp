#include "ui/info/TfrmInfo.h"

#include "platform/gui/Shell.h"
#include "ui/common/Modale.h"
#include "ui/common/Widgets.h"
#include "ui/info/Collegamento.h"
#include "ui/info/Produttore.h"

#include <QKeyEvent>
#include <QPushButton>

#include <memory>

TfrmInfo::TfrmInfo(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmInfo"));
    setWindowTitle(QStringLiteral(" Informazioni su Pesalibro"));
    setFixedSize(473, 579);
    setModal(true);

    // Unlike the other windows, the panel sits at the top left and the mail link lies below it,
    // directly on the window.
    auto* pan = new QWidget(this);
    pan->setObjectName(QStringLiteral("panContainer"));
    pan->setGeometry(15, 15, 442, 490);

    new ui::Rettangolo(pan, QStringLiteral("shpSfondo"), QRect(8, 8, 425, 72), Qt::white, QColor(0x84, 0xAD, 0xD0));
    new ui::Immagine(pan, QStringLiteral("imgLogo"), QRect(24, 16, 392, 54), QStringLiteral(":/info/logo_info.svg"));
    ui::etichetta(pan, QStringLiteral("lblTitolo"), { 8, 92 }, QStringLiteral("Il diario alimentare per la tua dieta"),
        ui::carattere(QStringLiteral("Arial"), 14), ui::colori::cremisi);
    new ui::Immagine(pan, QStringLiteral("imgUtente"), QRect(8, 112, 425, 110), QStringLiteral(":/info/utente.svg"));
    new ui::Immagine(pan, QStringLiteral("imgWarning"), QRect(8, 230, 425, 249), QStringLiteral(":/info/warning.svg"));

    // Its place is counted from the panel, whose lower edge it overhangs: it lies on the window so
    // that it is not cut off.
    m_btnChiudi = ui::pulsante(this, QStringLiteral("btnChiudi"), QRect(pan->pos() + QPoint(280, 504), QSize(161, 41)),
        QStringLiteral("Chiudi"), 12);
    m_btnChiudi->setDefault(true);

    auto* imgEmail = new ui::Immagine(
        this, QStringLiteral("imgEmail"), QRect(15, 531, 23, 16), QStringLiteral(":/info/email.svg"), true);
    m_lnkWeb = new ui::Collegamento(this, QStringLiteral("lnkWeb"), { 46, 528 }, produttore::indirizzoMail(),
        ui::carattere(QStringLiteral("Tahoma"), 14));
    m_lnkWeb->aggancia(imgEmail);
    // Where "Tahoma" is missing, a wider face takes its place: the address must still end before
    // the button.
    const int room = m_btnChiudi->x() - m_lnkWeb->x() - 6;
    for (QFont f = m_lnkWeb->font(); m_lnkWeb->sizeHint().width() > room && f.pointSize() > 8;) {
        f.setPointSize(f.pointSize() - 1);
        m_lnkWeb->setFont(f);
        m_lnkWeb->adjustSize();
    }

    connect(m_lnkWeb, &ui::Collegamento::clicked, this, &TfrmInfo::lnkWebClick);
    connect(m_btnChiudi, &QPushButton::clicked, this, &QDialog::accept);
    m_btnChiudi->setFocus();
    ui::centra(this);
}

void TfrmInfo::apri(QWidget* owner)
{
    auto window = std::make_unique<TfrmInfo>(owner);
    ui::eseguiModale(window.get());
}

void TfrmInfo::paintEvent(QPaintEvent*)
{
    ui::dipingiGradiente(this, ui::colori::bluAcciaio, Qt::white);
}

void TfrmInfo::keyPressEvent(QKeyEvent* event)
{
    // The window closes only by its "Chiudi" button.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmInfo::lnkWebClick()
{
    m_lnkWeb->impostaColore(ui::Collegamento::kBlu);
    TMisc::Open(produttore::collegamentoMail());
}
