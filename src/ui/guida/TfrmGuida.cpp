/*
 * Builds the help window and shows one help topic in it. The constructor lays out a logo, a title
 * label, a read-only text box, a PDF link with its picture and a default Chiudi button.
 * impostaGuida then fills the title and text for a topic, so it must run before the window is
 * shown, as apri does. Clicking the link or its picture opens Guida.pdf from the program folder
 * through the shell. Escape is swallowed, so only Chiudi closes the window.
 */
#include "ui/guida/TfrmGuida.h"

#include "platform/gui/Shell.h"
#include "ui/common/Finestre.h"
#include "ui/common/Modale.h"
#include "ui/guida/TestiGuida.h"
#include "ui/info/Collegamento.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>

TfrmGuida::TfrmGuida(QWidget* owner, const QString& programFolder)
    : ui::Dialogo(owner, QStringLiteral("frmGuida"), QStringLiteral(" Guida all'utilizzo del software"),
        QSize(670, 572), Qt::white, QColor(0xBF, 0xD8, 0xEF), QSize(642, 540))
    , m_cartella(Finestre::cartellaConSeparatore(programFolder))
{
    QWidget* pan = pannello();
    new ui::Rettangolo(pan, QStringLiteral("shpSfondo"), QRect(8, 8, 625, 89), Qt::white, ui::colori::grano);
    new ui::Immagine(pan, QStringLiteral("imgLogo"), QRect(24, 16, 587, 69), QStringLiteral(":/info/logo_guida.svg"));
    m_lblTitolo = ui::etichetta(pan, QStringLiteral("lblTitolo"), { 8, 104 }, QStringLiteral("Argomento della guida."),
        ui::carattere(QStringLiteral("Arial"), 16, true), ui::colori::cremisi);

    m_txtGuida = new QPlainTextEdit(pan);
    m_txtGuida->setObjectName(QStringLiteral("txtGuida"));
    m_txtGuida->setGeometry(8, 128, 625, 350);
    m_txtGuida->setReadOnly(true);
    m_txtGuida->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_txtGuida->setFont(ui::carattere(QStringLiteral("Verdana"), 12, true));
    m_txtGuida->setStyleSheet(QStringLiteral("QPlainTextEdit { background-color: white; border: 1px solid #F5DEB3; }"));

    auto* imgPDF = new ui::Immagine(
        pan, QStringLiteral("imgPDF"), QRect(8, 496, 27, 27), QStringLiteral(":/info/pdf.svg"), true);
    m_lnkWeb = new ui::Collegamento(pan, QStringLiteral("lnkWeb"), { 44, 500 },
        QStringLiteral("Visualizza guida in formato PDF"), ui::carattere(QStringLiteral("Tahoma"), 14));
    // Binds the picture to the link, so a click on the PDF icon also reaches lnkWebClick through
    // the link's clicked signal.
    m_lnkWeb->aggancia(imgPDF);

    m_btnChiudi
        = ui::pulsante(pan, QStringLiteral("btnChiudi"), QRect(472, 490, 161, 38), QStringLiteral("Chiudi"), 10);
    // Default button: Return in the window presses Chiudi, which accepts the dialog.
    m_btnChiudi->setDefault(true);

    // The close button comes first in the tab order and takes the focus.
    setTabOrder(m_btnChiudi, m_txtGuida);
    m_btnChiudi->setFocus();

    connect(m_lnkWeb, &ui::Collegamento::clicked, this, &TfrmGuida::lnkWebClick);
    connect(m_btnChiudi, &QPushButton::clicked, this, &QDialog::accept);
    ui::centra(this);
}

void TfrmGuida::impostaGuida(ui::Guida guida)
{
    m_lblTitolo->setText(guida::titolo(guida));
    // The label is resized to each topic's title, so a title of any length shows in full.
    m_lblTitolo->adjustSize();
    m_txtGuida->setPlainText(guida::testo(guida));
}

void TfrmGuida::apri(QWidget* owner, const QString& programFolder, ui::Guida guida)
{
    auto window = std::make_unique<TfrmGuida>(owner, programFolder);
    window->impostaGuida(guida);
    // The window lives only for the modal run: the unique_ptr deletes it when apri returns,
    // whatever the dialog's result.
    ui::eseguiModale(window.get());
}

void TfrmGuida::keyPressEvent(QKeyEvent* event)
{
    // The window closes only by its "Chiudi" button.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    ui::Dialogo::keyPressEvent(event);
}

void TfrmGuida::lnkWebClick()
{
    // Puts the link back in its resting colour, then opens the document. m_cartella is joined
    // straight to the file name, with no separator added here.
    m_lnkWeb->impostaColore(ui::Collegamento::kBlu);
    // Quoted, so that a program folder with spaces in its path still names one document.
    TMisc::Open(QLatin1Char('"') + m_cartella + QStringLiteral("Guida.pdf") + QLatin1Char('"'));
}
