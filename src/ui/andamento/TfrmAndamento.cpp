#include "ui/andamento/TfrmAndamento.h"

#include "data/Archivio.h"
#include "data/Impostazioni.h"
#include "platform/gui/MessageBoxes.h"
#include "report/Designs.h"
#include "report/Report.h"
#include "stampa/Stampa.h"
#include "ui/common/EditorScheda.h"
#include "ui/common/Modale.h"

#include <QApplication>
#include <QAreaSeries>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QFileInfo>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QImage>
#include <QLegend>
#include <QLineSeries>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QScatterSeries>
#include <QShowEvent>
#include <QSvgGenerator>
#include <QTimer>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// The series' colours: the measured weight light, its trend strong, the target calm.
const QColor kColoreRilevato(0x8F, 0xB3, 0xD9);
const QColor kColoreTendenza(0x1F, 0x4E, 0x79);
const QColor kColoreMedia(0x6C, 0x8E, 0xB0);
const QColor kColoreObiettivo(0x2E, 0x8B, 0x57);
const QColor kColoreGirovita(0xD2, 0x69, 0x1E);
const QColor kColoreKcal(0xE0, 0x9A, 0x3A);
const QColor kColoreTesto(0x33, 0x33, 0x33);
const QColor kColoreGriglia(0xE4, 0xE8, 0xEE);

// The index bands, from the lowest up: lilac and blue below the norm, green for it, then from
// yellow to deeper reds; light, so that the lines stay the first thing seen.
const QColor kColoriFasce[] = { QColor(0xE6, 0xDC, 0xF2), QColor(0xDC, 0xEA, 0xF7), QColor(0xE0, 0xF2, 0xE0),
    QColor(0xFB, 0xF6, 0xD8), QColor(0xFC, 0xEB, 0xD4), QColor(0xFA, 0xDF, 0xD6), QColor(0xF7, 0xD3, 0xCE),
    QColor(0xF3, 0xC6, 0xC3), QColor(0xEE, 0xB9, 0xB8), QColor(0xE8, 0xAC, 0xAC) };

// Diaries of up to this many sheets are read as the window is built; longer ones once it is on
// screen, so that it appears at once whatever the diary's length.
constexpr qint64 kSchedeSubito = 5000;

// The card that holds the two charts, and the charts' places on it.
const QRect kRiquadro(8, 80, 948, 520);
const QRect kPostoPeso(9, 81, 946, 350);
const QRect kPostoKcal(9, 433, 946, 166);

// Room around the plot areas, the same left and right in both charts so that their dates line up.
constexpr int kMargineSinistro = 78;
constexpr int kMargineDestro = 78;
constexpr int kMargineSotto = 30;
constexpr int kMargineSopraPeso = 40;
constexpr int kMargineSopraKcal = 34;

// Half the width of a day's kcal bar, in milliseconds: the bar covers seven tenths of its day.
constexpr double kMezzaBarra = 0.35 * 24 * 3600 * 1000;

// Where a date stands on the time axis: its noon, so that a tick of a whole day names that day
// whatever the hour of a change to or from summer time.
double istante(const QDate& d)
{
    return double(QDateTime(d, QTime(12, 0)).toMSecsSinceEpoch());
}

// The same for many dates, without a time-zone lookup for each: the zone's offset is looked up
// at the first and last day of a month, and only a month where they differ (the change to or
// from summer time) is looked up day by day.
class Istanti
{
public:
    double operator()(const QDate& d)
    {
        // The month is known by its days' numbers: no calendar arithmetic for the dates within it.
        const qint64 giorno = d.toJulianDay();
        if (giorno < m_primoDelMese || giorno > m_ultimoDelMese) {
            const QDate primo(d.year(), d.month(), 1);
            const qint64 primoGiorno = primo.toJulianDay();
            // Dates come mostly in order: the last day of the month before is already known, and
            // is compared instead of the first day of this one.
            const qint64 inizio = primoGiorno == m_ultimoDelMese + 1 ? m_scartoFine : scarto(primo);
            m_primoDelMese = primoGiorno;
            m_ultimoDelMese = primoGiorno + primo.daysInMonth() - 1;
            m_scartoFine = scarto(QDate::fromJulianDay(m_ultimoDelMese));
            m_scarto = inizio;
            m_costante = inizio == m_scartoFine;
        }
        const qint64 s = m_costante ? m_scarto : scarto(d);
        return double((giorno - kGiornoEpoca) * 86400000 + 12 * 3600000 - s * 1000);
    }

private:
    static qint64 scarto(const QDate& d) { return QDateTime(d, QTime(12, 0)).offsetFromUtc(); }
    static constexpr qint64 kGiornoEpoca = 2440588; // 1 January 1970
    qint64 m_primoDelMese = 1;
    qint64 m_ultimoDelMese = 0;
    qint64 m_scarto = 0;
    qint64 m_scartoFine = 0; // at the last day of the month
    bool m_costante = true;
};

