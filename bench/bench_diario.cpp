// The editor's record operations on a large diary beside the same operations on a diary of ten
// sheets: First, Next from the middle, Last, Save over a sheet and Save of a new sheet. The real
// TfrmDiario is driven through its command pictures, with message boxes answered by a fake.
//   build/bench/bench_diario [sheets] [repetitions]     (default 100000 and 101)
#include "Banco.h"

#include "common/Finti.h"
#include "data/Impostazioni.h"
#include "platform/gui/MessageBoxes.h"
#include "ui/avvio/TfrmAvvio.h"
#include "ui/common/Finestre.h"
#include "ui/diario/TfrmDiario.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// One editor on one diary, shown, with the start screen it returns to.
struct Banco
{
    // Members are initialised in declaration order, so finestre must come before avvio, which
    // takes it in its initialiser.
    Finestre finestre;
    TfrmAvvio avvio { finestre };
    std::unique_ptr<TfrmDiario> editor;
    qint64 schede = 0;

    // The order matters: the folder, with its separator, and the start screen are set in finestre
    // before the editor is built from it. The editor is then registered and given a .dia and .ini
    // of the same name. It is shown and waited for until exposed, so the clicks land on a real
    // window.
    Banco(const QString& folder, const QString& nome, qint64 n)
        : schede(n)
    {
        finestre.cartella = Finestre::cartellaConSeparatore(folder);
        finestre.frmAvvio = &avvio;
        editor = std::make_unique<TfrmDiario>(finestre);
        finestre.frmDiario = editor.get();
        editor->impostaDiario(
            finestre.cartella + nome + QStringLiteral(".dia"), finestre.cartella + nome + QStringLiteral(".ini"), nome);
        editor->show();
        (void)QTest::qWaitForWindowExposed(editor.get());
    }

    // Finds the control by object name anywhere under the editor and clicks its centre; a missing
    // name ends the run with qFatal.
    void clicca(const char* nome)
    {
        QWidget* w = editor->findChild<QWidget*>(QLatin1String(nome));
        if (!w)
            qFatal("no control %s", nome);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    // The editor's position label, which the checks compare against: First expects "1", Last
    // expects the sheet count.
    QString posizione() const { return editor->findChild<QLabel*>(QStringLiteral("lblPosizione"))->text(); }
};

struct Operazione
{
    const char* nome;
    // prepara moves the editor to where the operation starts; only esegui sits inside the timer,
    // and verifica runs after it stops.
    std::function<void(Banco&)> prepara; // not timed
    std::function<void(Banco&)> esegui; // timed
    std::function<bool(Banco&)> verifica;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int ripetizioni = argc > 2 ? std::atoi(argv[2]) : 101;

    QTemporaryDir dir;
    if (!banco::scriviDiario(dir.filePath(QStringLiteral("Grande.dia")), n)
        || !banco::scriviDiario(dir.filePath(QStringLiteral("Piccolo.dia")), 10)) {
        std::fprintf(stderr, "cannot write the diaries\n");
        return 1;
    }
    pesalibro::FakeMessageBoxes messaggi;
    pesalibro::impostaMessaggi(&messaggi);
    impostazioni::Applica();

    Banco grande(dir.path(), QStringLiteral("Grande"), n);
    Banco piccolo(dir.path(), QStringLiteral("Piccolo"), 10);
    // The middle sheet, e.g. 50000 of 100000 or 5 of 10; Next from there expects "50001" or "6",
    // Save over it expects the same "50000" or "5".
    auto centro = [](const Banco& b) { return b.schede / 2; };

    const std::vector<Operazione> operazioni = {
        { "First", [](Banco&) {}, [](Banco& b) { b.clicca("cmdPrimo"); },
            [](Banco& b) { return b.posizione() == QLatin1String("1"); } },
        { "Next at the middle sheet", [&](Banco& b) { b.editor->impostaPosizione(centro(b)); },
            [](Banco& b) { b.clicca("cmdAvanti"); },
            [](Banco& b) { return b.posizione() == QString::number(b.schede / 2 + 1); } },
        { "Last", [](Banco&) {}, [](Banco& b) { b.clicca("cmdUltimo"); },
            [](Banco& b) { return b.posizione() == QString::number(b.schede); } },
        { "Save over a sheet (fsync)", [&](Banco& b) { b.editor->impostaPosizione(centro(b)); },
            [](Banco& b) { b.clicca("cmdSalva"); },
            [&](Banco& b) { return b.posizione() == QString::number(centro(b)); } },
        { "Save a new sheet (fsync)", [](Banco& b) { b.clicca("cmdNuovo"); },
            [](Banco& b) {
                b.clicca("cmdSalva");
                ++b.schede;
            },
            [](Banco& b) { return b.posizione() == QString::number(b.schede); } },
    };

    std::printf(
        "editor operations, diary of %d sheets beside a diary of 10 (median of %d, interleaved)\n", n, ripetizioni);
    bool tutteCorrette = true;
    for (const Operazione& op : operazioni) {
        std::vector<double> suGrande, suPiccolo;
        bool corretta = true;
        for (int i = 0; i < ripetizioni; ++i) {
            // The large and small diaries take turns in every repetition, so any drift of the
            // machine falls on both sides alike.
            for (Banco* b : { &grande, &piccolo }) {
                op.prepara(*b);
                // Cleared before each run, so the check counts only the message boxes this one
                // operation raised; more than one marks it wrong.
                messaggi.mostrati.clear();
                QElapsedTimer t;
                t.start();
                op.esegui(*b);
                const double ms = banco::millisecondi(t);
                (b == &grande ? suGrande : suPiccolo).push_back(ms);
                corretta = corretta && op.verifica(*b) && messaggi.mostrati.size() <= 1;
            }
        }
        tutteCorrette = tutteCorrette && corretta;
        const std::string nome = std::string(op.nome) + (corretta ? "" : " (WRONG RESULT)");
        // The operation holds its target when the large diary's median is at most 1.5 times the
        // small one's.
        banco::riga(nome.c_str(), banco::mediana(suGrande), "ms", "same on 10 sheets", banco::mediana(suPiccolo), 1.5);
    }

    grande.editor->hide();
    piccolo.editor->hide();
    pesalibro::impostaMessaggi(nullptr);
    // Exits with 2 if any operation gave a wrong result, so a script can tell a wrong result apart
    // from a slow one.
    return tutteCorrette ? 0 : 2;
}
