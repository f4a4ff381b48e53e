#pragma once

#include "ui/common/Widgets.h"

#include <QString>

#include <memory>

class EditorScheda;
class QLineEdit;
class QPushButton;

namespace report {
class Report;
}

namespace ui {
class ListaSchede;
}

// " Trova schede in archivio": every sheet of the open diary as one fixed-width row, a search
// that steps from match to match, the recall of a sheet into the editor by a double click, and
// the printed list.
class TfrmRiepDiario : public ui::Dialogo
{
    Q_OBJECT
public:
    TfrmRiepDiario(QWidget* owner, EditorScheda* editor);
    ~TfrmRiepDiario() override;

    ui::ListaSchede* lista() const { return lstRecords; }

    void FormShow();
    void btnTrovaClick();
    void lstRecordsDblClick();
    void btnStampaClick();
    void btnGraficoClick();
    void btnChiudiClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

public slots:
    void done(int result) override;

private:
    void FormClose();

    EditorScheda* m_editor;
    std::unique_ptr<report::Report> repRiepilogo;
    QString m_ultimaRicerca; // the last search text, lowered

    QLineEdit* txtTrova;
    QPushButton* btnTrova;
    ui::ListaSchede* lstRecords;
    QPushButton* btnChiudi;
    QPushButton* btnStampa;
};

// Opens the record list over the editor, modally, and destroys it once it closes.
void apriRiepDiario(QWidget* owner, EditorScheda* editor);