QFont fontGrafico(int points, bool bold = false)
{
    QFont f = ui::carattere(QStringLiteral("Verdana"), points, bold);
    return f;
}

QChart* nuovoGrafico()
{
    auto* chart = new QChart;
    // The white card behind both charts is their background.
    chart->setBackgroundVisible(false);
    chart->setDropShadowEnabled(false);
    chart->setLocalizeNumbers(true);
    chart->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    chart->legend()->setAlignment(Qt::AlignTop);
    chart->legend()->setFont(fontGrafico(8));
    chart->legend()->setLabelColor(kColoreTesto);
    chart->setAnimationOptions(QChart::NoAnimation);
    return chart;
}

void stileAsse(QAbstractAxis* axis, const QString& title, const QColor& colour = kColoreTesto)
{
    axis->setLabelsFont(fontGrafico(7));
    axis->setLabelsColor(colour);
    axis->setTitleFont(fontGrafico(8, true));
    axis->setTitleBrush(colour);
    axis->setTitleText(title);
    axis->setGridLineColor(kColoreGriglia);
    axis->setLinePenColor(QColor(0xB0, 0xB8, 0xC4));
}

QDateTimeAxis* nuovoAsseDate(QChart* chart)
{
    auto* axis = new QDateTimeAxis;
    stileAsse(axis, QString());
    chart->addAxis(axis, Qt::AlignBottom);
    return axis;
}

QValueAxis* asseValori(QChart* chart, Qt::Alignment where, const QString& title, const QColor& colour = kColoreTesto)
{
    auto* axis = new QValueAxis;
    stileAsse(axis, title, colour);
    chart->addAxis(axis, where);
    return axis;
}

template <class Series> Series* serie(QChart* chart, const QString& name, QAbstractAxis* x, QAbstractAxis* y)
{
    auto* s = new Series;
    s->setName(name);
    chart->addSeries(s);
    s->attachAxis(x);
    s->attachAxis(y);
    return s;
}

// A value axis from lo to hi with some room and round ticks; an empty range gets a sensible one.
void impostaScala(QValueAxis* axis, double lo, double hi, double margine, double vuotoLo, double vuotoHi)
{
    if (!(lo <= hi)) {
        lo = vuotoLo;
        hi = vuotoHi;
    } else {
        lo -= margine;
        hi += margine;
    }
    axis->setTickCount(6);
    axis->setRange(lo, hi);
    axis->applyNiceNumbers();
    const double step = (axis->max() - axis->min()) / std::max(1, axis->tickCount() - 1);
    axis->setLabelFormat(step < 1 ? QStringLiteral("%.1f") : QStringLiteral("%.0f"));
}

void impostaAsseDate(QDateTimeAxis* axis, const andamento::AsseDate& asse)
{
    axis->setFormat(asse.formato);
    axis->setTickCount(asse.intervalli + 1);
    axis->setRange(QDateTime::fromMSecsSinceEpoch(qint64(istante(asse.inizio))),
        QDateTime::fromMSecsSinceEpoch(qint64(istante(asse.fine))));
}

// The banner over the charts: a rounded steel-blue band with a soft shine and the window's name.
class FasciaTitolo : public QWidget
{
public:
    FasciaTitolo(QWidget* parent, const QString& name, QRect geometry, const QString& text)
        : QWidget(parent)
        , m_text(text)
    {
        setObjectName(name);
        setGeometry(geometry);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF band = QRectF(rect()).adjusted(1, 1, -1, -2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 30));
        p.drawRoundedRect(band.translated(0, 1), 11, 11);
        QLinearGradient fill(0, band.top(), 0, band.bottom());
        fill.setColorAt(0, QColor(0x7B, 0xA7, 0xCF));
        fill.setColorAt(0.5, ui::colori::bluAcciaio);
        fill.setColorAt(1, QColor(0x34, 0x65, 0x8F));
        p.setBrush(fill);
        p.setPen(QPen(QColor(0x2A, 0x55, 0x7C), 1.5));
        p.drawRoundedRect(band, 11, 11);
        QLinearGradient shine(0, band.top(), 0, band.center().y());
        shine.setColorAt(0, QColor(255, 255, 255, 100));
        shine.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(shine);
        p.drawRoundedRect(band.adjusted(3, 2, -3, -band.height() / 2), 9, 9);

