// The print seam: the test double, the printer set-up, the pages and copies printed, and the
// real print dialog when no printer is installed.
#include "common/Finti.h"
#include "data/Impostazioni.h"
#include "platform/gui/MessageBoxes.h"
#include "report/Designs.h"
#include "stampa/Stampa.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace pesalibro;

namespace {

// Returns the program's full path from PATH, or an empty string when it is not installed; callers
// check isEmpty() to skip checks that need it.
QString eseguibile(const QString& name)
{
    return QStandardPaths::findExecutable(name);
}

// The number of pages of a PDF file as pdfinfo reads it, or -1.
int pagineDelPdf(const QString& path)
{
    QProcess p;
    // When pdfinfo is missing the program name is empty, the start fails, waitForFinished returns
    // false and the result is -1.
    p.start(eseguibile(QStringLiteral("pdfinfo")), { path });
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return -1;
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    // pdfinfo prints a "Pages:" line followed by spaces and the count, which is the one number
    // captured here.
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString testoPdf(const QString& path)
{
    QProcess p;
    // -layout keeps the text in place and "-" sends it to standard output; pdftotext separates
    // pages with a form feed, which stampaIntervalloECopie splits on.
    p.start(eseguibile(QStringLiteral("pdftotext")), { QStringLiteral("-layout"), path, QStringLiteral("-") });
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A list report of three pages whose lines name their page.
std::unique_ptr<report::Report> elencoDiTrePagine()
{
    auto rep = report::creaRepRiepilogo();
    QStringList rows;
    // 119 rows: rows 1–53 are tagged pagina1, 54–109 pagina2 and 110–119 pagina3, so each printed
    // page's text carries one tag and the tests can tell pages apart.
    for (int i = 1; i <= 53 + 56 + 10; ++i)
        rows.append(QStringLiteral("riga %1 pagina%2").arg(i).arg(i <= 53 ? 1 : i <= 109 ? 2 : 3));
    report::preparaRiepilogo(*rep, QStringLiteral("Diario"), rows);
    return rep;
}

// Runs `action` on the print dialog once it shows.
void quandoAppareIlDialogo(std::function<void(QPrintDialog*)> action)
{
    // The timer is parented to qApp and polls every 20 ms because the code under test shows the
    // dialog modally and blocks, so the action must run from inside that modal loop.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            // Stopped before the action runs, so the action is performed only once even while the
            // dialog is still closing.
            timer->stop();
            timer->deleteLater();
            action(dialog);
        }
    });
    timer->start(20);
}

} // namespace

class TestStampa : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fakeRegistraERisponde();
    void printPreparaSeNonPreparato();
    void fakeScriveIlPdf();
    void stampanteInUso();
    void filePdfProposto();
    void preparaStampanteSenzaStampanti();
    void stampaIntervalloECopie();
    void dialogoVeroSenzaStampanti_data();
    void dialogoVeroSenzaStampanti();
    void filePdfFermatoOFallito();
    void lavoroLungoAnnullato();

private:
    // One temporary folder serves every test as HOME; cleanup empties it of files but keeps the
    // folder.
    QTemporaryDir m_home;
    QByteArray m_vecchiaHome;
    FakeMessageBoxes m_messaggi;
};

void TestStampa::init()
{
    m_vecchiaHome = qgetenv("HOME");
    // Proposed PDF names are built in HOME, so pointing it here lets tests compare against
    // m_home's path and keeps their files out of the real home folder.
    qputenv("HOME", m_home.path().toLocal8Bit());
    // Message boxes go to the fake, whose record is cleared so each test sees only its own
    // messages.
    impostaMessaggi(&m_messaggi);
    m_messaggi.mostrati.clear();
}

void TestStampa::cleanup()
{
    qputenv("HOME", m_vecchiaHome);
    // Passing nullptr restores the default printer, a QtStampante as stampanteInUso checks, so a
    // fake from one test never leaks into the next.
    impostaStampante(nullptr);
    impostaMessaggi(nullptr);
    // Only files are removed; a file left here would make filePdfProposto propose a "(2)" name in
    // a later test.
    for (const QString& f : QDir(m_home.path()).entryList(QDir::Files))
        QFile::remove(QDir(m_home.path()).filePath(f));
}

