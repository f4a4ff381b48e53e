// A program folder the user may read but not write (a write-protected USB stick, a shared folder
// with read rights only), driven through the real windows. Every refusal is reported with its own
// message, nothing on disk changes, nothing is left behind, and the user is never trapped.
//
// Permissions stop no write for the superuser: CTest starts this program through
// senza_privilegi.sh, which drops to the user nobody. Started with rights that ignore
// permissions, the program skips itself.
#include "ProgrammaInProva.h"
#include "common/Testi.h"
#include "ui/apriarchivio/TfrmApriArchivio.h"
#include "ui/avvio/TfrmAvvio.h"
#include "ui/creaarchivio/TfrmCreaArchivio.h"
#include "ui/diario/TfrmDiario.h"
#include "ui/password/TfrmCambiaPassword.h"
#include "ui/password/TfrmPassword.h"

#include "data/CopieSicurezza.h"
#include "data/Profilo.h"
#include "ui/expdiario/GrigliaSchede.h"
#include "ui/expdiario/TfrmExpDiario.h"
#include "ui/riepdiario/ListaSchede.h"
#include "ui/riepdiario/TfrmRiepDiario.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QPushButton>
#include <QScopeGuard>

using pesalibro::Risposta;
using pesalibro::TipoMessaggio;

namespace {

const QFile::Permissions kSoloLetturaFile = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
const QFile::Permissions kSoloLetturaCartella = kSoloLetturaFile | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
const QFile::Permissions kScrivibileCartella = kSoloLetturaCartella | QFile::WriteOwner;

const Profilo kProfilo { QStringLiteral("Rossi Maria"), QStringLiteral("F"), QStringLiteral("02/05/1968"),
    QStringLiteral("165"), QStringLiteral("333-0"), QStringLiteral("65,00") };

// Every entry of the folder with its bytes, so that a test can tell that nothing changed.
QMap<QString, QByteArray> istantanea(const QString& folder)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        out.insert(it.fileName(), it.fileInfo().isDir() ? QByteArray("<cartella>") : contenuto(it.filePath()));
    }
    return out;
}

} // namespace

class TestSolaLettura : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loginStillWorks();
    void editorOperationsAreRefused_data();
    void editorOperationsAreRefused();
    void editorCloseReportsAndLeaves_data();
    void editorCloseReportsAndLeaves();
    void listWindowsShowNothingQuietly();
    void creatingADiaryLeavesNothing();
    void deletingADiaryIsRefused();
    void exportIsRefused_data();
    void exportIsRefused();
    void passwordChangeKeepsTheOldPassword();
    void readOnlyCopiesWarnOnceAndTheSaveLands();

private:
    void blocca(const QString& file = QString());
    void sblocca();
    void verificaNienteCambiato();

    ProgrammaInProva p;
    QMap<QString, QByteArray> m_prima;
};

void TestSolaLettura::initTestCase()
{
    // Does a folder without write permission stop this process? Not for the superuser.
    QTemporaryDir probe(QDir::tempPath() + QStringLiteral("/pesalibro-prova-XXXXXX"));
    QVERIFY(probe.isValid());
    QVERIFY(QFile::setPermissions(probe.path(), kSoloLetturaCartella));
    QFile f(probe.filePath(QStringLiteral("prova")));
    const bool written = f.open(QIODevice::WriteOnly);
    f.close();
    QFile::setPermissions(probe.path(), kScrivibileCartella);
    if (written)
        QSKIP("this process writes into read-only folders (superuser?): run it through senza_privilegi.sh");
}

void TestSolaLettura::init()
{
    p.prepara();
    QVERIFY(scriviFile(p.percorso(QStringLiteral("Rossi.dia")), archivioDiProva(3)));
    ScriviProfilo(p.percorso(QStringLiteral("Rossi.ini")), kProfilo);
    // A diary whose editor was never closed: it has no profile yet.
    QVERIFY(scriviFile(p.percorso(QStringLiteral("Verdi.dia")), archivioDiProva(1)));
    // What an earlier export left.
    QVERIFY(scriviFile(p.percorso(QStringLiteral("Diario_Pesalibro.xls")), "<html>esportazione precedente</html>"));
}