        QFont font = ui::carattere(QStringLiteral("Verdana"), 17, true);
        p.setFont(font);
        p.setPen(QColor(0x1E, 0x3F, 0x5E));
        p.drawText(band.translated(1, 1), Qt::AlignCenter, m_text);
        p.setPen(Qt::white);
        p.drawText(band, Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

} // namespace

// The weight chart's view: draws the index bands of the person's height behind the series, as
// weights on the chart's weight scale, each with its verdict at the right edge, and over them the
// measured weights as dots. The chart's scatter series holds no points and only names the dots
// in the legend: the toolkit makes an item of every marker, which takes long for a long diary.
class VistaPeso : public QChartView
{
public:
    VistaPeso(QChart* chart, QWidget* parent, QDateTimeAxis* date, QValueAxis* asse)
        : QChartView(chart, parent)
        , m_date(date)
        , m_asse(asse)
    {
    }
    void impostaRilevati(QList<QPointF> punti)
    {
        m_rilevati = std::move(punti);
        resetCachedContent();
        viewport()->update();
    }
    const QList<QPointF>& rilevati() const { return m_rilevati; }
    void impostaFasce(const QList<andamento::FasciaPeso>& fasce)
    {
        m_fasce = fasce;
        resetCachedContent();
        viewport()->update();
    }

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override
    {
        QChartView::drawBackground(painter, rect);
        const QRectF area = chart()->plotArea();
        const double lo = m_asse->min(), hi = m_asse->max();
        if (!(hi > lo) || area.isEmpty())
            return;
        auto y = [&](double peso) { return area.bottom() - (peso - lo) / (hi - lo) * area.height(); };
        disegnaFasce(painter, area, y);
        const double x0 = double(m_date->min().toMSecsSinceEpoch());
        const double x1 = double(m_date->max().toMSecsSinceEpoch());
        if (m_rilevati.isEmpty() || !(x1 > x0))
            return;
        QPolygonF punti;
        punti.reserve(m_rilevati.size());
        for (const QPointF& p : m_rilevati)
            punti << QPointF(area.left() + (p.x() - x0) / (x1 - x0) * area.width(), y(p.y()));
        painter->save();
        painter->setClipRect(area.adjusted(-3, -3, 3, 3));
        if (punti.size() > area.width() && painter->paintEngine()->type() == QPaintEngine::Raster)
            timbraPunti(painter, punti);
        else {
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(QPen(kColoreRilevato, kDiametroPunto, Qt::SolidLine, Qt::RoundCap));
            painter->drawPoints(punti);
        }
        painter->restore();
    }

private:
    static constexpr double kDiametroPunto = 4.5;

    // Many dots on the screen: a dot drawn once and stamped at each whole pixel, once a pixel. Round
    // dots stroked one by one cost many times more, and where thousands overlap nobody sees the
    // fraction of a pixel. Printing and the picture keep the drawn dots.
    void timbraPunti(QPainter* painter, const QPolygonF& punti)
    {
        const qreal dpr = painter->device()->devicePixelRatioF();
        const int lato = 6; // logical pixels, the dot centred on (3, 3)
        if (m_timbro.isNull() || m_timbro.devicePixelRatio() != dpr) {
            m_timbro = QImage(QSize(lato, lato) * dpr, QImage::Format_ARGB32_Premultiplied);
            m_timbro.setDevicePixelRatio(dpr);
            m_timbro.fill(Qt::transparent);
            QPainter p(&m_timbro);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(kColoreRilevato);
            p.drawEllipse(QPointF(lato / 2.0, lato / 2.0), kDiametroPunto / 2, kDiametroPunto / 2);
        }
        const QRect fuori = painter->clipBoundingRect().toAlignedRect();
        if (fuori.isEmpty())
            return;
        std::vector<bool> fatto(size_t(fuori.width()) * size_t(fuori.height()), false);
        for (const QPointF& q : punti) {
            const int x = int(std::lround(q.x())), y = int(std::lround(q.y()));
            if (!fuori.contains(x, y))
                continue;
            const size_t i = size_t(y - fuori.top()) * size_t(fuori.width()) + size_t(x - fuori.left());
            if (fatto[i])
                continue;
            fatto[i] = true;
            painter->drawImage(QPoint(x - lato / 2, y - lato / 2), m_timbro);
        }
    }

    template <class Y> void disegnaFasce(QPainter* painter, const QRectF& area, Y y)
    {
        if (m_fasce.isEmpty())
            return;
        painter->save();
        painter->setClipRect(area);
        painter->setFont(ui::carattere(QStringLiteral("Verdana"), 7, true));
        for (qsizetype i = 0; i < m_fasce.size(); ++i) {
            const andamento::FasciaPeso& f = m_fasce.at(i);
            const double alto = f.a ? y(*f.a) : area.top();
            const QRectF fascia = QRectF(QPointF(area.left(), alto), QPointF(area.right(), y(f.da))).intersected(area);
            if (fascia.height() <= 0)
                continue;
            painter->fillRect(fascia, kColoriFasce[std::min<qsizetype>(i, std::size(kColoriFasce) - 1)]);
            if (fascia.height() >= 12) {
                painter->setPen(QColor(0x55, 0x5F, 0x6B));
                painter->drawText(fascia.adjusted(6, 1, -6, -1), Qt::AlignRight | Qt::AlignTop, f.verdetto);
            }
        }
        painter->restore();
    }

