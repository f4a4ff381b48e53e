// The trend window: what it reads and draws, that it writes nothing, its printout, and the record
// list's button that opens it. With PESALIBRO_SCREENSHOTS=<folder> the window showing a diary of
// more than a year is saved there as andamento.png.
#include "common/Archivi.h"
#include "common/Finti.h"
#include "common/SeamGuard.h"

#include "data/Impostazioni.h"
#include "platform/gui/MessageBoxes.h"
#include "report/Designs.h"
#include "report/Painter.h"
#include "report/Report.h"
#include "stampa/Stampa.h"
#include "ui/andamento/TfrmAndamento.h"
#include "ui/common/Modale.h"
#include "ui/riepdiario/TfrmRiepDiario.h"

#include <QApplication>
#include <QAreaSeries>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScatterSeries>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <QXYSeries>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

using pesalibro::FakeMessageBoxes;

namespace {

// A day of a man 178 cm tall aiming at 75 kg, weighed: its date and weight as typed.
campioni::Scheda foglio(const QString& data, const QString& peso)
{
    return campioni::Scheda()
        .con(Statura, QStringLiteral("178"))
        .con(Sesso, QStringLiteral("M"))
        .con(Obiettivo, QStringLiteral("75,00"))
        .con(Data, data)
        .con(Peso, peso);
}

// The same, with its date and weight as the editor writes them.
campioni::Scheda foglio(const QDate& data, double peso)
{
    return foglio(QString(), QString()).data(data).peso(peso);
}

// More than a year of a real diet: the weight drifts down with day-to-day noise and heavier
// weekends, the waist is measured on Sundays, the target is lowered once, a few days are skipped
// and a few sheets were saved without a weight.
QList<TScheda> diarioDiUnAnno()
{
    QRandomGenerator rng(20240101);
    QList<TScheda> schede;
    const QDate inizio(2024, 1, 8);
    double tendenza = 92.4;
    for (int giorno = 0; schede.size() < 400; ++giorno) {
        const QDate d = inizio.addDays(giorno);
        if (rng.bounded(12) == 0)
            continue; // a day without a sheet
        tendenza -= 0.028 * (1.0 - giorno / 700.0);
        const double fineSettimana = d.dayOfWeek() >= 6 ? 0.35 : 0.0;
        const double peso = tendenza + fineSettimana + (rng.generateDouble() - 0.5) * 0.9;
        const int vita = d.dayOfWeek() == 7 ? int(std::lround(104 - giorno * 0.022 + rng.bounded(2))) : 0;
        const int kcal = 1550 + rng.bounded(600) + (d.dayOfWeek() >= 6 ? 350 : 0);
        const bool senzaPeso = rng.bounded(80) == 0;
        schede.append(foglio(d, senzaPeso ? 0 : peso)
                          .con(Girovita, QString::number(vita))
                          .con(TotKcal_G1, QString::number(kcal))
                          .con(Obiettivo, giorno < 240 ? QStringLiteral("80,00") : QStringLiteral("78,00")));
    }
    return schede;
}

QList<QPointF> punti(QAbstractSeries* s)
{
    if (auto* area = qobject_cast<QAreaSeries*>(s))
        return area->upperSeries()->points();
    return static_cast<QXYSeries*>(s)->points();
}

QAbstractSeries* serieDi(QChart* chart, const QString& nome)
{
    for (QAbstractSeries* s : chart->series())
        if (s->name() == nome)
            return s;
    return nullptr;
}

double x(const QDate& d)
{
    return double(QDateTime(d, QTime(12, 0)).toMSecsSinceEpoch());
}

} // namespace

