// The trend window of a large diary beside the same window for a diary of 100 sheets: from the
// click on the record list's Grafico to the window's first painting (on screen) and to its last
// painting (everything drawn: trend, bands, projection, bars), both taken from the paint events
// the window's widgets receive. Also the paintings of each chart, to show none is drawn twice.
// A long diary's window shows its empty charts first and paints them once more with the data.
//   build/bench/bench_andamento [sheets...] [-r repetitions]     (default 2000 100000, 7)
// With BENCH_TRACCIA set, every painting of the window's widgets is listed on stderr.
#include "Banco.h"

#include "common/Finti.h"
#include "data/Impostazioni.h"
#include "platform/gui/MessageBoxes.h"
#include "ui/andamento/TfrmAndamento.h"
#include "ui/common/Modale.h"
#include "ui/riepdiario/TfrmRiepDiario.h"

#include <QApplication>
#include <QChartView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace {

// Notes when the trend window's widgets are painted, relative to the click.
class Pitture : public QObject
{
public:
    explicit Pitture(const QElapsedTimer& orologio)
        : m_orologio(orologio)
    {
    }
    double prima = -1; // ms
    double ultima = -1; // ms
    int peso = 0; // paintings of the weight chart
    int kcal = 0; // paintings of the kcal chart

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (qobject_cast<TfrmAndamento*>(w->window())) {
                const double ms = double(m_orologio.nsecsElapsed()) / 1e6;
                if (prima < 0)
                    prima = ms;
                ultima = ms;
                if (qEnvironmentVariableIsSet("BENCH_TRACCIA"))
                    std::fprintf(
                        stderr, "%8.1f %s %s\n", ms, w->metaObject()->className(), qPrintable(w->objectName()));
                if (auto* v = qobject_cast<QChartView*>(w->parentWidget())) {
                    if (v->objectName() == QLatin1String("grfPeso"))
                        ++peso;
                    else if (v->objectName() == QLatin1String("grfKcal"))
                        ++kcal;
                }
            }
        }
        return false;
    }

private:
    const QElapsedTimer& m_orologio;
};

struct Misura
{
    double primaMs = 0;
    double ultimaMs = 0;
    int pitturePeso = 0;
    int pittureKcal = 0;
    qsizetype punti = 0;
};

// The list of a diary, its Grafico clicked, the trend window left to draw until nothing more is
// painted for a while (the waiting is not counted: the figures are the paint events' times).
Misura apriGrafico(banco::EditorDiBanco& editor)
{
    TfrmRiepDiario lista(nullptr, &editor);
    lista.show();
    (void)QTest::qWaitForWindowExposed(&lista);
    auto* btnGrafico = lista.findChild<QPushButton*>(QStringLiteral("btnGrafico"));

    QElapsedTimer orologio;
    Pitture pitture(orologio);
    Misura m;
    ui::impostaGestoreModale([&](QDialog* d) {
        auto* w = qobject_cast<TfrmAndamento*>(d);
        if (!w)
            qFatal("not the trend window");
        QElapsedTimer quiete;
        quiete.start();
        double ultimaVista = -1;
        while (!w->pronto() || quiete.elapsed() < 300) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (pitture.ultima != ultimaVista) {
                ultimaVista = pitture.ultima;
                quiete.restart();
            }
        }
        m.punti = w->dati().punti.size();
        w->close();
    });
    qApp->installEventFilter(&pitture);
    orologio.start();
    QTest::mouseClick(btnGrafico, Qt::LeftButton);
    qApp->removeEventFilter(&pitture);
    ui::impostaGestoreModale({});
    m.primaMs = pitture.prima;
    m.ultimaMs = pitture.ultima;
    m.pitturePeso = pitture.peso;
    m.pittureKcal = pitture.kcal;
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<int> misure;
    int ripetizioni = 7;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "-r" && i + 1 < argc)
            ripetizioni = std::atoi(argv[++i]);
        else
            misure.push_back(std::atoi(argv[i]));
    }
    if (misure.empty())
        misure = { 2000, 100000 };

    pesalibro::FakeMessageBoxes messaggi;
    pesalibro::impostaMessaggi(&messaggi);
    impostazioni::Applica();
    impostazioni::impostaOrologio([] { return QDate(2024, 3, 20); });

    QTemporaryDir dir;
    auto diario = [&](int n) {
        const QString path = dir.filePath(QStringLiteral("D%1.dia").arg(n));
        if (!banco::scriviDiario(path, n))
            qFatal("cannot write the diary");
        auto e = std::make_unique<banco::EditorDiBanco>();
        e->file = path;
        return e;
    };
    auto base = diario(100);
    apriGrafico(*base); // the first window pays for fonts and caches

    std::printf("trend window from the click on Grafico, beside a diary of 100 sheets (median of %d, interleaved)\n",
        ripetizioni);
    bool corretto = true;
    for (const int n : misure) {
        auto grande = diario(n);
        std::vector<double> primaG, ultimaG, primaB, ultimaB;
        Misura ultimaMisura;
        for (int r = 0; r < ripetizioni; ++r) {
            const Misura b = apriGrafico(*base);
            const Misura g = apriGrafico(*grande);
            corretto = corretto && b.punti == 100 && g.punti == n;
            primaB.push_back(b.primaMs);
            ultimaB.push_back(b.ultimaMs);
            primaG.push_back(g.primaMs);
            ultimaG.push_back(g.ultimaMs);
            ultimaMisura = g;
        }
        const double obiettivo = n <= 2000 ? 3 : 6;
        const std::string fine = std::to_string(n) + " sheets: last painting";
        const std::string inizio = std::to_string(n) + " sheets: first painting";
        banco::riga(fine.c_str(), banco::mediana(ultimaG), "ms", "100 sheets: last painting", banco::mediana(ultimaB),
            obiettivo);
        banco::riga(inizio.c_str(), banco::mediana(primaG), "ms", "100 sheets: first painting", banco::mediana(primaB));
        banco::limite(inizio.c_str(), banco::mediana(primaG), "ms", 100);
        std::printf("%-34s weight chart painted %d time(s), kcal chart %d time(s)\n", "", ultimaMisura.pitturePeso,
            ultimaMisura.pittureKcal);
    }
    pesalibro::impostaMessaggi(nullptr);
    return corretto ? 0 : 2;
}