    QDateTimeAxis* m_date;
    QValueAxis* m_asse;
    QList<andamento::FasciaPeso> m_fasce;
    QList<QPointF> m_rilevati;
    QImage m_timbro;
};

// The kcal chart's view: draws the day bars itself, over the plot area, one filled rectangle a
// pixel column at most. The chart's own area series holds no points and only names the bars in
// the legend: an area of thousands of points takes the toolkit a second to fill.
class VistaKcal : public QChartView
{
public:
    VistaKcal(QChart* chart, QWidget* parent, QDateTimeAxis* date, QValueAxis* asse)
        : QChartView(chart, parent)
        , m_date(date)
        , m_asse(asse)
    {
    }
    void impostaBarre(QList<QPointF> barre)
    {
        m_barre = std::move(barre);
        m_chiave = {};
        resetCachedContent();
        viewport()->update();
    }
    const QList<QPointF>& barre() const { return m_barre; }

protected:
    void drawForeground(QPainter* painter, const QRectF& rect) override
    {
        QChartView::drawForeground(painter, rect);
        const QRect area = chart()->plotArea().toRect();
        const double x0 = double(m_date->min().toMSecsSinceEpoch());
        const double x1 = double(m_date->max().toMSecsSinceEpoch());
        const double lo = m_asse->min(), hi = m_asse->max();
        if (m_barre.isEmpty() || !(x1 > x0) || !(hi > lo) || area.isEmpty())
            return;
        // The tallest bar of each pixel column, then one rectangle per run of equal heights. The
        // columns are worked out again only when the bars, the plot area or the scales change.
        const Chiave chiave { area, x0, x1, lo, hi };
        if (!(chiave == m_chiave)) {
            m_chiave = chiave;
            m_alto = colonne(area, x0, x1, lo, hi);
        }
        const std::vector<int>& alto = m_alto;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        for (int c = 0; c < area.width();) {
            const int h = alto[size_t(c)];
            int fine = c + 1;
            while (fine < area.width() && alto[size_t(fine)] == h)
                ++fine;
            if (h > 0)
                painter->fillRect(QRect(area.left() + c, area.bottom() + 1 - h, fine - c, h), kColoreKcal);
            c = fine;
        }
        painter->restore();
    }

private:
    struct Chiave
    {
        QRect area;
        double x0 = 0, x1 = 0, lo = 0, hi = 0;
        bool operator==(const Chiave&) const = default;
    };

    std::vector<int> colonne(const QRect& area, double x0, double x1, double lo, double hi) const
    {
        std::vector<int> alto(size_t(area.width()), -1);
        for (const QPointF& barra : m_barre) {
            const double sinistra = (barra.x() - kMezzaBarra - x0) / (x1 - x0) * area.width();
            const double destra = (barra.x() + kMezzaBarra - x0) / (x1 - x0) * area.width();
            const int h = int(std::lround(std::clamp((barra.y() - lo) / (hi - lo), 0.0, 1.0) * area.height()));
            const int c0 = std::max(0, int(std::floor(sinistra)));
            const int c1 = std::min(area.width() - 1, std::max(c0, int(std::ceil(destra)) - 1));
            for (int c = c0; c <= c1; ++c)
                alto[size_t(c)] = std::max(alto[size_t(c)], h);
        }
        return alto;
    }