void TestSolaLettura::cleanup()
{
    sblocca();
    p.chiudi();
}

// Makes every file read-only and the folder unwritable, after removing `file` if given, and takes
// note of what the folder holds.
void TestSolaLettura::blocca(const QString& file)
{
    if (!file.isEmpty())
        QVERIFY(QFile::remove(p.percorso(file)));
    QDirIterator it(p.dir->path(), QDir::Files | QDir::Hidden);
    while (it.hasNext())
        QVERIFY(QFile::setPermissions(it.next(), kSoloLetturaFile));
    QVERIFY(QFile::setPermissions(p.dir->path(), kSoloLetturaCartella));
    m_prima = istantanea(p.dir->path());
}

void TestSolaLettura::sblocca()
{
    if (p.dir)
        QFile::setPermissions(p.dir->path(), kScrivibileCartella);
}

// Nothing written, nothing created, no temporary file left behind.
void TestSolaLettura::verificaNienteCambiato()
{
    QCOMPARE(istantanea(p.dir->path()), m_prima);
}

void TestSolaLettura::loginStillWorks()
{
    blocca();
    p.avvia();
    p.accedi(QStringLiteral("  parcheggiatore "));
    QVERIFY(p.messaggi.mostrati.isEmpty());
    QCOMPARE(p.finestreVisibili(), QStringList { QStringLiteral("frmAvvio") });
    verificaNienteCambiato();
}

void TestSolaLettura::editorOperationsAreRefused_data()
{
    QTest::addColumn<QString>("comando");
    QTest::addColumn<bool>("daSchedaNuova");
    for (const char* c : { "cmdPrimo", "cmdIndietro", "cmdAvanti", "cmdUltimo", "cmdSalva" }) {
        QTest::addRow("%s, scheda nuova", c) << QString::fromLatin1(c) << true;
        QTest::addRow("%s, seconda scheda", c) << QString::fromLatin1(c) << false;
    }
}

void TestSolaLettura::editorOperationsAreRefused()
{
    QFETCH(QString, comando);
    QFETCH(bool, daSchedaNuova);
    p.avvia();
    p.finoAllEditor(QStringLiteral("Rossi.dia"));
    QWidget* editor = p.fin().frmDiario;
    if (!daSchedaNuova) {
        p.clicca(editor, QStringLiteral("cmdPrimo"));
        p.clicca(editor, QStringLiteral("cmdAvanti"));
        QCOMPARE(p.posizione(), QStringLiteral("2"));
    }
    p.digita(editor, QStringLiteral("txtNote"), QStringLiteral(" scritto ma non salvato"));
    const TScheda prima = p.editor()->schedaSulloSchermo();
    const QString partenza = p.posizione();
    // The folder becomes read-only while the diary is open (the stick's switch is moved).
    blocca();
    p.messaggi.mostrati.clear();

    p.clicca(editor, comando);

    QCOMPARE(p.messaggi.mostrati.size(), 1);
    QCOMPARE(p.messaggi.mostrati[0].tipo, TipoMessaggio::Errore);
    QCOMPARE(p.messaggi.mostrati[0].testo, kAccesso);
    QCOMPARE(p.posizione(), partenza);
    // What the user typed is still on screen; Save has only recomputed the difference and the total.
    TScheda dopo = p.editor()->schedaSulloSchermo();
    if (comando == QLatin1String("cmdSalva")) {
        QCOMPARE(dopo[Note], prima[Note]);
        dopo[Differenza] = prima[Differenza];
        dopo[TotKcal_G1] = prima[TotKcal_G1];
    }
    QCOMPARE(dopo, prima);
    QVERIFY(editor->isVisible());
    verificaNienteCambiato();
}

