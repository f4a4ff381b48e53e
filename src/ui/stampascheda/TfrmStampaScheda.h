#pragma once

#include "ui/common/Widgets.h"

#include <memory>

class EditorScheda;
class QPushButton;

namespace report {
class Report;
}

// The printed day sheet: prints the sheet the editor shows, as it stands on screen, on one page.
class TfrmStampaScheda : public ui::Dialogo
{
    Q_OBJECT
public:
    TfrmStampaScheda(QWidget* owner, EditorScheda* editor);
    ~TfrmStampaScheda() override;

    report::Report& repScheda() const { return *m_repScheda; }

    void btnAnnullaClick();
    void btnStampaClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();

    EditorScheda* m_editor;
    std::unique_ptr<report::Report> m_repScheda;
    QPushButton* btnAnnulla = nullptr;
    QPushButton* btnStampa = nullptr;
};

// Opens the printed day sheet over the editor, modally, and destroys it once it closes.
void apriStampaScheda(QWidget* owner, EditorScheda* editor);
