#pragma once

#include "ui/common/Finestre.h"

#include <QWidget>

class QLabel;
class QLineEdit;

// The window that creates a new, empty diary archive file under a name of the user's choice.
class TfrmCreaArchivio : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmCreaArchivio(Finestre& finestre, QWidget* parent = nullptr);

    // The 13 characters that typing cannot put into a diary name.
    static bool carattereRifiutato(QChar c);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void btnApplicaClick();

    Finestre& m_fin;
    QLineEdit* m_txtFile;
    QLabel* m_lblFile;
};
