#pragma once

#include "ui/common/Widgets.h"

#include <memory>

class EditorScheda;
class QPushButton;

namespace report {
class Report;
}

namespace ui {
class ListaSchede;
}

// " Stampa diario Pesalibro": the whole diary as the rows of the record list, without the search;
// a double click recalls a sheet into the editor, Stampa prints the list.
class TfrmStampaDiario : public ui::Dialogo
{
    Q_OBJECT
public:
    TfrmStampaDiario(QWidget* owner, EditorScheda* editor);
    ~TfrmStampaDiario() override;

    ui::ListaSchede* lista() const { return lstRecords; }

    void FormShow();
    void lstRecordsDblClick();
    void btnStampaClick();
    void btnChiudiClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

public slots:
    void done(int result) override;

private:
    void FormClose();

    EditorScheda* m_editor;
    std::unique_ptr<report::Report> repRiepilogo;

    ui::ListaSchede* lstRecords;
    QPushButton* btnStampa;
    QPushButton* btnChiudi;
};

// Opens the printed diary list over the editor, modally, and destroys it once it closes.
void apriStampaDiario(QWidget* owner, EditorScheda* editor);
