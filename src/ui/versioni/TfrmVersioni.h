#pragma once

#include "data/CopieSicurezza.h"
#include "ui/common/Aperture.h"
#include "ui/common/Widgets.h"

#include <QList>
#include <QString>

class QPushButton;
class QTreeWidget;

// " Pesalibro - Versioni precedenti": the daily copies of one diary, and the restore of a copy as
// a new diary beside the existing one.
class TfrmVersioni : public ui::Dialogo
{
    Q_OBJECT
public:
    // `cartella` is the program folder (ending with '/'), `nome` the diary's name without ".dia".
    TfrmVersioni(QWidget* owner, const QString& cartella, const QString& nome, ui::ApriGuida guida = {});

    // The file name ("<name>.dia") of the diary a restore has just made, empty before.
    QString ripristinato() const { return m_ripristinato; }

    void btnRipristinaClick();

private:
    void riempi();
    void aggiornaPulsanti();

    QString m_cartella;
    QString m_nome;
    ui::ApriGuida m_guida;
    QList<copie::Copia> m_copie;
    QString m_ripristinato;
    QTreeWidget* m_lstCopie;
    QPushButton* m_btnRipristina;
};

// Opens the copies of a diary over the open-diary window, modally; gives the file name of the
// diary a restore made, or nothing.
QString apriVersioni(QWidget* owner, const QString& cartella, const QString& nome, ui::ApriGuida guida = {});
