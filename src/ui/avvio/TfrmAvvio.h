#pragma once

#include "ui/common/Finestre.h"

#include <QWidget>

// The start screen: the hub from which diaries are created and opened.
class TfrmAvvio : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmAvvio(Finestre& finestre, QWidget* parent = nullptr);

signals:
    // The exit picture or the closing of the start screen: the program ends.
    void uscita();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void imgCreaClick();
    void imgApriClick();

    Finestre& m_fin;
};
