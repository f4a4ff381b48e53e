/*
 * Declares the password-change window: a top-level widget with only a title bar. It holds the
 * shared Finestre by reference, three masked fields with their highlights, and the OK and Chiudi
 * buttons. Its handlers are private and are driven by its own signal connections and event filter.
 */
#pragma once

#include "ui/common/Finestre.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace ui {
class Rettangolo;
}

// The password-change window, reached only from the login window; the only writer of the store.
class TfrmCambiaPassword : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmCambiaPassword(Finestre& finestre, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void aggiornaOK();
    void cmdOKClick();
    ui::Rettangolo* evidenziazioneDi(QObject* field) const;
    QLineEdit* successivo(QObject* field) const;

    // Held by reference, so the Finestre passed in must outlive the window.
    Finestre& m_fin;
    QLineEdit* m_txtPasswordOld;
    QLineEdit* m_txtPasswordNew;
    QLineEdit* m_txtConferma;
    ui::Rettangolo* m_effPasswordOld;
    ui::Rettangolo* m_effPasswordNew;
    ui::Rettangolo* m_effConferma;
    QPushButton* m_cmdOK;
    QPushButton* m_cmdEsci;
};
