#pragma once

#include "ui/common/Finestre.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace ui {
class Rettangolo;
}

// The login window: the program's main window and the only one visible at launch.
class TfrmPassword : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmPassword(Finestre& finestre, QWidget* parent = nullptr);

    // Back from the password-change window: an empty field with the focus.
    void riprendi();

signals:
    // "Esci", or any other closing of the login window: the program ends.
    void uscita();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void aggiornaOK();
    void cmdOKClick();
    void btnCambiaPasswordClick();

    Finestre& m_fin;
    ui::Rettangolo* m_effPassword;
    QLineEdit* m_txtPassword;
    QPushButton* m_cmdOK;
    QPushButton* m_cmdEsci;
    QPushButton* m_btnCambiaPassword;
};
