#pragma once

#include "data/Andamento.h"
#include "ui/common/Widgets.h"

#include <QByteArray>
#include <QString>

#include <memory>

class EditorScheda;
class QLabel;
class QPushButton;

namespace report {
class Report;
}

QT_BEGIN_NAMESPACE
class QAreaSeries;
class QChart;
class QChartView;
class QDateTimeAxis;
class QLineSeries;
class QScatterSeries;
class QValueAxis;
QT_END_NAMESPACE

class VistaPeso;
class VistaKcal;

// " Andamento del peso": the open diary's weight over time with its smoothed trend, the seven-day
// moving average, the target and the projection to it over the index bands of the person's
// height, the waist on a second scale, and the day's kilocalories in a chart below sharing the
// same dates. It reads the diary once and writes nothing: a short diary as the window is built, a
// long one just after the window is on screen, under the busy cursor.
class TfrmAndamento : public ui::Dialogo
{
    Q_OBJECT
public:
    TfrmAndamento(QWidget* owner, EditorScheda* editor);
    ~TfrmAndamento() override;

    const andamento::Andamento& dati() const { return m_dati; }
    const andamento::AsseDate& asseDate() const { return m_asse; }
    const andamento::Previsione& previsione() const { return m_previsione; }
    // The index bands behind the weight chart; none without a readable height and sex.
    const QList<andamento::FasciaPeso>& fasce() const { return m_fasce; }
    // Whether the diary has been read and the charts filled.
    bool pronto() const { return m_pronto; }
    QChart* graficoPeso() const { return m_peso; }
    QChart* graficoKcal() const { return m_kcal; }
    // The measured weights as drawn: every one, or for a long diary a few a pixel column.
    const QList<QPointF>& rilevati() const;
    // The day bars of the kcal chart, one a date: the middle of its day and the date's largest
    // total. Each is drawn standing on the base line, seven tenths of a day wide.
    const QList<QPointF>& barre() const;

    // Both charts, one above the other as on screen, drawn as an SVG picture for the printout.
    QByteArray disegnoSvg() const;

    void btnStampaClick();
    void btnChiudiClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void leggiERiempi();
    void leggiDopo();
    void segnalaErrore();
    void carica();
    void costruisciGrafici();
    void riempiGrafici();

    EditorScheda* m_editor;
    andamento::Andamento m_dati;
    andamento::AsseDate m_asse;
    andamento::Previsione m_previsione;
    QList<andamento::FasciaPeso> m_fasce;
    bool m_pronto = false;
    bool m_letturaInAttesa = false; // shown, the diary to be read after the first painting
    QString m_erroreLettura; // why the diary could not be read whole, if it could not
    std::unique_ptr<report::Report> repAndamento;

    QLabel* lblNome;
    VistaPeso* grfPeso;
    VistaKcal* grfKcal;
    QLabel* lblNota;
    QLabel* lblPrevisione;
    QPushButton* btnStampa;
    QPushButton* btnChiudi;

    QChart* m_peso;
    QChart* m_kcal;
    QDateTimeAxis* m_datePeso;
    QDateTimeAxis* m_dateKcal;
    QValueAxis* m_assePeso;
    QValueAxis* m_asseGirovita;
    QValueAxis* m_asseKcal;
    QScatterSeries* m_serieRilevato;
    QLineSeries* m_serieTendenza;
    QLineSeries* m_serieMedia;
    QLineSeries* m_seriePrevisione;
    QLineSeries* m_serieObiettivo;
    QLineSeries* m_serieGirovita;
    QAreaSeries* m_serieKcal;
};

// Opens the trend window over the record list, modally, and destroys it once it closes.
void apriAndamento(QWidget* owner, EditorScheda* editor);
