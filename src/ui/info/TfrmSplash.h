#pragma once

#include "ui/common/Widgets.h"

class QPushButton;

namespace ui {
class Collegamento;
}

// The splash window: the program's artwork and a link to the maker's web site.
class TfrmSplash : public ui::Dialogo
{
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget* owner);

    // Creates a splash window owned by owner, centred on it, shows it modally and destroys it.
    static void apri(QWidget* owner);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void lnkWebClick();

    ui::Collegamento* m_lnkWeb;
    QPushButton* m_btnChiudi;
};