void TestStampa::fakeRegistraERisponde()
{
    FakeStampante fake;
    // The first Print gets the queued false answer; it is still recorded as requested but not as
    // printed.
    fake.rispondi(false);
    auto rep = report::creaRepScheda();
    report::preparaScheda(*rep, TScheda(), QStringLiteral("Primo"));
    QVERIFY(!rep->Print(fake));
    report::preparaScheda(*rep, TScheda(), QStringLiteral("Secondo"));
    QVERIFY(rep->Print(fake)); // an empty queue answers "printed"

    // Both requests are recorded; only the one answered true is among the printed reports, so
    // "Secondo" is the first printed.
    QCOMPARE(fake.richieste.size(), 2);
    QCOMPARE(fake.stampati.size(), 1);
    QCOMPARE(fake.richieste[0].title, QStringLiteral("Scheda Diario Dieta"));
    QCOMPARE(fake.richieste[0].pages[0].find(QStringLiteral("txtNome"))->line(0), QStringLiteral("Primo"));
    QCOMPARE(fake.stampati[0].pages[0].find(QStringLiteral("txtNome"))->line(0), QStringLiteral("Secondo"));
}

void TestStampa::printPreparaSeNonPreparato()
{
    FakeStampante fake;
    auto rep = report::creaRepRiepilogo();
    // The report was never prepared, yet Print still yields one page: it prepares the report
    // itself first.
    QVERIFY(rep->Print(fake));
    QCOMPARE(fake.stampati.size(), 1);
    QCOMPARE(fake.stampati[0].pages.size(), 1);
}

void TestStampa::fakeScriveIlPdf()
{
    QTemporaryDir dir;
    FakeStampante fake;
    // With a file name set, the fake writes a real PDF, checked below by its "%PDF" header.
    fake.filePdf = dir.filePath(QStringLiteral("stampa.pdf"));
    auto rep = elencoDiTrePagine();
    QVERIFY(rep->Print(fake));
    QFile file(fake.filePdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(4) == "%PDF");
    if (!eseguibile(QStringLiteral("pdfinfo")).isEmpty())
        QCOMPARE(pagineDelPdf(fake.filePdf), 3);

    // A file that cannot be written is not reported as printed.
    fake.filePdf = dir.filePath(QStringLiteral("manca/stampa.pdf"));
    QVERIFY(!rep->Print(fake));
}

void TestStampa::stampanteInUso()
{
    FakeStampante fake;
    impostaStampante(&fake);
    // stampante() hands back the installed seam itself, not a copy.
    QCOMPARE(&stampante(), &fake);
    auto rep = report::creaRepScheda();
    report::preparaScheda(*rep, TScheda(), QStringLiteral("Diario"));
    // The free Print goes through stampante(), so the fake records it.
    QVERIFY(Print(nullptr, *rep));
    QCOMPARE(fake.stampati.size(), 1);
    impostaStampante(nullptr);
    QVERIFY(dynamic_cast<QtStampante*>(&stampante()));
}

void TestStampa::filePdfProposto()
{
    const QString atteso = QDir(m_home.path()).filePath(QStringLiteral("Riepilogo dati.pdf"));
    QCOMPARE(pesalibro::filePdfProposto(QStringLiteral("Riepilogo dati")), atteso);
    // Creating an empty file with the proposed name forces the next proposal to add " (2)".
    QFile(atteso).open(QIODevice::WriteOnly);
    QCOMPARE(pesalibro::filePdfProposto(QStringLiteral("Riepilogo dati")),
        QDir(m_home.path()).filePath(QStringLiteral("Riepilogo dati (2).pdf")));
    // Characters a file name cannot hold are replaced.
    QCOMPARE(QFileInfo(pesalibro::filePdfProposto(QStringLiteral("a/b:c"))).fileName(), QStringLiteral("a_b_c.pdf"));
}

