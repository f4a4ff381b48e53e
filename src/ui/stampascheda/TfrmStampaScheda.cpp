/*
 * A small modal window that prints the day sheet shown in the editor, using Annulla and Stampa.
 * Its report design is created with the window, and the settings are applied once the widgets
 * exist. Stampa builds the report from the editor's on-screen sheet and the diary's name, prints
 * it, and accepts the dialog. Annulla only rejects it. Escape is swallowed, and apriStampaScheda
 * creates and deletes a window for each opening.
 */
#include "ui/stampascheda/TfrmStampaScheda.h"

#include "data/Impostazioni.h"
#include "platform/gui/ErrorHandler.h"
#include "report/Designs.h"
#include "stampa/Stampa.h"
#include "ui/common/EditorScheda.h"
#include "ui/common/Modale.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>

TfrmStampaScheda::TfrmStampaScheda(QWidget* owner, EditorScheda* editor)
    : ui::Dialogo(owner, QStringLiteral("frmStampaScheda"), QStringLiteral(" Stampa scheda"), QSize(362, 287),
        ui::colori::bluAcciaio, Qt::white, QSize(362, 287))
    , m_editor(editor)
    , m_repScheda(report::creaRepScheda())
{
    QWidget* panel = pannello();
    new ui::Rettangolo(panel, QStringLiteral("shpSfondo"), QRect(18, 18, 327, 215), Qt::white, Qt::white);
    new ui::Immagine(
        panel, QStringLiteral("imgLogo01"), QRect(22, 28, 315, 189), QStringLiteral(":/stampascheda/logo.svg"));
    btnAnnulla = ui::pulsante(panel, QStringLiteral("btnAnnulla"), QRect(18, 243, 137, 28), QStringLiteral("Annulla"));
    btnStampa = ui::pulsante(panel, QStringLiteral("btnStampa"), QRect(208, 243, 137, 28), QStringLiteral("Stampa"));
    setTabOrder(btnAnnulla, btnStampa);

    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmStampaScheda::btnAnnullaClick);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmStampaScheda::btnStampaClick);
    FormCreate();
}

TfrmStampaScheda::~TfrmStampaScheda() = default;

void TfrmStampaScheda::FormCreate()
{
    impostazioni::Applica();
}

void TfrmStampaScheda::showEvent(QShowEvent* event)
{
    ui::Dialogo::showEvent(event);
    if (!event->spontaneous()) {
        // On a program-made show the window is centred on the owner's top-level window, or with no
        // reference window when there is no owner; the focus starts on Annulla, not Stampa.
        ui::centra(this, parentWidget() ? parentWidget()->window() : nullptr);
        btnAnnulla->setFocus();
    }
}

void TfrmStampaScheda::keyPressEvent(QKeyEvent* event)
{
    // The window closes by its two buttons only, not by Escape.
    if (event->key() == Qt::Key_Escape) {
        // Escape is accepted here so that it never reaches the base dialog's handling.
        event->accept();
        return;
    }
    ui::Dialogo::keyPressEvent(event);
}

void TfrmStampaScheda::btnAnnullaClick()
{
    reject();
}

// The sheet is read afresh from the editor's fields, saved or not; the window closes whether the
// sheet was printed or the print dialog was cancelled.
void TfrmStampaScheda::btnStampaClick()
{
    // Preparation and printing run in one lambda inside eseguiProtetto, so a throw from
    // preparaScheda skips the print.
    pesalibro::eseguiProtetto(this, [this] {
        report::preparaScheda(*m_repScheda, m_editor->schedaSulloSchermo(), m_editor->nomeDiario());
        pesalibro::Print(this, *m_repScheda);
    });
    accept();
}

void apriStampaScheda(QWidget* owner, EditorScheda* editor)
{
    // The window lives only for this modal run, so each opening makes a new sheet report.
    auto* w = new TfrmStampaScheda(owner, editor);
    ui::eseguiModale(w);
    delete w;
}