void TestSolaLettura::editorCloseReportsAndLeaves_data()
{
    QTest::addColumn<QString>("diario");
    QTest::addColumn<QString>("recapito");
    QTest::newRow("profilo esistente") << QStringLiteral("Rossi") << kProfilo.recapito;
    QTest::newRow("profilo mai scritto") << QStringLiteral("Verdi") << QString();
}

void TestSolaLettura::editorCloseReportsAndLeaves()
{
    QFETCH(QString, diario);
    QFETCH(QString, recapito);
    blocca();
    p.avvia();
    p.finoAllEditor(diario + QStringLiteral(".dia"));
    QWidget* editor = p.fin().frmDiario;
    QCOMPARE(p.editor()->testoCampo(Recapito), recapito);
    p.digita(editor, QStringLiteral("txtRecapito"), QStringLiteral("9"));

    p.clicca(editor, QStringLiteral("cmdEsci"));

    QCOMPARE(p.messaggi.mostrati.size(), 1);
    QCOMPARE(p.messaggi.mostrati[0].tipo, TipoMessaggio::Semplice);
    QCOMPARE(p.messaggi.mostrati[0].testo,
        QStringLiteral("Unable to write to %1.").arg(p.percorso(diario + QStringLiteral(".ini"))));
    // The user is not kept in the editor.
    QCOMPARE(p.finestreVisibili(), QStringList { QStringLiteral("frmAvvio") });
    verificaNienteCambiato();

    // The diary opens again with the profile as it was, and can be left again.
    p.apriDiario(diario + QStringLiteral(".dia"));
    QCOMPARE(p.editor()->testoCampo(Recapito), recapito);
    editor->close();
    QCOMPARE(p.finestreVisibili(), QStringList { QStringLiteral("frmAvvio") });
    QCOMPARE(p.messaggi.mostrati.size(), 2);
    verificaNienteCambiato();
}

void TestSolaLettura::listWindowsShowNothingQuietly()
{
    // Every reader opens the archive for writing too, so a read-only diary cannot even be listed;
    // the list and export windows say nothing of it and show an empty list.
    blocca();
    p.avvia();
    p.finoAllEditor(QStringLiteral("Rossi.dia"));
    int righe = -1;
    QCOMPARE(p.apriDaEditor(QStringLiteral("cmdTrova"),
                 [&](QDialog* d) { righe = static_cast<TfrmRiepDiario*>(d)->lista()->numeroRighe(); }),
        QStringLiteral("TfrmRiepDiario"));
    QCOMPARE(righe, 0);
    QCOMPARE(p.apriDaEditor(QStringLiteral("cmdExcel"),
                 [&](QDialog* d) { righe = static_cast<TfrmExpDiario*>(d)->griglia()->modello()->rowCount(); }),
        QStringLiteral("TfrmExpDiario"));
    QCOMPARE(righe, 0);
    QVERIFY(p.messaggi.mostrati.isEmpty());
    QCOMPARE(p.posizione(), QString());
    verificaNienteCambiato();
}

void TestSolaLettura::creatingADiaryLeavesNothing()
{
    blocca();
    p.avvia();
    p.accedi();
    QWidget* crea = p.fin().frmCreaArchivio;
    p.clicca(p.fin().frmAvvio, QStringLiteral("btnCrea"));
    QCOMPARE(p.finestreVisibili(), QStringList { QStringLiteral("frmCreaArchivio") });
    p.digita(crea, QStringLiteral("txtFile"), QStringLiteral("Bianchi"));

    p.clicca(crea, QStringLiteral("btnApplica"));

    // The general error handler: a plain box with the system's reason and the path.
    QCOMPARE(p.messaggi.mostrati.size(), 1);
    QCOMPARE(p.messaggi.mostrati[0].tipo, TipoMessaggio::Semplice);
    const QString testo = p.messaggi.mostrati[0].testo;
    QVERIFY2(testo.contains(p.percorso(QStringLiteral("Bianchi.dia"))), qPrintable(testo));
    QVERIFY2(testo.endsWith(QLatin1Char('.')), qPrintable(testo));
    QCOMPARE(p.finestreVisibili(), QStringList { QStringLiteral("frmCreaArchivio") });
    QCOMPARE(crea->findChild<QLineEdit*>(QStringLiteral("txtFile"))->text(), QStringLiteral("Bianchi"));
    verificaNienteCambiato();
}

