#pragma once

#include "data/Imc.h"
#include "ui/common/Widgets.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The body-mass-index calculator: the index of a weight and a height, judged by the women's or
// the men's scale.
class TfrmImc : public ui::Dialogo
{
    Q_OBJECT
public:
    explicit TfrmImc(QWidget* owner);

    // The weight and height the editor hands over, put in whole.
    void impostaValori(const QString& peso, const QString& statura);

    QLineEdit* txtPeso() const { return m_txtPeso; }
    QLineEdit* txtStatura() const { return m_txtStatura; }
    QLineEdit* txtImc() const { return m_txtImc; }
    QLabel* repDonna() const { return m_repDonna; }
    QLabel* repUomo() const { return m_repUomo; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void calcola(ScalaImc scala);
    void svuotaRisultato();

    QLineEdit* m_txtPeso;
    QLineEdit* m_txtStatura;
    QLineEdit* m_txtImc;
    QLabel* m_repDonna;
    QLabel* m_repUomo;
    QPushButton* m_btnDonna;
    QPushButton* m_btnUomo;
    QPushButton* m_btnAnnulla;
    QPushButton* m_btnChiudi;
    int m_modificatore = 0; // a modifier key down alone, not yet a key of its own
};
