/*
 * Provides a modal date picker for the diary editor. It shows an Italian month calendar that
 * starts on Monday, with weekends in red and today in bold and selected. Importa, or a double
 * click on a day, writes the chosen date into the editor's DataNasc or Data field, depending on
 * the mode, and accepts the dialog. Annulla rejects it.
 */
#include "ui/calendario/TfrmCalendario.h"

#include "data/Impostazioni.h"
#include "data/Scheda.h"
#include "ui/common/EditorScheda.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QTextCharFormat>

TfrmCalendario::TfrmCalendario(QWidget* owner, EditorScheda* editor, Modo modo)
    : ui::Dialogo(owner, QStringLiteral("frmCalendario"), QStringLiteral(" Importazione data"), QSize(253, 294),
        Qt::white, ui::colori::bluAcciaio, QSize(230, 266))
    , m_editor(editor)
    , m_modo(modo)
{
    impostazioni::Applica();
    QWidget* pan = pannello();

    ui::etichetta(pan, QStringLiteral("lblCampo001"), QPoint(12, 8), QStringLiteral("Importare una data:"),
        ui::carattere(QStringLiteral("Verdana")));
    new ui::Rettangolo(pan, QStringLiteral("bkgCalendario"), QRect(12, 28, 206, 188), QColor(0xD6, 0xDC, 0xE1));

    m_calAppuntamenti = new QCalendarWidget(pan);
    m_calAppuntamenti->setObjectName(QStringLiteral("calAppuntamenti"));
    m_calAppuntamenti->setGeometry(24, 40, 182, 164);
    m_calAppuntamenti->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    m_calAppuntamenti->setFirstDayOfWeek(Qt::Monday);
    m_calAppuntamenti->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calAppuntamenti->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    m_calAppuntamenti->setFont(ui::carattere(QStringLiteral("Verdana"), 7));
    // Saturday and Sunday in the usual red, today framed so it stays visible once another day is picked.
    QTextCharFormat festivo;
    festivo.setForeground(ui::colori::cremisi);
    m_calAppuntamenti->setWeekdayTextFormat(Qt::Saturday, festivo);
    m_calAppuntamenti->setWeekdayTextFormat(Qt::Sunday, festivo);
    // Today comes from impostazioni::oggi(), not from the system clock.
    const QDate today = impostazioni::oggi();
    QTextCharFormat oggi;
    oggi.setFontWeight(QFont::Bold);
    m_calAppuntamenti->setDateTextFormat(today, oggi);
    m_calAppuntamenti->setSelectedDate(today);

    m_btnAnnulla = ui::pulsante(pan, QStringLiteral("btnAnnulla"), QRect(12, 224, 96, 28), QStringLiteral("Annulla"));
    m_btnImportaData
        = ui::pulsante(pan, QStringLiteral("btnImportaData"), QRect(122, 224, 96, 28), QStringLiteral("Importa"));
    m_btnImportaData->setDefault(true);

    // A hidden label holds the mode's word; for example, DataNascita gives "diari_datanasc".
    m_lblMemory = new QLabel(parolaModo(modo), pan);
    m_lblMemory->setObjectName(QStringLiteral("lblMemory"));
    m_lblMemory->hide();

    // Tab order runs from the calendar to Importa, then to Annulla.
    setTabOrder(m_calAppuntamenti, m_btnImportaData);
    setTabOrder(m_btnImportaData, m_btnAnnulla);

    connect(m_btnImportaData, &QPushButton::clicked, this, &TfrmCalendario::btnImportaDataClick);
    connect(m_btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    // A double click on a day imports it, as a quicker "Importa".
    connect(m_calAppuntamenti, &QCalendarWidget::activated, this, &TfrmCalendario::btnImportaDataClick);

    m_calAppuntamenti->setFocus();
    // The dialog is centred on the owner's top-level window, and receives nullptr when there is no
    // owner.
    ui::centra(this, owner ? owner->window() : nullptr);
}

QString TfrmCalendario::parolaModo(Modo modo)
{
    // Only DataNascita maps to "diari_datanasc"; every other mode gives "diario_data".
    return modo == Modo::DataNascita ? QStringLiteral("diari_datanasc") : QStringLiteral("diario_data");
}

void TfrmCalendario::btnImportaDataClick()
{
    const QString testo = impostazioni::testoData(m_calAppuntamenti->selectedDate());
    // With no editor, the dialog still accepts without writing anything. impostaCampo runs none of
    // the field's own handlers.
    if (m_editor) {
        m_editor->impostaCampo(m_modo == Modo::DataNascita ? DataNasc : Data, testo);
    }
    accept();
}
