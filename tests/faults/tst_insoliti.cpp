// Odd files met through the real windows: a FIFO, a link to /dev/zero or out of the program
// folder, an oversized store or profile, a diary of a terabyte, a diary held by another program.
// Nothing may hang, abort or change a file outside the program folder; every message is the
// right one.
#include "ProgrammaInProva.h"

#include "common/FileInsoliti.h"
#include "common/Testi.h"
#include "data/Profilo.h"
#include "platform/gui/ErrorHandler.h"
#include "ui/expdiario/GrigliaSchede.h"
#include "ui/expdiario/TfrmExpDiario.h"
#include "ui/riepdiario/ListaSchede.h"
#include "ui/riepdiario/TfrmRiepDiario.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>

using insoliti::Tipo;
using pesalibro::Risposta;
using pesalibro::TipoMessaggio;

Q_DECLARE_METATYPE(insoliti::Tipo)

namespace {

const QString kTroppoGrande = QStringLiteral("Attenzione: il diario contiene troppe schede (%1) per essere letto per "
                                             "intero. Il file potrebbe essere danneggiato.");

// The rows the record list shows for the open diary.
QStringList righeElenco(ProgrammaInProva& p)
{
    QStringList rows;
    p.apriDaEditor(
        QStringLiteral("cmdTrova"), [&](QDialog* d) { rows = static_cast<TfrmRiepDiario*>(d)->lista()->righe(); });
    return rows;
}

bool eFifo(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// Another program holding the diary, once it holds it.
bool trattieni(QProcess& holder, const QString& mode, const QString& path)
{
    // `flock -x|-s <path> sleep 30`, with the lock held by the sleeping process itself, so that
    // ending it ends the lock.
    holder.start(QStringLiteral("sh"),
        { QStringLiteral("-c"), QStringLiteral("exec 9<>\"$0\" && flock %1 9 && exec sleep 30").arg(mode), path });
    if (!holder.waitForStarted())
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    bool held = false;
    for (int i = 0; fd >= 0 && i < 1000 && !held; ++i) {
        held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        if (!held) {
            ::flock(fd, LOCK_UN);
            QTest::qWait(10);
        }
    }
    if (fd >= 0)
        ::close(fd);
    return held;
}

} // namespace

class TestInsoliti : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        p.prepara();
        altrove = std::make_unique<QTemporaryDir>();
    }
    void cleanup()
    {
        ui::ListaSchede::impostaSogliaAvanzamento(1000);
        p.chiudi();
    }

    void oddPasswordStore_data();
    void oddPasswordStore();
    void oddProfile_data();
    void oddProfile();
    void oddExportTarget_data();
    void oddExportTarget();
    void diaryLinkedOutOfTheFolder();
    void diaryTooLargeForTheMemory();
    void longListFillCanBeCancelled();
    void diaryHeldByAnotherProgram_data();
    void diaryHeldByAnotherProgram();
    void outOfMemoryIsAMessage();

private:
    ProgrammaInProva p;
    std::unique_ptr<QTemporaryDir> altrove;
};

void TestInsoliti::oddPasswordStore_data()
{
    QTest::addColumn<Tipo>("tipo");
    QTest::newRow("FIFO") << Tipo::Fifo;
    QTest::newRow("link to /dev/zero") << Tipo::LinkDevZero;
    QTest::newRow("2 MB store") << Tipo::Enorme;
}

void TestInsoliti::oddPasswordStore()
{
    // The store is there but is no store: the read-error message, at once.
    QFETCH(Tipo, tipo);
    const QString store = p.percorso(QString::fromLatin1(kFilePassword));
    const QByteArray good = contenuto(store);
    QVERIFY(QFile::remove(store));
    QVERIFY(insoliti::crea(tipo, store, altrove->path(), good));
    p.avvia();
    p.accedi();
    QCOMPARE(p.messaggi.mostrati.size(), 1);
    QCOMPARE(p.messaggi.mostrati[0].tipo, TipoMessaggio::Semplice);
    QCOMPARE(p.messaggi.mostrati[0].testo, kErroreLettura);
    QCOMPARE(p.finestreVisibili(), QStringList { QStringLiteral("frmPassword") });
}

void TestInsoliti::oddProfile_data()
{
    QTest::addColumn<Tipo>("tipo");
    QTest::newRow("FIFO") << Tipo::Fifo;
    QTest::newRow("link to /dev/zero") << Tipo::LinkDevZero;
    QTest::newRow("link out of the folder") << Tipo::LinkFuori;
}

