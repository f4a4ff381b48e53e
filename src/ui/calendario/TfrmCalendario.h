#pragma once

#include "ui/common/Widgets.h"

class EditorScheda;
class QCalendarWidget;
class QLabel;
class QPushButton;

// The date picker: fills the editor's date of birth or date of measurement from a month
// calendar. The opener says which; lblMemory shows the mode's word.
class TfrmCalendario : public ui::Dialogo
{
    Q_OBJECT
public:
    enum class Modo {
        DataNascita, // "diari_datanasc"
        DataRilevamento, // "diario_data"
    };

    TfrmCalendario(QWidget* owner, EditorScheda* editor, Modo modo);

    Modo modalita() const { return m_modo; }
    static QString parolaModo(Modo modo);
    QCalendarWidget* calendario() const { return m_calAppuntamenti; }

private:
    void btnImportaDataClick();

    EditorScheda* m_editor;
    Modo m_modo;
    QCalendarWidget* m_calAppuntamenti;
    QLabel* m_lblMemory;
    QPushButton* m_btnImportaData;
    QPushButton* m_btnAnnulla;
};