    QDateTimeAxis* m_date;
    QValueAxis* m_asse;
    QList<QPointF> m_barre;
    Chiave m_chiave;
    std::vector<int> m_alto;
};

TfrmAndamento::TfrmAndamento(QWidget* owner, EditorScheda* editor)
    : ui::Dialogo(owner, QStringLiteral("frmAndamento"), QStringLiteral(" Andamento del peso"), QSize(980, 680),
        ui::colori::bluAcciaio, Qt::white, QSize(964, 664))
    , m_editor(editor)
    , repAndamento(report::creaRepAndamento())
{
    QWidget* pan = pannello();
    new FasciaTitolo(pan, QStringLiteral("imgLogo"), QRect(8, 6, 948, 44), QStringLiteral("ANDAMENTO DEL PESO"));

    lblNome = new QLabel(Rifila(m_editor->nomeDiario()), pan);
    lblNome->setObjectName(QStringLiteral("lblNome"));
    lblNome->setGeometry(8, 54, 948, 22);
    lblNome->setFont(ui::carattere(QStringLiteral("Verdana"), 11, true));
    lblNome->setAlignment(Qt::AlignCenter);
    QPalette pal = lblNome->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    lblNome->setPalette(pal);

    costruisciGrafici();

    lblNota = new QLabel(pan);
    lblNota->setObjectName(QStringLiteral("lblNota"));
    lblNota->setGeometry(8, 604, 948, 20);
    lblNota->setFont(ui::carattere(QStringLiteral("Verdana"), 9, true));
    lblNota->setAlignment(Qt::AlignCenter);
    pal = lblNota->palette();
    pal.setColor(QPalette::WindowText, ui::colori::cremisi);
    lblNota->setPalette(pal);

    lblPrevisione = new QLabel(pan);
    lblPrevisione->setObjectName(QStringLiteral("lblPrevisione"));
    lblPrevisione->setGeometry(166, 624, 632, 38);
    lblPrevisione->setFont(ui::carattere(QStringLiteral("Verdana"), 8, true));
    lblPrevisione->setAlignment(Qt::AlignCenter);
    lblPrevisione->setWordWrap(true);
    pal = lblPrevisione->palette();
    pal.setColor(QPalette::WindowText, kColoreTendenza);
    lblPrevisione->setPalette(pal);

    btnChiudi = ui::pulsante(pan, QStringLiteral("btnChiudi"), QRect(8, 628, 150, 30), QStringLiteral("Chiudi"), 9);
    btnStampa = ui::pulsante(pan, QStringLiteral("btnStampa"), QRect(806, 628, 150, 30), QStringLiteral("Stampa"), 9);
    setTabOrder(btnStampa, btnChiudi);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmAndamento::btnStampaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &TfrmAndamento::btnChiudiClick);

    const QString percorso = Rifila(m_editor->fileArchivio());
    const QFileInfo info(percorso);
    riempiGrafici(); // the empty charts, until the diary is read
    if (!info.exists() || info.size() / kDimensioneScheda <= kSchedeSubito)
        leggiERiempi();
    ui::centra(this, owner);
}

void TfrmAndamento::leggiERiempi()
{
    carica();
    riempiGrafici();
    // The charts lay themselves out and update their scenes in posted events; done here, before
    // the next painting, they are drawn once with their data instead of once more after it.
    for (QChart* chart : { m_peso, m_kcal }) {
        if (chart->layout())
            chart->layout()->activate();
        QCoreApplication::sendPostedEvents(chart->scene(), QEvent::MetaCall);
    }
    lblNota->setText(andamento::NotaEsclusi(m_dati.esclusi));
    QString righe = andamento::TestoRitmo(m_previsione);
    if (const QString p = andamento::TestoPrevisione(m_previsione); !p.isEmpty())
        righe += (righe.endsWith(QLatin1Char('.')) ? QStringLiteral(" ") : QStringLiteral(". ")) + p;
    lblPrevisione->setText(righe);
    m_pronto = true;
}

TfrmAndamento::~TfrmAndamento() = default;