class TestFrmAndamento : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    FakeMessageBoxes m_messaggi;
    pesalibro::FakeStampante m_stampante;
    std::optional<SeamGuard> m_seams;
    EditorFinto m_editor;

    QString percorso() const { return m_dir->filePath(QStringLiteral("Rossi.dia")); }
    std::unique_ptr<TfrmAndamento> apri(const QList<TScheda>& schede)
    {
        if (!campioni::scriviDiario(percorso(), schede))
            return nullptr;
        auto w = std::make_unique<TfrmAndamento>(nullptr, &m_editor);
        w->show();
        return w;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_messaggi = FakeMessageBoxes();
        m_stampante = pesalibro::FakeStampante();
        m_seams.emplace(Sostituti {
            .messaggi = &m_messaggi, .stampante = &m_stampante, .oggi = [] { return QDate(2024, 3, 20); } });
        m_editor = EditorFinto();
        m_editor.file = QStringLiteral(" ") + percorso() + QStringLiteral("  ");
        m_editor.nome = QStringLiteral(" Rossi Mario - dieta ");
    }
    void cleanup() { m_seams.reset(); }

    void finestra()
    {
        auto w = apri({});
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral(" Andamento del peso"));
        QCOMPARE(w->size(), QSize(980, 680));
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lblNome"))->text(), QStringLiteral("Rossi Mario - dieta"));
        for (const char* name : { "btnStampa", "btnChiudi" }) {
            auto* b = w->findChild<QPushButton*>(QLatin1String(name));
            QVERIFY2(b, name);
            QCOMPARE(b->font().family(), QStringLiteral("Verdana"));
            QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
        }
        QStringList legenda;
        for (QChart* chart : { w->graficoPeso(), w->graficoKcal() })
            for (QLegendMarker* m : chart->legend()->markers())
                legenda << m->label();
        QCOMPARE(legenda,
            QStringList({ "Peso rilevato", "Tendenza", "Media mobile 7 giorni", "Peso obiettivo", "Previsione",
                "Girovita", "Totale kcal" }));
        QStringList assi;
        for (QChart* chart : { w->graficoPeso(), w->graficoKcal() })
            for (QAbstractAxis* a : chart->axes(Qt::Vertical))
                assi << a->titleText();
        QCOMPARE(assi, QStringList({ "Peso (kg)", "Girovita (cm)", "kcal del giorno" }));
        QCOMPARE(w->graficoPeso()->axes(Qt::Vertical).at(1)->alignment(), Qt::AlignRight);

        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnChiudi")), Qt::LeftButton);
        QVERIFY(!w->isVisible());
    }

    // The small diary of the data tests, read from its file: the points in date order, one average
    // per date, the target, the waist, the bars, the note, and nothing written.
    void serieDelDiario()
    {
        const QList<TScheda> schede = {
            foglio("10/03/2024", "80,00").con(Girovita, "95").con(TotKcal_G1, "2000"),
            foglio("05/03/2024", "81,00").con(Girovita, "96").con(TotKcal_G1, "1500"),
            foglio("32/13/2024", "79,00"),
            foglio("10/03/2024", "79,00").con(Girovita, "0").con(TotKcal_G1, "2400"),
            foglio("12/03/2024", "0,00"),
            foglio("18-03-2024", "78,50").con(Girovita, "94").con(TotKcal_G1, "1700").con(Obiettivo, "74,00"),
            foglio("18/03/2024", "78,50").con(Girovita, "0").con(TotKcal_G1, "900").con(Obiettivo, "74,00"),
        };
        auto w = apri(schede);
        QVERIFY(w);
        const QByteArray prima = contenuto(percorso());
        const QDateTime modificato = QFileInfo(percorso()).lastModified();

        QChart* peso = w->graficoPeso();
        const QDate d5(2024, 3, 5), d10(2024, 3, 10), d18(2024, 3, 18);
        QCOMPARE(w->rilevati(),
            QList<QPointF>({ { x(d5), 81 }, { x(d10), 80 }, { x(d10), 79 }, { x(d18), 78.5 }, { x(d18), 78.5 } }));
        QCOMPARE(punti(serieDi(peso, QStringLiteral("Media mobile 7 giorni"))),
            QList<QPointF>({ { x(d5), 81 }, { x(d10), 80 }, { x(d18), 78.5 } }));
        // 81, then a tenth of the way to the 10th's mean of 79,5, then to 78,5.
        QCOMPARE(punti(serieDi(peso, QStringLiteral("Tendenza"))),
            QList<QPointF>({ { x(d5), 81 }, { x(d10), 80.85 }, { x(d18), 80.615 } }));
        QVERIFY(punti(serieDi(peso, QStringLiteral("Previsione"))).isEmpty());
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lblPrevisione"))->text(),
            QStringLiteral("Ultime 4 settimane: dati ancora insufficienti per calcolare il ritmo. Non ci sono ancora "
                           "dati sufficienti per prevedere quando sarà raggiunto il peso obiettivo di 74,00 kg."));
        QCOMPARE(w->fasce().size(), andamento::FascePeso(178, ScalaImc::Uomo).size());
        // The target holds until the sheet that lowers it.
        QCOMPARE(punti(serieDi(peso, QStringLiteral("Peso obiettivo"))),
            QList<QPointF>({ { x(d5), 75 }, { x(d18), 75 }, { x(d18), 74 } }));
        QCOMPARE(punti(serieDi(peso, QStringLiteral("Girovita"))),
            QList<QPointF>({ { x(d5), 96 }, { x(d10), 95 }, { x(d18), 94 } }));
        // One bar a day, as tall as the day's largest total.
        QCOMPARE(w->barre(), QList<QPointF>({ { x(d5), 1500 }, { x(d10), 2400 }, { x(d18), 1700 } }));
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lblNota"))->text(),
            QStringLiteral("2 schede senza data o peso valido non sono nel grafico."));
        // The three bars are drawn, each some pixels wide, the tallest the tallest.
        const QImage kcal = w->findChild<QChartView*>(QStringLiteral("grfKcal"))->grab().toImage();
        QList<int> colonne;
        for (int xx = 0; xx < kcal.width(); ++xx)
            for (int yy = 0; yy < kcal.height(); ++yy)
                if (QColor(kcal.pixel(xx, yy)) == QColor(0xE0, 0x9A, 0x3A)) {
                    colonne << yy;
                    break;
                }
        QVERIFY2(colonne.size() >= 3 * 10, qPrintable(QString::number(colonne.size())));
        QVERIFY(*std::min_element(colonne.begin(), colonne.end()) < kcal.height() / 2);

        // Both charts over the same dates, every point inside them, every value inside its scale.
        auto* datePeso = qobject_cast<QDateTimeAxis*>(peso->axes(Qt::Horizontal).value(0));
        auto* dateKcal = qobject_cast<QDateTimeAxis*>(w->graficoKcal()->axes(Qt::Horizontal).value(0));
        QVERIFY(datePeso && dateKcal);
        QCOMPARE(datePeso->min(), dateKcal->min());
        QCOMPARE(datePeso->max(), dateKcal->max());
        QCOMPARE(datePeso->format(), QStringLiteral("dd/MM/yyyy"));
        QVERIFY(datePeso->min().date() < d5 && datePeso->max().date() > d18);
        QCOMPARE(peso->plotArea().left(), w->graficoKcal()->plotArea().left());
        QCOMPARE(peso->plotArea().right(), w->graficoKcal()->plotArea().right());
        auto* assePeso = qobject_cast<QValueAxis*>(peso->axes(Qt::Vertical).value(0));
        QVERIFY(assePeso->min() < 74 && assePeso->max() > 81);
        auto* asseKcal = qobject_cast<QValueAxis*>(w->graficoKcal()->axes(Qt::Vertical).value(0));
        QCOMPARE(asseKcal->min(), 0.0);
        QVERIFY(asseKcal->max() >= 2000);

        w->close();
        w.reset();
        QCOMPARE(contenuto(percorso()), prima);
        QCOMPARE(QFileInfo(percorso()).lastModified(), modificato);
        QVERIFY(m_messaggi.mostrati.isEmpty());
    }

    void diarioVuoto_data()
    {
        QTest::addColumn<bool>("fileEsiste");
        QTest::newRow("empty file") << true;
        QTest::newRow("missing file") << false;
    }
    void diarioVuoto()
    {
        QFETCH(bool, fileEsiste);
        if (fileEsiste)
            QVERIFY(campioni::scriviDiario(percorso(), {}));
        TfrmAndamento w(nullptr, &m_editor);
        w.show();
        QVERIFY(w.dati().punti.isEmpty());
        for (QAbstractSeries* s : w.graficoPeso()->series() + w.graficoKcal()->series())
            QVERIFY(punti(s).isEmpty());
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lblNota"))->text(),
            QStringLiteral("Tutte le schede sono nel grafico."));
        // Today's week, so the empty chart still has dates.
        const QDate oggi = impostazioni::oggi();
        QVERIFY(w.asseDate().inizio < oggi && w.asseDate().fine > oggi);
        QTest::qWait(10);
        QVERIFY(m_messaggi.mostrati.isEmpty());
        QCOMPARE(QFileInfo::exists(percorso()), fileEsiste);
    }

    // A diary that cannot be read is not passed off as an empty one.
    void diarioIlleggibile()
    {
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Rossi.dia")));
        TfrmAndamento w(nullptr, &m_editor);
        w.show();
        QTRY_COMPARE(m_messaggi.mostrati.size(), 1);
        QCOMPARE(m_messaggi.mostrati[0].tipo, pesalibro::TipoMessaggio::Avviso);
        QVERIFY(m_messaggi.mostrati[0].testo.startsWith(
            QStringLiteral("Attenzione: il diario non si è potuto leggere per intero")));
        QVERIFY(w.dati().punti.isEmpty());
    }

    // One landscape page: the diary's name, the charts as a picture that really draws, the note and
    // the print date.
    void stampa()
    {
        auto w = apri({ foglio(QDate(2024, 3, 1), 82), foglio(QDate(2024, 3, 8), 81.2),
            foglio(QString(), QStringLiteral("81,00")) });
        QVERIFY(w);
        m_stampante.filePdf = m_dir->filePath(QStringLiteral("andamento.pdf"));
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnStampa")), Qt::LeftButton);
        QCOMPARE(m_stampante.stampati.size(), 1);
        QVERIFY(w->isVisible());
        const report::PreparedReport& r = m_stampante.stampati[0];
        QCOMPARE(r.title, QStringLiteral("Andamento del peso"));
        QCOMPARE(r.pages.size(), 1);
        const report::PreparedPage& page = r.pages[0];
        QCOMPARE(page.orientation, QPageLayout::Landscape);
        QCOMPARE(page.paperMm, QSizeF(210, 297));

        const report::PreparedItem* titolo = page.find(QStringLiteral("txtTitolo"));
        const report::PreparedItem* grafico = page.find(QStringLiteral("imgGrafico"));
        const report::PreparedItem* nota = page.find(QStringLiteral("txtNota"));
        const report::PreparedItem* piede = page.find(QStringLiteral("txtPagina"));
        const report::PreparedItem* previsione = page.find(QStringLiteral("txtPrevisione"));
        QVERIFY(titolo && grafico && nota && piede && previsione);
        QCOMPARE(
            previsione->text().join(QLatin1Char(' ')), w->findChild<QLabel*>(QStringLiteral("lblPrevisione"))->text());
        QCOMPARE(titolo->text(), QStringList { "Rossi Mario - dieta" });
        QCOMPARE(nota->text(), QStringList { "1 scheda senza data o peso valido non è nel grafico." });
        QCOMPARE(piede->text(),
            QStringList { "Stampa eseguita in data 20" + QString(impostazioni::separatoreData()) + "03"
                + QString(impostazioni::separatoreData()) + "2024" });
        // Top to bottom, within the printable area (10 mm margins).
        const double margine = 10 * report::kUnitaPerMm;
        QVERIFY(titolo->box.bottom() <= grafico->box.top());
        QVERIFY(grafico->box.bottom() <= nota->box.top());
        QVERIFY(nota->box.bottom() <= previsione->box.top());
        QVERIFY(previsione->box.bottom() <= piede->box.top());
        QVERIFY(piede->box.bottom() <= page.size().height() - margine);
        QVERIFY(grafico->box.width() > 1000);
        QVERIFY(grafico->pictureData.contains("<svg"));

        // Drawn, the picture holds the trend line's colour.
        QImage image(page.size().toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            report::paintPage(p, page, 1.0);
        }
        int linea = 0;
        const QRect area = grafico->box.toRect();
        for (int yy = area.top(); yy < area.bottom(); yy += 2)
            for (int xx = area.left(); xx < area.right(); xx += 2)
                if (QColor(image.pixel(xx, yy)).name() == QLatin1String("#1f4e79"))
                    ++linea;
        QVERIFY2(linea > 20, qPrintable(QString::number(linea)));

        QFile pdf(m_stampante.filePdf);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
    }

    // Two months of a steady diet with the height and sex known: the trend's projection to the
    // target as a dashed line and a sentence, the index bands of the calculator behind the weight,
    // on screen and on the printed page.
    void previsioneEFasce()
    {
        QList<TScheda> schede;
        const QDate inizio(2024, 1, 1);
        for (int g = 0; g < 60; ++g)
            schede << foglio(inizio.addDays(g), 90 - 0.05 * g)
                          .con(Obiettivo, QStringLiteral("86,50"))
                          .con(Statura, QStringLiteral("175"))
                          .con(Sesso, QStringLiteral("M"));
        auto w = apri(schede);
        QVERIFY(w);
        const andamento::Previsione& p = w->previsione();
        QCOMPARE(p.esito, andamento::Previsione::Esito::Data);
        QCOMPARE(p.ultimo, inizio.addDays(59));
        QCOMPARE(punti(serieDi(w->graficoPeso(), QStringLiteral("Previsione"))),
            QList<QPointF>({ { x(p.ultimo), p.ultimaTendenza }, { x(p.arrivo), 86.5 } }));
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lblPrevisione"))->text(),
            QStringLiteral("%1. Al ritmo attuale il peso obiettivo di 86,50 kg sarà raggiunto intorno al %2.")
                .arg(andamento::TestoRitmo(p), p.arrivo.toString(QStringLiteral("dd/MM/yyyy"))));
        // Due within half the diary's span after its last day: the dates reach it.
        QVERIFY(p.arrivo < p.ultimo.addDays(60 / 2));
        QVERIFY(w->asseDate().fine > p.arrivo);

        // The calculator's bands for 175 cm and the men's scale.
        const QList<andamento::FasciaPeso> attese = andamento::FascePeso(175, ScalaImc::Uomo);
        QCOMPARE(w->fasce().size(), attese.size());
        for (qsizetype i = 0; i < attese.size(); ++i)
            QCOMPARE(w->fasce()[i].verdetto, attese[i].verdetto);
        // 88,5 kg at 175 cm is an index of 28,9: "SEI SOVRAPPESO!" fills the plot's left edge, where
        // the series leave it blank, and its name is written at the right.
        QChart* peso = w->graficoPeso();
        auto* vista = w->findChild<QChartView*>(QStringLiteral("grfPeso"));
        const QImage schermo = vista->grab().toImage();
        const QRectF area = peso->plotArea();
        auto* asse = qobject_cast<QValueAxis*>(peso->axes(Qt::Vertical).value(0));
        const double yy = area.bottom() - (88.5 - asse->min()) / (asse->max() - asse->min()) * area.height();
        QCOMPARE(QColor(schermo.pixel(int(area.left()) + 3, int(yy))), QColor(0xFC, 0xEB, 0xD4));

        m_stampante.filePdf = m_dir->filePath(QStringLiteral("andamento.pdf"));
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnStampa")), Qt::LeftButton);
        QCOMPARE(m_stampante.stampati.size(), 1);
        const report::PreparedPage& page = m_stampante.stampati[0].pages[0];
        QCOMPARE(page.find(QStringLiteral("txtPrevisione"))->text().join(QLatin1Char(' ')),
            w->findChild<QLabel*>(QStringLiteral("lblPrevisione"))->text());
        QImage stampa(page.size().toSize(), QImage::Format_RGB32);
        stampa.fill(Qt::white);
        {
            QPainter painter(&stampa);
            report::paintPage(painter, page, 1.0);
        }
        int fascia = 0;
        const QRect box = page.find(QStringLiteral("imgGrafico"))->box.toRect();
        for (int yy2 = box.top(); yy2 < box.bottom(); yy2 += 2)
            for (int xx = box.left(); xx < box.right(); xx += 2)
                if (QColor(stampa.pixel(xx, yy2)) == QColor(0xFC, 0xEB, 0xD4))
                    ++fascia;
        QVERIFY2(fascia > 100, qPrintable(QString::number(fascia)));

        // Without a readable height or a sex, no bands.
        for (TScheda& s : schede)
            s[Statura] = QStringLiteral("1,75");
        w = apri(schede);
        QVERIFY(w->fasce().isEmpty());
        for (TScheda& s : schede) {
            s[Statura] = QStringLiteral("175");
            s[Sesso] = QString();
        }
        w = apri(schede);
        QVERIFY(w->fasce().isEmpty());
    }

    // A long diary: the window stands before the diary is read, then fills.
    void diarioLungoLettoDopo()
    {
        QList<TScheda> schede;
        const QDate inizio(2000, 1, 1);
        for (int i = 0; i < 6000; ++i)
            schede << foglio(inizio.addDays(i), 80);
        QVERIFY(campioni::scriviDiario(percorso(), schede));
        TfrmAndamento w(nullptr, &m_editor);
        QVERIFY(!w.pronto());
        w.show();
        QVERIFY(!w.pronto());
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY(w.pronto());
        QCOMPARE(w.dati().punti.size(), 6000);
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lblNota"))->text(),
            QStringLiteral("Tutte le schede sono nel grafico."));
    }

    // A picture held in memory prints like a resource: SVG or PNG, centred, keeping its aspect.
    void immagineInMemoria_data()
    {
        QTest::addColumn<QByteArray>("dati");
        QTest::newRow("svg") << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\">"
                                           "<rect width=\"20\" height=\"10\" fill=\"#ff0000\"/></svg>");
        QImage png(20, 10, QImage::Format_RGB32);
        png.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        png.save(&buffer, "PNG");
        QTest::newRow("png") << bytes;
    }
    void immagineInMemoria()
    {
        QFETCH(QByteArray, dati);
        report::Report rep(QStringLiteral("prova"));
        report::Page* page = rep.addPage(QStringLiteral("Page"), QSizeF(100, 100), QPageLayout::Portrait, QMarginsF());
        report::Picture* pic = page->addPicture(QStringLiteral("img"), QRectF(0, 0, 200, 200), QString());
        pic->dati = dati;
        rep.PrepareReport(true);
        const report::PreparedItem* item = rep.Prepared().pages.value(0).find(QStringLiteral("img"));
        QVERIFY(item);
        QCOMPARE(item->pictureData, dati);
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            report::paintPage(p, rep.Prepared().pages[0], 1.0);
        }
        // 200 x 100 in the middle of the 200 x 200 box.
        QCOMPARE(QColor(image.pixel(100, 100)), QColor(Qt::red));
        QCOMPARE(QColor(image.pixel(5, 55)), QColor(Qt::red));
        QCOMPARE(QColor(image.pixel(100, 40)), QColor(Qt::white));
        QCOMPARE(QColor(image.pixel(100, 160)), QColor(Qt::white));
    }

    // The record list's Grafico button: between Chiudi and Stampa, after Stampa in the tab order,
    // opening the trend window modally over the list.
    void pulsanteDellaLista()
    {
        QVERIFY(campioni::scriviDiario(percorso(), { foglio(QDate(2024, 3, 1), 82) }));
        TfrmRiepDiario lista(nullptr, &m_editor);
        lista.show();
        auto* b = lista.findChild<QPushButton*>(QStringLiteral("btnGrafico"));
        QVERIFY(b);
        QCOMPARE(b->text(), QStringLiteral("Grafico"));
        QCOMPARE(b->geometry(), QRect(342, 488, 150, 30));
        QCOMPARE(b->font().family(), QStringLiteral("Verdana"));
        QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(lista.findChild<QPushButton*>(QStringLiteral("btnStampa"))->nextInFocusChain(), b);

        QString titolo;
        int punti = -1;
        bool modale = false;
        ui::impostaGestoreModale([&](QDialog* d) {
            titolo = d->windowTitle();
            modale = d->isModal() && d->parentWidget() == &lista;
            if (auto* a = qobject_cast<TfrmAndamento*>(d))
                punti = int(a->dati().punti.size());
        });
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(titolo, QStringLiteral(" Andamento del peso"));
        QVERIFY(modale);
        QCOMPARE(punti, 1);
        QVERIFY(lista.isVisible());
    }

    // Decades of sheets: the charts draw at most a few points a pixel, keeping the extremes.
    void diarioLunghissimo()
    {
        QList<TScheda> schede;
        const QDate inizio(1990, 1, 1);
        for (int i = 0; i < 12000; ++i)
            schede << foglio(inizio.addDays(i), i == 7000 ? 99.9 : 80 + (i % 37) / 10.0);
        auto w = apri(schede);
        QVERIFY(w);
        // Read once the window is on screen.
        QTRY_VERIFY(w->pronto());
        QCOMPARE(w->dati().punti.size(), 12000);
        const QList<QPointF> disegnati = w->rilevati();
        QVERIFY(disegnati.size() < 12000);
        QVERIFY(disegnati.size() <= int(w->graficoPeso()->plotArea().width()) * 4);
        QVERIFY(disegnati.contains(QPointF(x(inizio.addDays(7000)), 99.9)));
        QCOMPARE(disegnati.first(), QPointF(x(inizio), 80));
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lblNota"))->text(),
            QStringLiteral("Tutte le schede sono nel grafico."));
        // On screen the lone highest weighing is a dot of its own, where the chart places it, and
        // the trend line is thinned too.
        QChart* peso = w->graficoPeso();
        const QImage schermo = w->findChild<QChartView*>(QStringLiteral("grfPeso"))->grab().toImage();
        const QPointF picco = peso->mapToPosition(QPointF(x(inizio.addDays(7000)), 99.9), peso->series().first());
        const QColor puntino(0x8F, 0xB3, 0xD9);
        QCOMPARE(QColor(schermo.pixel(qRound(picco.x()), qRound(picco.y()))), puntino);
        QVERIFY(QColor(schermo.pixel(qRound(picco.x()), qRound(picco.y()) - 6)) != puntino);
        for (QAbstractSeries* s : peso->series())
            QVERIFY(punti(s).size() <= int(peso->plotArea().width()) * 4);
    }

    void unAnnoDiDiario()
    {
        const QList<TScheda> schede = diarioDiUnAnno();
        auto w = apri(schede);
        QVERIFY(w);
        const int esclusi = w->dati().esclusi;
        QVERIFY(esclusi > 0);
        QCOMPARE(w->dati().punti.size() + esclusi, 400);
        QCOMPARE(w->asseDate().formato, QStringLiteral("MM/yyyy"));
        // The target is due after the last date shown: the dashed line stops at the chart's edge,
        // on its way there, on screen and on the printed picture alike.
        const andamento::Previsione& p = w->previsione();
        QCOMPARE(p.esito, andamento::Previsione::Esito::Data);
        QVERIFY(p.arrivo > w->asseDate().fine);
        const QList<QPointF> linea = punti(serieDi(w->graficoPeso(), QStringLiteral("Previsione")));
        QCOMPARE(linea.size(), 2);
        QCOMPARE(linea[0], QPointF(x(p.ultimo), p.ultimaTendenza));
        QCOMPARE(linea[1].x(), x(w->asseDate().fine));
        const double pendenza = (*p.obiettivo - p.ultimaTendenza) / (x(p.arrivo) - x(p.ultimo));
        QVERIFY(qAbs(linea[1].y() - (p.ultimaTendenza + pendenza * (linea[1].x() - linea[0].x()))) < 1e-9);
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lblNota"))->text(),
            QStringLiteral("%1 schede senza data o peso valido non sono nel grafico.").arg(esclusi));
        const QString cartella = qEnvironmentVariable("PESALIBRO_SCREENSHOTS");
        if (!cartella.isEmpty()) {
            QDir().mkpath(cartella);
            QVERIFY(w->grab().save(QDir(cartella).filePath(QStringLiteral("andamento.png"))));
            m_stampante.filePdf = QDir(cartella).filePath(QStringLiteral("andamento.pdf"));
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnStampa")), Qt::LeftButton);
        }
    }
};

QTEST_MAIN(TestFrmAndamento)
#include "tst_frmandamento.moc"