void TestInsoliti::oddProfile()
{
    // The diary opens with the person's fields empty; on Close the profile is not written, and
    // that is reported the way an unwritable profile is.
    QFETCH(Tipo, tipo);
    const QString ini = p.percorso(QStringLiteral("Rossi.ini"));
    const QByteArray altrui("[Dati Personali]\r\nNome=Bianchi Luca\r\nStatura=180\r\n");
    QVERIFY(insoliti::crea(tipo, ini, altrove->path(), altrui));
    QVERIFY(scriviFile(p.percorso(QStringLiteral("Rossi.dia")), archivioDiProva(1)));
    p.avvia();
    p.finoAllEditor(QStringLiteral("Rossi.dia"));
    for (int c : { Paziente, Sesso, DataNasc, Statura, Recapito, Obiettivo })
        QCOMPARE(p.editor()->testoCampo(c), QString());
    p.digita(p.fin().frmDiario, QStringLiteral("txtPaziente"), QStringLiteral("Rossi Maria"));

    p.clicca(p.fin().frmDiario, QStringLiteral("cmdEsci"));
    QCOMPARE(p.messaggi.mostrati.size(), 1);
    QCOMPARE(p.messaggi.mostrati[0].tipo, TipoMessaggio::Semplice);
    QCOMPARE(p.messaggi.mostrati[0].testo, QStringLiteral("Unable to write to %1.").arg(ini));
    QCOMPARE(p.finestreVisibili(), QStringList { QStringLiteral("frmAvvio") });
    QCOMPARE(QFileInfo(ini).isSymLink(), tipo != Tipo::Fifo);
    QCOMPARE(eFifo(ini), tipo == Tipo::Fifo);
    if (tipo == Tipo::LinkFuori)
        QCOMPARE(contenuto(insoliti::bersaglio(altrove->path())), altrui);
}

void TestInsoliti::oddExportTarget_data()
{
    QTest::addColumn<Tipo>("tipo");
    QTest::addColumn<bool>("esportato");
    QTest::newRow("FIFO") << Tipo::Fifo << false;
    QTest::newRow("folder") << Tipo::Cartella << false;
    QTest::newRow("link out of the folder") << Tipo::LinkFuori << true;
    QTest::newRow("link to /dev/zero") << Tipo::LinkDevZero << true;
}

void TestInsoliti::oddExportTarget()
{
    // Anything but a regular file in the export's place fails the export at once; a link is
    // replaced by a file of the program's own, and what it pointed to is left as it was.
    QFETCH(Tipo, tipo);
    QFETCH(bool, esportato);
    const QString xls = p.percorso(QStringLiteral("Diario_Pesalibro.xls"));
    const QByteArray altrui("il foglio di qualcun altro");
    QVERIFY(insoliti::crea(tipo, xls, altrove->path(), altrui));
    QVERIFY(scriviFile(p.percorso(QStringLiteral("Rossi.dia")), archivioDiProva(2)));
    p.avvia();
    p.finoAllEditor(QStringLiteral("Rossi.dia"));
    p.messaggi.rispondi(Risposta::Si);
    p.messaggi.rispondi(Risposta::No);
    p.apriDaEditor(
        QStringLiteral("cmdExcel"), [](QDialog* d) { ProgrammaInProva::clicca(d, QStringLiteral("cmdEsporta")); });
    QCOMPARE(p.messaggi.mostrati.size(), 2);
    if (esportato) {
        QVERIFY(p.messaggi.mostrati[1].testo.startsWith(QStringLiteral("Le schede in archivio sono state esportate")));
        QVERIFY(!QFileInfo(xls).isSymLink());
        QVERIFY(contenuto(xls).contains("nota del giorno 2"));
        QVERIFY(contenuto(xls).endsWith("</html>"));
    } else {
        QCOMPARE(p.messaggi.mostrati[1].tipo, TipoMessaggio::Semplice);
        QCOMPARE(p.messaggi.mostrati[1].testo, kErroreEsportazione);
        QCOMPARE(eFifo(xls), tipo == Tipo::Fifo);
        QCOMPARE(QFileInfo(xls).isDir(), tipo == Tipo::Cartella);
    }
    if (tipo == Tipo::LinkFuori)
        QCOMPARE(contenuto(insoliti::bersaglio(altrove->path())), altrui);
    QVERIFY(p.shell.aperti.isEmpty());
}