void TfrmAndamento::costruisciGrafici()
{
    QWidget* pan = pannello();

    m_peso = nuovoGrafico();
    m_datePeso = nuovoAsseDate(m_peso);
    m_assePeso = asseValori(m_peso, Qt::AlignLeft, QStringLiteral("Peso (kg)"), kColoreMedia);
    m_asseGirovita = asseValori(m_peso, Qt::AlignRight, QStringLiteral("Girovita (cm)"), kColoreGirovita);
    // Two scales with their own ticks: only the weight's lines cross the plot.
    m_asseGirovita->setGridLineVisible(false);

    // Added in the order the legend reads: the weight, its trend, the target, then the waist.
    m_serieRilevato = serie<QScatterSeries>(m_peso, QStringLiteral("Peso rilevato"), m_datePeso, m_assePeso);
    m_serieRilevato->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    m_serieRilevato->setMarkerSize(4.5);
    m_serieRilevato->setColor(kColoreRilevato);
    m_serieRilevato->setBorderColor(kColoreRilevato);

    m_serieTendenza = serie<QLineSeries>(m_peso, QStringLiteral("Tendenza"), m_datePeso, m_assePeso);
    m_serieTendenza->setPen(QPen(kColoreTendenza, 2.8, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));

    // The average stays as a thin line: the trend is the one to read, the average shows the week.
    m_serieMedia = serie<QLineSeries>(m_peso, QStringLiteral("Media mobile 7 giorni"), m_datePeso, m_assePeso);
    m_serieMedia->setPen(QPen(kColoreMedia, 1.2, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));

    m_serieObiettivo = serie<QLineSeries>(m_peso, QStringLiteral("Peso obiettivo"), m_datePeso, m_assePeso);
    QPen obiettivo(kColoreObiettivo, 1.8, Qt::DashLine);
    m_serieObiettivo->setPen(obiettivo);

    m_seriePrevisione = serie<QLineSeries>(m_peso, QStringLiteral("Previsione"), m_datePeso, m_assePeso);
    m_seriePrevisione->setPen(QPen(kColoreTendenza, 2, Qt::DashLine, Qt::RoundCap));

    m_serieGirovita = serie<QLineSeries>(m_peso, QStringLiteral("Girovita"), m_datePeso, m_asseGirovita);
    m_serieGirovita->setPen(QPen(kColoreGirovita, 1.5));
    m_serieGirovita->setPointsVisible(true);
    m_serieGirovita->setMarkerSize(3);

    m_kcal = nuovoGrafico();
    m_dateKcal = nuovoAsseDate(m_kcal);
    m_asseKcal = asseValori(m_kcal, Qt::AlignLeft, QStringLiteral("kcal del giorno"));
    // The bars are drawn by the view (VistaKcal); the series gives them their place in the legend.
    m_serieKcal = new QAreaSeries(new QLineSeries);
    m_serieKcal->setName(QStringLiteral("Totale kcal"));
    m_kcal->addSeries(m_serieKcal);
    m_serieKcal->attachAxis(m_dateKcal);
    m_serieKcal->attachAxis(m_asseKcal);
    m_serieKcal->setBrush(kColoreKcal);
    m_serieKcal->setPen(QPen(kColoreKcal, 1));

    new ui::Rettangolo(pan, QStringLiteral("shpGrafici"), kRiquadro, Qt::white, ui::colori::grano);
    grfPeso = new VistaPeso(m_peso, pan, m_datePeso, m_assePeso);
    grfPeso->setObjectName(QStringLiteral("grfPeso"));
    grfPeso->setGeometry(kPostoPeso);
    grfKcal = new VistaKcal(m_kcal, pan, m_dateKcal, m_asseKcal);
    grfKcal->setObjectName(QStringLiteral("grfKcal"));
    grfKcal->setGeometry(kPostoKcal);
    for (QChartView* v : { static_cast<QChartView*>(grfPeso), static_cast<QChartView*>(grfKcal) }) {
        v->setRenderHint(QPainter::Antialiasing);
        v->setFrameShape(QFrame::NoFrame);
        v->setStyleSheet(QStringLiteral("background: transparent"));
        v->setFocusPolicy(Qt::NoFocus);
    }
    grfPeso->setAccessibleName(QStringLiteral("Grafico del peso e del girovita"));
    grfKcal->setAccessibleName(QStringLiteral("Grafico delle kcal del giorno"));

    // Fixed plot areas: the two charts share their left and right edges, so a date stands at the
    // same place in both.
    const int larghezza = kPostoPeso.width() - kMargineSinistro - kMargineDestro;
    m_peso->setPlotArea(QRectF(
        kMargineSinistro, kMargineSopraPeso, larghezza, kPostoPeso.height() - kMargineSopraPeso - kMargineSotto));
    m_kcal->setPlotArea(QRectF(
        kMargineSinistro, kMargineSopraKcal, larghezza, kPostoKcal.height() - kMargineSopraKcal - kMargineSotto));
    // The legends stand above the plot areas, in the room left for them.
    for (QChart* chart : { m_peso, m_kcal }) {
        chart->legend()->detachFromChart();
        chart->legend()->setBackgroundVisible(false);
        chart->legend()->setGeometry(QRectF(kMargineSinistro, 4, larghezza, 28));
    }
}

void TfrmAndamento::carica()
{
    andamento::Raccolta raccolta;
    const QString percorso = Rifila(m_editor->fileArchivio());
    // The window writes nothing: a diary without its file is simply empty here.
    if (QFileInfo::exists(percorso)) {
        std::unique_ptr<FileSchede> file;
        try {
            file = ApriSchede(percorso);
            const qint64 n = NumeroSchede(*file);
            ControllaMemoriaSchede(n, qint64(sizeof(andamento::Rilevazione)));
            andamento::RaccogliSchede(*file, n, raccolta);
            ChiudiSchede(*file);
        } catch (const ArchivioError& e) {
            m_erroreLettura = e.text();
            if (file) {
                try {
                    ChiudiSchede(*file);
                } catch (const ArchivioError&) {
                }
            }
        }
    }
    m_dati = raccolta.calcola();
    m_previsione = andamento::CalcolaPrevisione(m_dati);
    m_fasce = m_dati.statura && m_dati.scala ? andamento::FascePeso(*m_dati.statura, *m_dati.scala)
                                             : QList<andamento::FasciaPeso>();
}

