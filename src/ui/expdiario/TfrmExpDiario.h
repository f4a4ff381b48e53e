#pragma once

#include "ui/common/Aperture.h"
#include "ui/common/Widgets.h"

#include <QString>

class EditorScheda;
class QLabel;

namespace ui {
class GrigliaSchede;
class RigaStato;
} // namespace ui

// " Esporta diario alimentare in Microsoft Excel": every sheet of the open diary in a grid, some
// columns editable, and the export of the grid to "Diario_Pesalibro.xls" in the program folder.
class TfrmExpDiario : public ui::Dialogo
{
    Q_OBJECT
public:
    // cartellaProgramma: where the export file goes. Empty takes the folder of the editor's
    // archive file, which is the program folder too.
    TfrmExpDiario(
        QWidget* owner, EditorScheda* editor, const QString& cartellaProgramma = QString(), ui::ApriGuida guida = {});

    ui::GrigliaSchede* griglia() const { return grdRecords; }
    // The full path of the export file.
    QString fileEsportazione() const;

    void FormShow();
    void cmdEsportaClick();
    void cmdGuidaClick();
    void cmdEsciClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool scriviFile(const QString& path);

    EditorScheda* m_editor;
    QString m_cartella;
    ui::ApriGuida m_guida;

    ui::GrigliaSchede* grdRecords;
    QLabel* panInfo;
    ui::RigaStato* m_stato;
};

// Opens the export window over the editor, modally, and destroys it once it closes. The export
// file goes to the program folder given, or, when it is empty, to the folder of the open diary's
// archive file (the program folder as well).
void apriExpDiario(
    QWidget* owner, EditorScheda* editor, const QString& cartellaProgramma = QString(), ui::ApriGuida guida = {});
