#pragma once

#include <QDialog>

class QPushButton;

namespace ui {
class Collegamento;
}

// The information window, with a mail link to the maker.
class TfrmInfo : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmInfo(QWidget* owner);

    // Creates an information window owned by owner, shows it modally and destroys it.
    static void apri(QWidget* owner);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void lnkWebClick();

    ui::Collegamento* m_lnkWeb;
    QPushButton* m_btnChiudi;
};
