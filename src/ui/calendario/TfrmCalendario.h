#pragma once

#include "ui/common/Widgets.h"

class EditorScheda;
class QCalendarWidget;
class QLabel;
class QPushButton;

// The date picker: fills the editor's date of birth or date of measurement from a month
// calendar. The mode word in lblMemory says which.
class TfrmCalendario : public ui::Dialogo
{
    Q_OBJECT
public:
    static inline const QString kDataNascita = QStringLiteral("diari_datanasc");
    static inline const QString kDataRilevamento = QStringLiteral("diario_data");

    TfrmCalendario(QWidget* owner, EditorScheda* editor);

    void impostaModalita(const QString& modo);
    QString modalita() const;
    QCalendarWidget* calendario() const { return m_calAppuntamenti; }

private:
    void btnImportaDataClick();

    EditorScheda* m_editor;
    QCalendarWidget* m_calAppuntamenti;
    QLabel* m_lblMemory;
    QPushButton* m_btnImportaData;
    QPushButton* m_btnAnnulla;
};