void TestSolaLettura::deletingADiaryIsRefused()
{
    blocca();
    p.avvia();
    p.accedi();
    QWidget* apri = p.fin().frmApriArchivio;
    p.clicca(p.fin().frmAvvio, QStringLiteral("btnApri"));
    auto* list = apri->findChild<QListWidget*>(QStringLiteral("lstFiles"));
    list->setCurrentItem(list->findItems(QStringLiteral("Rossi.dia"), Qt::MatchExactly).value(0));
    QVERIFY(list->currentItem());

    p.clicca(apri, QStringLiteral("btnElimina"));

    QCOMPARE(p.messaggi.mostrati.size(), 2);
    QCOMPARE(p.messaggi.mostrati[0].tipo, TipoMessaggio::Conferma);
    QCOMPARE(p.messaggi.mostrati[1].tipo, TipoMessaggio::Avviso);
    QCOMPARE(
        p.messaggi.mostrati[1].testo, QStringLiteral("Attenzione: non è stato possibile eliminare il diario Rossi."));
    QCOMPARE(list->findItems(QStringLiteral("Rossi.dia"), Qt::MatchExactly).size(), 1);
    verificaNienteCambiato();
}

void TestSolaLettura::exportIsRefused_data()
{
    QTest::addColumn<bool>("fileEsistente");
    QTest::newRow("file di un'esportazione precedente") << true;
    QTest::newRow("nessun file") << false;
}

void TestSolaLettura::exportIsRefused()
{
    QFETCH(bool, fileEsistente);
    blocca(fileEsistente ? QString() : QStringLiteral("Diario_Pesalibro.xls"));
    p.avvia();
    p.finoAllEditor(QStringLiteral("Rossi.dia"));

    p.apriDaEditor(
        QStringLiteral("cmdExcel"), [](QDialog* d) { ProgrammaInProva::clicca(d, QStringLiteral("cmdEsporta")); });

    QCOMPARE(p.messaggi.mostrati.size(), 2);
    QCOMPARE(p.messaggi.mostrati[0].tipo, TipoMessaggio::Conferma);
    QCOMPARE(p.messaggi.mostrati[1].tipo, TipoMessaggio::Semplice);
    QCOMPARE(p.messaggi.mostrati[1].testo, kErroreEsportazione);
    QVERIFY(p.shell.aperti.isEmpty());
    verificaNienteCambiato();
}

void TestSolaLettura::passwordChangeKeepsTheOldPassword()
{
    blocca();
    p.avvia();
    QWidget* cambio = p.fin().frmCambiaPassword;
    p.clicca(p.fin().frmPassword, QStringLiteral("btnCambiaPassword"));
    QCOMPARE(p.finestreVisibili(), QStringList { QStringLiteral("frmCambiaPassword") });
    p.digita(cambio, QStringLiteral("txtPasswordOld"), QStringLiteral("parcheggiatore"));
    p.digita(cambio, QStringLiteral("txtPasswordNew"), QStringLiteral("bilancia"));
    p.digita(cambio, QStringLiteral("txtConferma"), QStringLiteral("bilancia"));

    p.clicca(cambio, QStringLiteral("cmdOK"));

    QCOMPARE(p.messaggi.mostrati.size(), 1);
    QCOMPARE(p.messaggi.mostrati[0].tipo, TipoMessaggio::Semplice);
    QCOMPARE(p.messaggi.mostrati[0].testo, kErroreModifica);
    QCOMPARE(p.finestreVisibili(), QStringList { QStringLiteral("frmCambiaPassword") });
    verificaNienteCambiato();

    // Back at the login, the new password is refused and the old one still lets the user in.
    p.clicca(cambio, QStringLiteral("cmdEsci"));
    QCOMPARE(p.finestreVisibili(), QStringList { QStringLiteral("frmPassword") });
    p.accedi(QStringLiteral("bilancia"));
    QCOMPARE(p.messaggi.mostrati.value(1).testo, kPasswordErrata);
    p.accedi();
    QCOMPARE(p.finestreVisibili(), QStringList { QStringLiteral("frmAvvio") });
    QCOMPARE(p.messaggi.mostrati.size(), 2);
}