void TestInsoliti::diaryLinkedOutOfTheFolder()
{
    // Someone put a link named like a diary in the shared folder, pointing at a file of the user's
    // elsewhere. The program neither shows nor overwrites that file.
    const QString dia = p.percorso(QStringLiteral("Rossi.dia"));
    const QByteArray altrui = archivioDiProva(2);
    QVERIFY(insoliti::crea(Tipo::LinkFuori, dia, altrove->path(), altrui));
    p.avvia();
    p.finoAllEditor(QStringLiteral("Rossi.dia"));
    QWidget* editor = p.fin().frmDiario;
    p.clicca(editor, QStringLiteral("cmdUltimo"));
    p.digita(editor, QStringLiteral("txtPaziente"), QStringLiteral("Rossi Maria"));
    p.clicca(editor, QStringLiteral("cmdSalva"));
    QCOMPARE(p.messaggi.mostrati.size(), 2);
    for (const auto& m : p.messaggi.mostrati) {
        QCOMPARE(m.tipo, TipoMessaggio::Errore);
        QCOMPARE(m.testo, kAccesso);
    }
    QCOMPARE(p.posizione(), QString());
    QCOMPARE(righeElenco(p).size(), 0);
    QCOMPARE(contenuto(insoliti::bersaglio(altrove->path())), altrui);
    QVERIFY(QFileInfo(dia).isSymLink());
}

void TestInsoliti::diaryTooLargeForTheMemory()
{
    // A damaged or sparse diary of a terabyte: 504 million records. The list windows and the
    // export refuse it with a message before making a single row; the editor still browses it.
    const QString dia = p.percorso(QStringLiteral("Grande.dia"));
    QFile big(dia);
    QVERIFY(big.open(QIODevice::WriteOnly));
    if (!big.resize(qint64(1) << 40))
        QSKIP("the file system does not take a sparse file of 1 TB");
    big.close();
    const QString message = kTroppoGrande.arg((qint64(1) << 40) / kDimensioneScheda);
    p.avvia();
    p.finoAllEditor(QStringLiteral("Grande.dia"));

    QElapsedTimer tempo;
    tempo.start();
    QCOMPARE(righeElenco(p).size(), 0);
    const qint64 lista = tempo.restart();
    int grid = -1;
    p.apriDaEditor(QStringLiteral("cmdExcel"),
        [&](QDialog* d) { grid = static_cast<TfrmExpDiario*>(d)->griglia()->modello()->rowCount(); });
    const qint64 esportazione = tempo.elapsed();
    qInfo("refused in %lld ms (record list) and %lld ms (export grid)", lista, esportazione);
    QCOMPARE(grid, 0);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QCOMPARE(p.messaggi.mostrati.size(), 2);
    for (const auto& m : p.messaggi.mostrati) {
        QCOMPARE(m.tipo, TipoMessaggio::Semplice);
        QCOMPARE(m.testo, message);
    }
    p.messaggi.mostrati.clear();
    p.clicca(p.fin().frmDiario, QStringLiteral("cmdUltimo"));
    QVERIFY(p.messaggi.mostrati.isEmpty());
    QCOMPARE(p.posizione(), QString::number((qint64(1) << 40) / kDimensioneScheda));
}

void TestInsoliti::longListFillCanBeCancelled()
{
    // A fill that takes long shows its progress; Annulla stops it and what was read stays listed.
    const int total = 5000;
    QVERIFY(scriviFile(p.percorso(QStringLiteral("Rossi.dia")), archivioDiProva(1).repeated(total)));
    ui::ListaSchede::impostaSogliaAvanzamento(0);
    p.avvia();
    p.finoAllEditor(QStringLiteral("Rossi.dia"));
    QString label, cancel;
    bool modal = false, busy = true;
    QTimer annulla;
    QObject::connect(&annulla, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QProgressDialog*>(w);
            if (!dialog || !dialog->isVisible())
                continue;
            label = dialog->labelText();
            modal = dialog->windowModality() != Qt::NonModal;
            busy = QGuiApplication::overrideCursor() != nullptr; // not over the progress window
            auto* button = dialog->findChild<QPushButton*>();
            cancel = button ? button->text() : QString();
            if (button)
                button->click();
            annulla.stop();
        }
    });
    annulla.start(0);
    const QStringList rows = righeElenco(p);
    annulla.stop();
    QCOMPARE(label, QStringLiteral("Lettura delle schede in corso..."));
    QCOMPARE(cancel, QStringLiteral("Annulla"));
    QVERIFY(modal);
    QVERIFY(!busy);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QVERIFY2(rows.size() > 0 && rows.size() < total, qPrintable(QString::number(rows.size())));
    QVERIFY(p.messaggi.mostrati.isEmpty());
    // Without the wait, nothing to cancel: every row.
    ui::ListaSchede::impostaSogliaAvanzamento(1000);
    QCOMPARE(righeElenco(p).size(), total);
}

