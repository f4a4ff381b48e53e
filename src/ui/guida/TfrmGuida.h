#pragma once

#include "ui/common/Aperture.h"
#include "ui/common/Widgets.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ui {
class Collegamento;
}

// The help window: a title and a help text given by the window that opens it, and a link to the
// help document "Guida.pdf" of the program folder.
class TfrmGuida : public ui::Dialogo
{
    Q_OBJECT
public:
    TfrmGuida(QWidget* owner, const QString& programFolder);

    // Fills lblTitolo and txtGuida with one of the program's help texts.
    void impostaGuida(ui::Guida guida);

    // Creates a help window owned by owner, fills it, shows it modally and destroys it.
    static void apri(QWidget* owner, const QString& programFolder, ui::Guida guida);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void lnkWebClick();

    QString m_cartella;
    QLabel* m_lblTitolo;
    QPlainTextEdit* m_txtGuida;
    ui::Collegamento* m_lnkWeb;
    QPushButton* m_btnChiudi;
};