void TfrmAndamento::riempiGrafici()
{
    const auto& punti = m_dati.punti;
    const QDate oggi = impostazioni::oggi();
    const bool previsto = m_previsione.esito == andamento::Previsione::Esito::Data;
    // The dates reach the projected one, but by no more than half the diary's span (four weeks at
    // least), so that a far date does not squeeze the diary: the dashed line then leaves the chart
    // heading for the target, and the sentence below gives the date.
    QDate fine = punti.isEmpty() ? oggi : punti.last().data;
    if (previsto) {
        const qint64 margine = std::max<qint64>(28, punti.first().data.daysTo(fine) / 2);
        fine = std::min(m_previsione.arrivo, fine.addDays(margine));
    }
    m_asse
        = punti.isEmpty() ? andamento::PianoAsseDate(oggi, oggi) : andamento::PianoAsseDate(punti.first().data, fine);
    impostaAsseDate(m_datePeso, m_asse);
    impostaAsseDate(m_dateKcal, m_asse);

    // Four dots a pixel column at most, and four points of a line every two columns, which its
    // width hides: a long diary draws as fast as a short one. Every line point costs the toolkit
    // far more than a dot, both to place and to draw. The points are thinned as they are worked
    // out, so that a long diary's lists are never made.
    Istanti istanteDi;
    const double x0 = istanteDi(m_asse.inizio);
    const double x1 = istanteDi(m_asse.fine);
    const int colonne = int(m_peso->plotArea().width());
    const int tratti = std::max(1, colonne / 2);
    andamento::Sfoltitore rilevato(x0, x1, colonne), tendenza(x0, x1, tratti), media(x0, x1, tratti),
        girovita(x0, x1, tratti);
    QList<QPointF> obiettivo, kcal;
    kcal.reserve(punti.size());
    double pesoMin = qInf(), pesoMax = -qInf(), vitaMin = qInf(), vitaMax = -qInf(), kcalMax = 0;
    std::optional<double> ultimoObiettivo;
    double xUltimoObiettivo = 0;
    for (qsizetype i = 0; i < punti.size(); ++i) {
        const andamento::Rilevazione& p = punti.at(i);
        const double x = istanteDi(p.data);
        rilevato.aggiungi(QPointF(x, p.peso));
        pesoMin = std::min({ pesoMin, p.peso, m_dati.mediaMobile.at(i) });
        pesoMax = std::max({ pesoMax, p.peso, m_dati.mediaMobile.at(i) });
        // The average and the trend are one value per date.
        if (i + 1 == punti.size() || punti.at(i + 1).data != p.data) {
            media.aggiungi(QPointF(x, m_dati.mediaMobile.at(i)));
            tendenza.aggiungi(QPointF(x, m_dati.tendenza.at(i)));
        }
        if (p.obiettivo) {
            // The target holds until a sheet sets another: drawn as steps, not slopes, with a
            // point where it starts, where it changes and where it ends.
            if (!ultimoObiettivo)
                obiettivo.append(QPointF(x, *p.obiettivo));
            else if (*ultimoObiettivo != *p.obiettivo) {
                obiettivo.append(QPointF(x, *ultimoObiettivo));
                obiettivo.append(QPointF(x, *p.obiettivo));
            }
            xUltimoObiettivo = x;
            ultimoObiettivo = p.obiettivo;
            pesoMin = std::min(pesoMin, *p.obiettivo);
            pesoMax = std::max(pesoMax, *p.obiettivo);
        }
        if (p.girovita) {
            girovita.aggiungi(QPointF(x, *p.girovita));
            vitaMin = std::min(vitaMin, *p.girovita);
            vitaMax = std::max(vitaMax, *p.girovita);
        }
        if (p.kcal) {
            // One bar a date, as tall as the largest total of the date's sheets.
            const bool stessoGiorno = !kcal.isEmpty() && kcal.last().x() == x;
            if (!stessoGiorno)
                kcal.append(QPointF(x, *p.kcal));
            else if (kcal.last().y() < *p.kcal)
                kcal.last().setY(*p.kcal);
            kcalMax = std::max(kcalMax, *p.kcal);
        }
    }
    if (ultimoObiettivo && obiettivo.last().x() != xUltimoObiettivo)
        obiettivo.append(QPointF(xUltimoObiettivo, *ultimoObiettivo));
    QList<QPointF> previsione;
    if (previsto) {
        QPointF da(istanteDi(m_previsione.ultimo), m_previsione.ultimaTendenza);
        QPointF a(istanteDi(m_previsione.arrivo), *m_previsione.obiettivo);
        // A far date: the line stops where the dates do, on its way to the target. The screen
        // would cut it there anyway, but the printed picture has no such edge.
        if (a.x() > x1 && a.x() > da.x())
            a = QPointF(x1, da.y() + (a.y() - da.y()) * (x1 - da.x()) / (a.x() - da.x()));
        previsione = { da, a };
    }
    // The scales first, while the series still hold what they held: every change of a range
    // places each series' points anew, and then only the new points are placed, once.
    impostaScala(m_assePeso, pesoMin, pesoMax, 1, 50, 100);
    impostaScala(m_asseGirovita, vitaMin, vitaMax, 2, 60, 120);
    impostaScala(m_asseKcal, 0, std::max(kcalMax, 500.0), 0, 0, 2500);
    m_asseKcal->setMin(0);
    grfPeso->impostaRilevati(rilevato.punti());
    m_serieTendenza->replace(tendenza.punti());
    m_serieMedia->replace(media.punti());
    m_seriePrevisione->replace(previsione);
    m_serieObiettivo->replace(andamento::Sfoltisci(obiettivo, x0, x1, tratti));
    m_serieGirovita->replace(girovita.punti());
    // A dot for each measurement while they stand apart; packed closer than a few pixels they
    // would only thicken the line, at the cost of one marker each.
    m_serieGirovita->setPointsVisible(m_serieGirovita->count() * 4 <= int(m_peso->plotArea().width()));
    grfKcal->impostaBarre(std::move(kcal));

    grfPeso->impostaFasce(m_fasce);
}