void TestSolaLettura::readOnlyCopiesWarnOnceAndTheSaveLands()
{
    // Only the folder of the copies is read-only: the diaries themselves can be written.
    const QString copieDir = p.percorso(copie::kCartellaCopie);
    QVERIFY(QDir().mkpath(copieDir));
    QVERIFY(QFile::setPermissions(copieDir, kSoloLetturaCartella));
    const auto restore = qScopeGuard([&] { QFile::setPermissions(copieDir, kScrivibileCartella); });
    const QByteArray before = contenuto(p.percorso(QStringLiteral("Rossi.dia")));
    p.avvia();
    p.finoAllEditor(QStringLiteral("Rossi.dia"));
    QWidget* editor = p.fin().frmDiario;
    p.riscrivi(editor, QStringLiteral("txtPeso"), QStringLiteral("70,5"));

    p.clicca(editor, QStringLiteral("cmdSalva"));
    QCOMPARE(p.messaggi.mostrati.size(), 2);
    QCOMPARE(p.messaggi.mostrati[0].tipo, TipoMessaggio::Avviso);
    QCOMPARE(p.messaggi.mostrati[0].testo, testi::copiaNonRiuscita(QStringLiteral("Rossi")));
    QCOMPARE(p.messaggi.mostrati[1].testo, kInserita);
    QCOMPARE(p.posizione(), QStringLiteral("4"));
    const QByteArray after = contenuto(p.percorso(QStringLiteral("Rossi.dia")));
    QCOMPARE(after.size(), 4 * kDimensioneScheda);
    QCOMPARE(after.left(before.size()), before);

    // Saving again, and in another diary of the same run: no further warning.
    p.clicca(editor, QStringLiteral("cmdSalva"));
    p.clicca(editor, QStringLiteral("cmdEsci"));
    p.apriDiario(QStringLiteral("Verdi.dia"));
    p.riscrivi(editor, QStringLiteral("txtPaziente"), QStringLiteral("Verdi Carlo"));
    p.clicca(editor, QStringLiteral("cmdSalva"));
    QCOMPARE(p.messaggi.mostrati.size(), 4);
    QCOMPARE(p.messaggi.mostrati[2].tipo, TipoMessaggio::Informazione);
    QCOMPARE(p.messaggi.mostrati[3].testo, kInserita);
    QCOMPARE(contenuto(p.percorso(QStringLiteral("Verdi.dia"))).size(), 2 * kDimensioneScheda);
    QCOMPARE(QDir(copieDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

    // With no copies the open-diary window offers none.
    p.clicca(editor, QStringLiteral("cmdEsci"));
    p.clicca(p.fin().frmAvvio, QStringLiteral("btnApri"));
    auto* list = p.fin().frmApriArchivio->findChild<QListWidget*>(QStringLiteral("lstFiles"));
    list->setCurrentItem(list->findItems(QStringLiteral("Rossi.dia"), Qt::MatchExactly).value(0));
    QVERIFY(!p.fin().frmApriArchivio->findChild<QPushButton*>(QStringLiteral("btnVersioni"))->isEnabled());
}

QTEST_MAIN(TestSolaLettura)
#include "tst_solalettura.moc"