void TestInsoliti::diaryHeldByAnotherProgram_data()
{
    QTest::addColumn<QString>("modo");
    QTest::addColumn<QString>("comando");
    QTest::addColumn<bool>("riesce");
    QTest::newRow("Save, held for writing") << "-x"
                                            << "cmdSalva" << false;
    QTest::newRow("Save, held for reading") << "-s"
                                            << "cmdSalva" << false;
    QTest::newRow("Next, held for writing") << "-x"
                                            << "cmdAvanti" << false;
    QTest::newRow("Next, held for reading") << "-s"
                                            << "cmdAvanti" << true;
}

void TestInsoliti::diaryHeldByAnotherProgram()
{
    // Another program holds the diary for half a minute (`flock -x Rossi.dia sleep 30`). The editor
    // waits a moment, then gives the access message and writes nothing; it never waits for the
    // other program to finish.
    QFETCH(QString, modo);
    QFETCH(QString, comando);
    QFETCH(bool, riesce);
    const QString dia = p.percorso(QStringLiteral("Rossi.dia"));
    const QByteArray before = archivioDiProva(3);
    QVERIFY(scriviFile(dia, before));
    p.avvia();
    p.finoAllEditor(QStringLiteral("Rossi.dia"));
    QWidget* editor = p.fin().frmDiario;
    p.clicca(editor, QStringLiteral("cmdPrimo"));
    p.riscrivi(editor, QStringLiteral("txtPeso"), QStringLiteral("70,5"));

    QProcess holder;
    if (!trattieni(holder, modo, dia))
        QSKIP("the flock tool is not available");
    QElapsedTimer tempo;
    tempo.start();
    p.clicca(editor, comando);
    const qint64 waited = tempo.elapsed();
    QVERIFY(!holder.waitForFinished(0)); // still holding it: the editor did not wait for it
    holder.kill();
    holder.waitForFinished();
    qInfo("%s under %s: %lld ms", qPrintable(comando), qPrintable(modo), waited);

    QCOMPARE(contenuto(dia), before);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    if (riesce) {
        QVERIFY(p.messaggi.mostrati.isEmpty());
        QCOMPARE(p.posizione(), QStringLiteral("2"));
        return;
    }
    QCOMPARE(p.messaggi.mostrati.size(), 1);
    QCOMPARE(p.messaggi.mostrati[0].tipo, TipoMessaggio::Errore);
    QCOMPARE(p.messaggi.mostrati[0].testo, kAccesso);
    QCOMPARE(p.posizione(), QStringLiteral("1"));
    QCOMPARE(p.editor()->testoCampo(Peso).left(4), QStringLiteral("70,5"));
    // Once the other program is done, the same Save goes through.
    p.messaggi.mostrati.clear();
    p.clicca(editor, QStringLiteral("cmdSalva"));
    QCOMPARE(p.messaggi.mostrati.size(), 1);
    QCOMPARE(p.messaggi.mostrati[0].tipo, TipoMessaggio::Informazione);
    QCOMPARE(DecodificaScheda(contenuto(dia).left(kDimensioneScheda))[Peso], QStringLiteral("70,50"));
}

void TestInsoliti::outOfMemoryIsAMessage()
{
    // Running out of memory in an action is reported in words, and the program goes on.
    p.avvia();
    QVERIFY(!pesalibro::eseguiProtetto(p.fin().frmPassword, [] { throw std::bad_alloc(); }));
    QCOMPARE(p.messaggi.mostrati.size(), 1);
    QCOMPARE(p.messaggi.mostrati[0].tipo, TipoMessaggio::Semplice);
    QCOMPARE(p.messaggi.mostrati[0].testo, testi::kMemoriaInsufficiente);
}

QTEST_MAIN(TestInsoliti)
#include "tst_insoliti.moc"