void TestStampa::preparaStampanteSenzaStampanti()
{
    auto rep = report::creaRepRiepilogo();
    report::preparaRiepilogo(*rep, QStringLiteral("Diario"), {});
    QPrinter printer;
    // With the true flag the printer is set to PDF output in HOME, named after the report title,
    // landscape A4 and full page.
    preparaStampante(printer, rep->Prepared(), true);
    QCOMPARE(printer.docName(), QStringLiteral("Riepilogo dati"));
    QCOMPARE(printer.outputFormat(), QPrinter::PdfFormat);
    QCOMPARE(printer.outputFileName(), QDir(m_home.path()).filePath(QStringLiteral("Riepilogo dati.pdf")));
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
    QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::A4);
    QVERIFY(printer.fullPage());
    QVERIFY(titoloDialogoStampa(true).contains(QLatin1String("nessuna stampante installata")));
    QVERIFY(!titoloDialogoStampa(false).contains(QLatin1String("nessuna stampante")));
}

// The pages asked for in the dialog, each copy of them, in the order asked.
void TestStampa::stampaIntervalloECopie()
{
    if (eseguibile(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    QTemporaryDir dir;
    auto rep = elencoDiTrePagine();
    QPrinter printer(QPrinter::HighResolution);
    preparaStampante(printer, rep->Prepared(), true);
    printer.setOutputFileName(dir.filePath(QStringLiteral("copie.pdf")));
    // Pages 2–3, two uncollated copies: done by stampaSu, each page is repeated before the next,
    // giving 2, 2, 3, 3.
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    printer.setCopyCount(2);
    printer.setCollateCopies(false);
    QVERIFY(stampaSu(printer, rep->Prepared()));
    const QStringList pagine = testoPdf(printer.outputFileName()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QStringList quali;
    for (const QString& p : pagine) {
        const bool seconda = p.contains(QLatin1String("pagina2"));
        const bool terza = p.contains(QLatin1String("pagina3"));
        // A page with both tags or neither becomes "?", so a page split that drifts fails the
        // comparison.
        quali.append(seconda && !terza ? QStringLiteral("2")
                : terza && !seconda    ? QStringLiteral("3")
                                       : QStringLiteral("?"));
    }
    // When the printer says it makes copies itself, the PDF is expected to hold each page only
    // once.
    if (printer.supportsMultipleCopies())
        QCOMPARE(quali, (QStringList { "2", "3" }));
    else
        QCOMPARE(quali, (QStringList { "2", "2", "3", "3" }));
}

void TestStampa::dialogoVeroSenzaStampanti_data()
{
    QTest::addColumn<bool>("conferma");
    QTest::newRow("stampa") << true;
    QTest::newRow("annulla") << false;
}

// With no printer installed the dialog says so and proposes a PDF file in the home folder;
// cancelling writes nothing.
void TestStampa::dialogoVeroSenzaStampanti()
{
    QFETCH(bool, conferma);
    // The "nessuna stampante installata" title only appears when no printer exists, so the test
    // cannot run otherwise.
    if (!nessunaStampanteInstallata())
        QSKIP("a printer is installed here");
    auto rep = report::creaRepScheda();
    report::preparaScheda(*rep, TScheda(), QStringLiteral("Diario di Maria"));

    QString titolo;
    // Set up before stampa because stampa blocks in the dialog until the action closes it.
    quandoAppareIlDialogo([&](QPrintDialog* dialog) {
        titolo = dialog->windowTitle();
        if (conferma)
            dialog->accept();
        else
            dialog->reject();
    });
    QtStampante vera;
    // The result follows the choice: true when accepted, false when cancelled.
    QCOMPARE(vera.stampa(nullptr, rep->Prepared()), conferma);
    QVERIFY(titolo.contains(QLatin1String("nessuna stampante installata")));
    // The file is named after the report title, which the scheda design sets to "Scheda Diario
    // Dieta".
    const QString atteso = QDir(m_home.path()).filePath(QStringLiteral("Scheda Diario Dieta.pdf"));
    QCOMPARE(QFile::exists(atteso), conferma);
    QVERIFY(m_messaggi.mostrati.isEmpty());
    if (conferma && !eseguibile(QStringLiteral("pdfinfo")).isEmpty())
        QCOMPARE(pagineDelPdf(atteso), 1);
}

// A PDF file as output: a job stopped part-way or one whose file cannot be written leaves no file.
void TestStampa::filePdfFermatoOFallito()
{
    QTemporaryDir dir;
    auto rep = elencoDiTrePagine();
    QPrinter printer(QPrinter::HighResolution);
    preparaStampante(printer, rep->Prepared(), true);
    const QString path = dir.filePath(QStringLiteral("fermato.pdf"));
    printer.setOutputFileName(path);
    // The callback gets the pages done and returns whether to go on; it refuses at 2 pages done,
    // stopping the job part-way.
    QVERIFY(!stampaSu(printer, rep->Prepared(), [](int fatte, int) { return fatte < 2; }));
    QVERIFY(!QFile::exists(path));

    printer.setOutputFileName(dir.filePath(QStringLiteral("manca/elenco.pdf")));
    // The missing "manca" folder makes the file impossible to write, so the job fails.
    QVERIFY(!stampaSu(printer, rep->Prepared()));

    printer.setOutputFileName(path);
    int chiamate = 0;
    // The callback always agrees to go on and only counts its calls: four for the three-page
    // report.
    QVERIFY(stampaSu(printer, rep->Prepared(), [&](int, int) { return ++chiamate > 0; }));
    QCOMPARE(chiamate, 4);
    QVERIFY(QFile::exists(path));
}

// A long job shows its progress; Annulla stops it, leaves no file and no message behind, and the
// job is not reported as printed.
void TestStampa::lavoroLungoAnnullato()
{
    if (!nessunaStampanteInstallata())
        QSKIP("a printer is installed here");
    auto rep = report::creaRepRiepilogo();
    QStringList rows;
    // 56 × 400 = 22400 rows give at least 400 pages, enough for the job to last while the progress
    // dialog is visible.
    for (int i = 0; i < 56 * 400; ++i)
        rows.append(QStringLiteral("riga %1").arg(i));
    report::preparaRiepilogo(*rep, QStringLiteral("Diario"), rows);
    QVERIFY(rep->Prepared().pages.size() >= 400);

    // Accepting the print dialog starts the job that shows the progress dialog.
    quandoAppareIlDialogo([](QPrintDialog* dialog) { dialog->accept(); });
    QString etichetta;
    // An interval of 0 checks on every pass of the event loop, looking for the visible progress
    // dialog by its object name.
    auto* annulla = new QTimer(qApp);
    QObject::connect(annulla, &QTimer::timeout, annulla, [&etichetta, annulla] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<QProgressDialog*>(w);
            if (progress && progress->objectName() == QLatin1String("dlgAvanzamentoStampa") && progress->isVisible()) {
                // The label is saved before cancelling so the check below can see what the dialog
                // showed.
                etichetta = progress->labelText();
                progress->cancel();
                annulla->stop();
                annulla->deleteLater();
            }
        }
    });
    annulla->start(0);

    QtStampante vera;
    // A cancelled job is not reported as printed.
    QVERIFY(!vera.stampa(nullptr, rep->Prepared()));
    QVERIFY2(etichetta.startsWith(QLatin1String("Stampa della pagina ")), qPrintable(etichetta));
    QVERIFY(!QFile::exists(QDir(m_home.path()).filePath(QStringLiteral("Riepilogo dati.pdf"))));
    QVERIFY(m_messaggi.mostrati.isEmpty());
    // The progress dialog must be hidden once the job ends.
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!(qobject_cast<QProgressDialog*>(w) && w->isVisible()));
}

// QTEST_MAIN builds a QApplication, which the real dialogs and qApp-parented timers need.
QTEST_MAIN(TestStampa)
#include "tst_stampa.moc"