void TfrmAndamento::showEvent(QShowEvent* event)
{
    ui::Dialogo::showEvent(event);
    if (event->spontaneous())
        return;
    if (m_pronto) {
        segnalaErrore();
        return;
    }
    // A long diary: read once the window has been painted with its empty charts (see event()),
    // or after a moment should no painting come.
    m_letturaInAttesa = true;
    QTimer::singleShot(250, this, &TfrmAndamento::leggiDopo);
}

bool TfrmAndamento::event(QEvent* event)
{
    const bool fatto = ui::Dialogo::event(event);
    if (event->type() == QEvent::Paint && m_letturaInAttesa) {
        m_letturaInAttesa = false;
        // The children are painted in the same pass: the reading comes after all of them.
        QTimer::singleShot(0, this, &TfrmAndamento::leggiDopo);
    }
    return fatto;
}

void TfrmAndamento::leggiDopo()
{
    if (m_pronto)
        return;
    m_letturaInAttesa = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    leggiERiempi();
    QApplication::restoreOverrideCursor();
    segnalaErrore();
}

void TfrmAndamento::segnalaErrore()
{
    if (m_erroreLettura.isEmpty())
        return;
    // Once the window stands: the chart shows what could be read, and the user is told it is not all.
    const QString errore = m_erroreLettura;
    m_erroreLettura.clear();
    QTimer::singleShot(0, this, [this, errore] {
        pesalibro::Messaggio(this, pesalibro::TipoMessaggio::Avviso,
            QStringLiteral("Attenzione: il diario non si è potuto leggere per intero, il grafico "
                           "mostra solo le schede lette.\r\n\r\n%1")
                .arg(errore));
    });
}

const QList<QPointF>& TfrmAndamento::rilevati() const
{
    return grfPeso->rilevati();
}

const QList<QPointF>& TfrmAndamento::barre() const
{
    return grfKcal->barre();
}

QByteArray TfrmAndamento::disegnoSvg() const
{
    const QSize alto = grfPeso->size();
    const QSize basso = grfKcal->size();
    const int spazio = grfKcal->y() - grfPeso->geometry().bottom() - 1;
    const QSize totale(std::max(alto.width(), basso.width()), alto.height() + spazio + basso.height());

    QByteArray svg;
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(totale);
    generator.setViewBox(QRect(QPoint(0, 0), totale));
    generator.setTitle(QStringLiteral("Andamento del peso"));
    // The screen's resolution, so that the texts keep the size the charts were laid out for.
    generator.setResolution(grfPeso->logicalDpiY());
    QPainter painter(&generator);
    painter.setRenderHint(QPainter::Antialiasing);
    grfPeso->QWidget::render(&painter, QPoint(0, 0), QRegion(), QWidget::DrawChildren);
    grfKcal->QWidget::render(&painter, QPoint(0, alto.height() + spazio), QRegion(), QWidget::DrawChildren);
    painter.end();
    return svg;
}

void TfrmAndamento::btnStampaClick()
{
    report::preparaAndamento(
        *repAndamento, m_editor->nomeDiario(), disegnoSvg(), lblNota->text(), lblPrevisione->text());
    repAndamento->Print(pesalibro::stampante(), this);
}

void TfrmAndamento::btnChiudiClick()
{
    close();
}

void apriAndamento(QWidget* owner, EditorScheda* editor)
{
    auto* w = new TfrmAndamento(owner, editor);
    ui::eseguiModale(w);
    delete w;
}
