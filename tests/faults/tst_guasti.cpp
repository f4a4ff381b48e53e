// Damaged and vanishing files met through the real windows: a password store that is missing or
// holds a bad value, a diary with an incomplete last record, a diary removed or replaced by a
// folder while it is open, records whose length bytes exceed their fields, a profile full of
// binary garbage. No sheet is lost, every message is the right one, nothing crashes.
#include "ProgrammaInProva.h"
#include "common/Finti.h"
#include "common/Testi.h"
#include "ui/apriarchivio/TfrmApriArchivio.h"
#include "ui/avvio/TfrmAvvio.h"
#include "ui/creaarchivio/TfrmCreaArchivio.h"
#include "ui/diario/TfrmDiario.h"
#include "ui/password/TfrmCambiaPassword.h"
#include "ui/password/TfrmPassword.h"

#include "data/CopieSicurezza.h"
#include "data/Profilo.h"
#include "platform/Cp1252.h"
#include "stampa/Stampa.h"
#include "ui/expdiario/GrigliaSchede.h"
#include "ui/expdiario/TfrmExpDiario.h"
#include "ui/riepdiario/ListaSchede.h"
#include "ui/riepdiario/TfrmRiepDiario.h"
#include "ui/stampadiario/TfrmStampaDiario.h"

#include <QBuffer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <csignal>

#include <sys/resource.h>

using pesalibro::Risposta;
using pesalibro::TipoMessaggio;

namespace {

QString store(const ProgrammaInProva& p)
{
    return p.percorso(QString::fromLatin1(kFilePassword));
}

// The lines of a file as byte strings, the carriage return before each line feed left out.
QList<QByteArray> righeDi(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

// The rows the record list shows for the open diary.
QStringList righeElenco(ProgrammaInProva& p)
{
    QStringList rows;
    p.apriDaEditor(
        QStringLiteral("cmdTrova"), [&](QDialog* d) { rows = static_cast<TfrmRiepDiario*>(d)->lista()->righe(); });
    return rows;
}

// The grid of the export window for the open diary, row by row.
QList<QStringList> grigliaEsportazione(ProgrammaInProva& p)
{
    QList<QStringList> rows;
    p.apriDaEditor(QStringLiteral("cmdExcel"), [&](QDialog* d) {
        const ui::ModelloSchede* m = static_cast<TfrmExpDiario*>(d)->griglia()->modello();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->cella(r, c);
            rows << cells;
        }
    });
    return rows;
}

} // namespace

class TestGuasti : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void missingPasswordStore_data();
    void missingPasswordStore();
    void unreadablePasswordStore();
    void incompleteLastRecord();
    void archiveRemovedWhileOpen_data();
    void archiveRemovedWhileOpen();
    void archiveShortenedWhileOpen();
    void archiveReplacedByAFolder_data();
    void archiveReplacedByAFolder();
    void lengthBytesAboveCapacity();
    void damagedRecordRecalledAndSaved();
    void profileOfBinaryGarbage();
    void diskWithNoRoomLeft();
    void noRoomForTheCopy();

private:
    ProgrammaInProva p;
};

void TestGuasti::init()
{
    p.prepara();
}

void TestGuasti::cleanup()
{
    p.chiudi();
}

void TestGuasti::missingPasswordStore_data()
{
    QTest::addColumn<QByteArray>("salvato"); // empty: no store at all
    QTest::newRow("nessun file") << QByteArray();
    QTest::newRow("altra sezione") << QByteArray("[Altro]\r\nValore=") + Encrypt(kPassword).toLatin1() + "\r\n";
    QTest::newRow("chiave mancante") << QByteArray("[Accesso]\r\nVecchio=") + Encrypt(kPassword).toLatin1() + "\r\n";
}

void TestGuasti::missingPasswordStore()
{
    QFETCH(QByteArray, salvato);
    QVERIFY(QFile::remove(store(p)));
    if (!salvato.isEmpty())
        QVERIFY(scriviFile(store(p), salvato));
    p.avvia();

    // The stored password reads as empty, which no typed password matches.
    p.accedi();
    QCOMPARE(p.messaggi.mostrati.size(), 1);
    QCOMPARE(p.messaggi.mostrati[0].tipo, TipoMessaggio::Semplice);
    QCOMPARE(p.messaggi.mostrati[0].testo, kPasswordErrata);
    QCOMPARE(p.finestreVisibili(), QStringList { QStringLiteral("frmPassword") });

    QWidget* cambio = p.fin().frmCambiaPassword;
    p.clicca(p.fin().frmPassword, QStringLiteral("btnCambiaPassword"));
    p.digita(cambio, QStringLiteral("txtPasswordOld"), QStringLiteral("parcheggiatore"));
    p.digita(cambio, QStringLiteral("txtPasswordNew"), QStringLiteral("bilancia"));
    p.digita(cambio, QStringLiteral("txtConferma"), QStringLiteral("bilancia"));
    p.clicca(cambio, QStringLiteral("cmdOK"));
    QCOMPARE(p.messaggi.mostrati.size(), 2);
    QCOMPARE(p.messaggi.mostrati[1].tipo, TipoMessaggio::Semplice);
    QCOMPARE(p.messaggi.mostrati[1].testo, kVecchiaErrata);
    QCOMPARE(p.finestreVisibili(), QStringList { QStringLiteral("frmCambiaPassword") });
    // The program never makes a store of its own.
    QCOMPARE(QFile::exists(store(p)), !salvato.isEmpty());
    QCOMPARE(contenuto(store(p)), salvato);
}

void TestGuasti::unreadablePasswordStore()
{
    const QByteArray bad = QByteArray("[Accesso]\r\nValore=") + Encrypt(kPassword).toLatin1().left(6) + "ZZ\r\n";
    QVERIFY(scriviFile(store(p), bad));
    p.avvia();
    QWidget* login = p.fin().frmPassword;

    p.accedi();
    QCOMPARE(p.messaggi.mostrati.size(), 1);
    QCOMPARE(p.messaggi.mostrati[0].tipo, TipoMessaggio::Semplice);
    QCOMPARE(p.messaggi.mostrati[0].testo, kErroreLettura);
    // The field and the window stay as they were.
    QCOMPARE(login->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->text(), QStringLiteral("parcheggiatore"));
    QCOMPARE(p.finestreVisibili(), QStringList { QStringLiteral("frmPassword") });

    QWidget* cambio = p.fin().frmCambiaPassword;
    p.clicca(login, QStringLiteral("btnCambiaPassword"));
    p.digita(cambio, QStringLiteral("txtPasswordOld"), QStringLiteral("parcheggiatore"));
    p.digita(cambio, QStringLiteral("txtPasswordNew"), QStringLiteral("bilancia"));
    p.digita(cambio, QStringLiteral("txtConferma"), QStringLiteral("bilancia"));
    p.clicca(cambio, QStringLiteral("cmdOK"));
    QCOMPARE(p.messaggi.mostrati.size(), 2);
    QCOMPARE(p.messaggi.mostrati[1].tipo, TipoMessaggio::Semplice);
    QCOMPARE(p.messaggi.mostrati[1].testo, kErroreModifica);
    QCOMPARE(p.finestreVisibili(), QStringList { QStringLiteral("frmCambiaPassword") });
    QCOMPARE(contenuto(store(p)), bad);
}

void TestGuasti::incompleteLastRecord()
{
    // A save cut short (the stick pulled out) left the beginning of a fourth record.
    const QByteArray whole = archivioDiProva(3);
    const QString file = p.percorso(QStringLiteral("Rossi.dia"));
    QVERIFY(scriviFile(file, whole + CodificaScheda(schedaDiProva(4)).left(100)));
    p.avvia();
    p.finoAllEditor(QStringLiteral("Rossi.dia"));
    QWidget* editor = p.fin().frmDiario;

    p.clicca(editor, QStringLiteral("cmdUltimo"));
    QCOMPARE(p.posizione(), QStringLiteral("3"));
    QCOMPARE(p.editor()->schedaSulloSchermo(), schedaDiProva(3));
    QCOMPARE(righeElenco(p).size(), 3);
    QCOMPARE(grigliaEsportazione(p).size(), 3);
    QVERIFY(p.messaggi.mostrati.isEmpty());

    // The next sheet takes the place of the broken tail, and the file is whole again.
    p.clicca(editor, QStringLiteral("cmdNuovo"));
    p.riscrivi(editor, QStringLiteral("txtPeso"), QStringLiteral("70,5"));
    p.clicca(editor, QStringLiteral("cmdSalva"));
    QCOMPARE(p.messaggi.mostrati.size(), 1);
    QCOMPARE(p.messaggi.mostrati[0].tipo, TipoMessaggio::Informazione);
    QCOMPARE(p.messaggi.mostrati[0].testo, kInserita);
    QCOMPARE(p.posizione(), QStringLiteral("4"));
    const QByteArray after = contenuto(file);
    QCOMPARE(after.size(), 4 * kDimensioneScheda);
    QCOMPARE(after.left(3 * kDimensioneScheda), whole);
    const TScheda saved = campioni::schedeDi(after).value(3);
    QCOMPARE(saved, p.editor()->schedaSulloSchermo());
    QCOMPARE(saved[Peso], QStringLiteral("70,50"));
    QCOMPARE(saved[Paziente], schedaDiProva(3)[Paziente]);
    QCOMPARE(righeElenco(p).size(), 4);
}

void TestGuasti::archiveRemovedWhileOpen_data()
{
    QTest::addColumn<bool>("navigaPrima");
    QTest::newRow("avanti, poi salva") << true;
    QTest::newRow("salva subito una scheda nuova") << false;
}

void TestGuasti::archiveRemovedWhileOpen()
{
    QFETCH(bool, navigaPrima);
    const QString file = p.percorso(QStringLiteral("Rossi.dia"));
    QVERIFY(scriviFile(file, archivioDiProva(2)));
    p.avvia();
    p.finoAllEditor(QStringLiteral("Rossi.dia"));
    QWidget* editor = p.fin().frmDiario;
    TScheda expected;
    if (navigaPrima) {
        p.clicca(editor, QStringLiteral("cmdUltimo"));
        QCOMPARE(p.posizione(), QStringLiteral("2"));
        expected = schedaDiProva(2);
    }
    QVERIFY(QFile::remove(file));

    if (navigaPrima) {
        // The diary is empty now: said so, and the sheet on screen becomes a new one to append.
        p.clicca(editor, QStringLiteral("cmdAvanti"));
        QCOMPARE(p.messaggi.mostrati.size(), 1);
        QCOMPARE(p.messaggi.mostrati[0].tipo, TipoMessaggio::Informazione);
        QCOMPARE(p.messaggi.mostrati[0].testo, kArchivioVuoto);
        QCOMPARE(p.posizione(), QString());
        QVERIFY(QFile::exists(file));
        QCOMPARE(QFileInfo(file).size(), 0);
        QCOMPARE(p.editor()->schedaSulloSchermo(), expected);
        p.messaggi.mostrati.clear();
    } else {
        p.digita(editor, QStringLiteral("txtPaziente"), QStringLiteral("Rossi Maria"));
        expected = p.editor()->schedaSulloSchermo();
    }

    p.clicca(editor, QStringLiteral("cmdSalva"));
    QCOMPARE(p.messaggi.mostrati.size(), 1);
    QCOMPARE(p.messaggi.mostrati[0].testo, kInserita);
    QCOMPARE(p.posizione(), QStringLiteral("1"));
    const QList<TScheda> sheets = campioni::schedeDi(contenuto(file));
    QCOMPARE(sheets.size(), 1);
    QCOMPARE(sheets[0][Paziente], expected[Paziente]);
    QCOMPARE(sheets[0][Data], expected[Data]);
    QCOMPARE(sheets[0], p.editor()->schedaSulloSchermo());
    QCOMPARE(QFileInfo(file).size(), kDimensioneScheda);
}

void TestGuasti::archiveShortenedWhileOpen()
{
    // Another program cut the diary to its first sheet while the third was on screen: the third
    // cannot be written back where it was, and nothing that is stored is touched.
    const QString file = p.percorso(QStringLiteral("Rossi.dia"));
    QVERIFY(scriviFile(file, archivioDiProva(3)));
    p.avvia();
    p.finoAllEditor(QStringLiteral("Rossi.dia"));
    QWidget* editor = p.fin().frmDiario;
    p.clicca(editor, QStringLiteral("cmdUltimo"));
    const QByteArray first = archivioDiProva(1);
    QVERIFY(scriviFile(file, first));

    p.clicca(editor, QStringLiteral("cmdSalva"));
    QCOMPARE(p.messaggi.mostrati.size(), 1);
    QCOMPARE(p.messaggi.mostrati[0].tipo, TipoMessaggio::Errore);
    QCOMPARE(p.messaggi.mostrati[0].testo, kAccesso);
    QCOMPARE(p.posizione(), QStringLiteral("3"));
    QCOMPARE(p.editor()->schedaSulloSchermo(), schedaDiProva(3));
    QCOMPARE(contenuto(file), first);

    // The diary stays usable: a new sheet goes after the one that is stored.
    p.clicca(editor, QStringLiteral("cmdNuovo"));
    p.clicca(editor, QStringLiteral("cmdSalva"));
    QCOMPARE(p.messaggi.mostrati.value(1).testo, kInserita);
    QCOMPARE(p.posizione(), QStringLiteral("2"));
    QCOMPARE(contenuto(file).left(kDimensioneScheda), first);
    QCOMPARE(campioni::schedeDi(contenuto(file)).size(), 2);
}

void TestGuasti::archiveReplacedByAFolder_data()
{
    QTest::addColumn<QString>("comando");
    for (const char* c : { "cmdPrimo", "cmdIndietro", "cmdAvanti", "cmdUltimo", "cmdSalva" })
        QTest::newRow(c) << QString::fromLatin1(c);
}

void TestGuasti::archiveReplacedByAFolder()
{
    QFETCH(QString, comando);
    const QString file = p.percorso(QStringLiteral("Rossi.dia"));
    QVERIFY(scriviFile(file, archivioDiProva(3)));
    p.avvia();
    p.finoAllEditor(QStringLiteral("Rossi.dia"));
    QWidget* editor = p.fin().frmDiario;
    p.clicca(editor, QStringLiteral("cmdPrimo"));
    p.clicca(editor, QStringLiteral("cmdAvanti"));
    QCOMPARE(p.posizione(), QStringLiteral("2"));
    p.digita(editor, QStringLiteral("txtNote"), QStringLiteral(" e altro ancora"));
    const TScheda onScreen = p.editor()->schedaSulloSchermo();
    QVERIFY(QFile::remove(file));
    QVERIFY(QDir().mkdir(file));

    p.clicca(editor, comando);

    QCOMPARE(p.messaggi.mostrati.size(), 1);
    QCOMPARE(p.messaggi.mostrati[0].tipo, TipoMessaggio::Errore);
    QCOMPARE(p.messaggi.mostrati[0].testo, kAccesso);
    QCOMPARE(p.posizione(), QStringLiteral("2"));
    QCOMPARE(p.editor()->schedaSulloSchermo(), onScreen);
    QVERIFY(QFileInfo(file).isDir());
    QVERIFY(QDir(file).isEmpty());

    // The list windows find nothing to show, and say nothing.
    QCOMPARE(righeElenco(p).size(), 0);
    QCOMPARE(grigliaEsportazione(p).size(), 0);
    QCOMPARE(p.messaggi.mostrati.size(), 1);
}

void TestGuasti::lengthBytesAboveCapacity()
{
    // A first record whose every byte is 0xFF: every length byte says 255, whatever the field.
    const QString file = p.percorso(QStringLiteral("Rossi.dia"));
    QVERIFY(scriviFile(file, QByteArray(kDimensioneScheda, '\xFF') + CodificaScheda(schedaDiProva(2))));
    pesalibro::FakeStampante printer;
    pesalibro::impostaStampante(&printer);
    const auto restore = qScopeGuard([] { pesalibro::impostaStampante(nullptr); });
    p.avvia();
    p.finoAllEditor(QStringLiteral("Rossi.dia"));
    QWidget* editor = p.fin().frmDiario;
    const QChar y(0xFF);

    // The editor: each field holds as many characters as its capacity, and no more.
    p.clicca(editor, QStringLiteral("cmdPrimo"));
    QCOMPARE(p.posizione(), QStringLiteral("1"));
    for (int c = 0; c < kNumeroCampi; ++c)
        QCOMPARE(p.editor()->testoCampo(c), QString(kCampi[size_t(c)].capacita, y));
    p.clicca(editor, QStringLiteral("cmdAvanti"));
    QCOMPARE(p.editor()->schedaSulloSchermo(), schedaDiProva(2));
    p.clicca(editor, QStringLiteral("cmdPrimo"));

    // The record list: the first line is built of capped fields, the notes 250 characters long.
    const QStringList rows = righeElenco(p);
    QCOMPARE(rows.size(), 2);
    QVERIFY2(rows[0].startsWith(QStringLiteral("Data: ") + QString(10, y) + QStringLiteral("  Peso: kg ")),
        qPrintable(rows[0]));
    QCOMPARE(rows[0].size(), 125 + 250);
    QVERIFY(rows[0].endsWith(QStringLiteral("  Note: ") + QString(250, y)));

    // The export: the grid and the file hold the capped texts, nothing read past the fields.
    const QList<QStringList> grid = grigliaEsportazione(p);
    QCOMPARE(grid.size(), 2);
    QCOMPARE(grid[0].value(0), QStringLiteral("1"));
    QCOMPARE(grid[0].value(23), QString(250, y));
    p.messaggi.rispondi(Risposta::Si);
    p.messaggi.rispondi(Risposta::No);
    p.apriDaEditor(
        QStringLiteral("cmdExcel"), [](QDialog* d) { ProgrammaInProva::clicca(d, QStringLiteral("cmdEsporta")); });
    const QByteArray xls = contenuto(p.percorso(QStringLiteral("Diario_Pesalibro.xls")));
    int exported = 0;
    for (int c : { Paziente, Sesso, DataNasc, Statura, Recapito, Peso, Data, Obiettivo, Differenza, Colazione_G1,
             ColKcal_G1, Spuntino_G1, SpuKcal_G1, Pranzo_G1, PraKcal_G1, Merenda_G1, MerKcal_G1, Cena_G1, CenKcal_G1,
             TotKcal_G1, Attivita, Girovita, Note })
        exported += kCampi[size_t(c)].capacita;
    QCOMPARE(xls.count('\xFF'), exported);
    QVERIFY(xls.contains(QByteArray("<td style=\"text-align: left;\">") + QByteArray(250, '\xFF') + "</td>"));
    QVERIFY(xls.endsWith("</html>"));

    // The printed day sheet and the printed list take the same capped texts.
    p.apriDaEditor(QStringLiteral("cmdStampaScheda"),
        [](QDialog* d) { ProgrammaInProva::clicca(d, QStringLiteral("btnStampa")); });
    p.apriDaEditor(QStringLiteral("cmdStampaDiario"),
        [](QDialog* d) { ProgrammaInProva::clicca(d, QStringLiteral("btnStampa")); });
    QCOMPARE(printer.stampati.size(), 2);
    QString printed;
    for (const report::PreparedReport& r : printer.stampati)
        for (const report::PreparedPage& page : r.pages)
            for (const report::PreparedItem& item : page.items)
                printed += item.text().join(QLatin1Char('\n')) + QLatin1Char('\n');
    QVERIFY(printed.contains(QString(250, y)));
    QVERIFY(!printed.contains(QString(251, y)));

    QCOMPARE(p.messaggi.mostrati.size(), 2); // the two export questions, nothing else

    // The body-mass-index window gets a weight that is no number: refused by the error handler.
    QCOMPARE(p.apriDaEditor(
                 QStringLiteral("cmdIMC"), [](QDialog* d) { ProgrammaInProva::clicca(d, QStringLiteral("btnDonna")); }),
        QStringLiteral("TfrmImc"));
    QCOMPARE(p.messaggi.mostrati.size(), 3);
    QCOMPARE(p.messaggi.mostrati[2].tipo, TipoMessaggio::Semplice);
    QVERIFY(editor->isVisible());
}

void TestGuasti::damagedRecordRecalledAndSaved()
{
    // Recalled from the record list and saved, a damaged record is written back whole.
    const QString file = p.percorso(QStringLiteral("Rossi.dia"));
    const QByteArray second = CodificaScheda(schedaDiProva(2));
    QVERIFY(scriviFile(file, QByteArray(kDimensioneScheda, '\xFF') + second));
    p.avvia();
    p.finoAllEditor(QStringLiteral("Rossi.dia"));
    QWidget* editor = p.fin().frmDiario;

    p.apriDaEditor(QStringLiteral("cmdTrova"), [](QDialog* d) {
        auto* w = static_cast<TfrmRiepDiario*>(d);
        w->lista()->selezionaRiga(0);
        w->lstRecordsDblClick();
    });
    QCOMPARE(p.posizione(), QStringLiteral("1"));
    QCOMPARE(p.editor()->testoCampo(Note), QString(250, QChar(0xFF)));

    p.clicca(editor, QStringLiteral("cmdSalva"));
    QCOMPARE(p.messaggi.mostrati.size(), 1);
    QCOMPARE(p.messaggi.mostrati[0].tipo, TipoMessaggio::Informazione);
    QCOMPARE(p.messaggi.mostrati[0].testo, testi::kSalvate);
    const QByteArray after = contenuto(file);
    QCOMPARE(after.size(), 2 * kDimensioneScheda);
    QCOMPARE(after.mid(kDimensioneScheda), second);
    for (const CampoScheda& c : kCampi)
        QVERIFY2(quint8(after.at(c.offset)) <= c.capacita, c.nome.data());
    QCOMPARE(DecodificaScheda(after.constData()), p.editor()->schedaSulloSchermo());
}

void TestGuasti::profileOfBinaryGarbage()
{
    QByteArray garbage(4096, Qt::Uninitialized);
    QRandomGenerator random(20241209);
    for (char& b : garbage)
        b = char(random.bounded(256));
    const QString ini = p.percorso(QStringLiteral("Rossi.ini"));
    QVERIFY(scriviFile(ini, garbage));
    QVERIFY(scriviFile(p.percorso(QStringLiteral("Rossi.dia")), QByteArray()));
    p.avvia();
    p.finoAllEditor(QStringLiteral("Rossi.dia"));
    QWidget* editor = p.fin().frmDiario;

    for (int c : { Paziente, Sesso, DataNasc, Statura, Recapito, Obiettivo })
        QCOMPARE(p.editor()->testoCampo(c), QString());
    p.digita(editor, QStringLiteral("txtPaziente"), QStringLiteral("Rossi Maria"));
    p.digita(editor, QStringLiteral("txtStatura"), QStringLiteral("165"));

    p.clicca(editor, QStringLiteral("cmdEsci"));
    QVERIFY(p.messaggi.mostrati.isEmpty());
    QCOMPARE(p.finestreVisibili(), QStringList { QStringLiteral("frmAvvio") });

    // The six keys follow the garbage, whose lines are all still there, byte for byte.
    const QList<QByteArray> before = righeDi(garbage);
    const QList<QByteArray> after = righeDi(contenuto(ini));
    QCOMPARE(after.size(), before.size() + 7);
    QCOMPARE(after.mid(0, before.size()), before);
    const QList<QByteArray> added { "[Dati Personali]", "Nome=Rossi Maria", "Sesso=", "Data Nascita=", "Statura=165",
        "Recapito=", "Peso Obiettivo=" };
    QCOMPARE(after.mid(before.size()), added);
    QCOMPARE(LeggiProfilo(ini), (Profilo { QStringLiteral("Rossi Maria"), {}, {}, QStringLiteral("165"), {}, {} }));
}

void TestGuasti::diskWithNoRoomLeft()
{
    // The disk fills up: a file size limit on this process makes every write past it fail, as a
    // full disk does (the signal that would end the process is ignored, so the write reports it).
    const QString file = p.percorso(QStringLiteral("Rossi.dia"));
    const QString ini = p.percorso(QStringLiteral("Rossi.ini"));
    const QByteArray three = archivioDiProva(3);
    QVERIFY(scriviFile(file, three));
    ScriviProfilo(ini,
        Profilo { QStringLiteral("Rossi Maria"), QStringLiteral("F"), QStringLiteral("02/05/1968"),
            QStringLiteral("165"), QStringLiteral("333-0"), QStringLiteral("65,00") });
    const QByteArray profile = contenuto(ini);
    QVERIFY(scriviFile(p.percorso(QStringLiteral("Diario_Pesalibro.xls")), "<html>esportazione precedente</html>"));
    p.avvia();
    p.finoAllEditor(QStringLiteral("Rossi.dia"));
    QWidget* editor = p.fin().frmDiario;
    p.riscrivi(editor, QStringLiteral("txtPeso"), QStringLiteral("70,5"));

    rlimit original {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &original), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    const auto limita = [&](rlim_t bytes) {
        rlimit l = original;
        l.rlim_cur = bytes;
        return setrlimit(RLIMIT_FSIZE, &l) == 0;
    };
    const auto restore = qScopeGuard([&] {
        setrlimit(RLIMIT_FSIZE, &original);
        std::signal(SIGXFSZ, oldHandler);
    });

    // Room for the first 100 bytes of the new record only: a torn record, and no confirmation.
    QVERIFY(limita(rlim_t(three.size() + 100)));
    p.clicca(editor, QStringLiteral("cmdSalva"));
    QCOMPARE(p.messaggi.mostrati.size(), 1);
    QCOMPARE(p.messaggi.mostrati[0].tipo, TipoMessaggio::Errore);
    QCOMPARE(p.messaggi.mostrati[0].testo, kAccesso);
    QCOMPARE(p.posizione(), QString());
    QCOMPARE(contenuto(file).left(three.size()), three);
    QCOMPARE(campioni::schedeDi(contenuto(file)).size(), 3);

    // Hardly any room: the export fails with its message and asks nothing more.
    QVERIFY(limita(1000));
    p.apriDaEditor(
        QStringLiteral("cmdExcel"), [](QDialog* d) { ProgrammaInProva::clicca(d, QStringLiteral("cmdEsporta")); });
    QCOMPARE(p.messaggi.mostrati.size(), 3);
    QCOMPARE(p.messaggi.mostrati[1].tipo, TipoMessaggio::Conferma);
    QCOMPARE(p.messaggi.mostrati[2].tipo, TipoMessaggio::Semplice);
    QCOMPARE(p.messaggi.mostrati[2].testo, kErroreEsportazione);
    QVERIFY(p.shell.aperti.isEmpty());

    // Closing cannot write the profile: reported, the old profile kept whole, no stray file.
    QVERIFY(limita(40));
    p.clicca(editor, QStringLiteral("cmdEsci"));
    QCOMPARE(p.messaggi.mostrati.size(), 4);
    QCOMPARE(p.messaggi.mostrati[3].tipo, TipoMessaggio::Semplice);
    QCOMPARE(p.messaggi.mostrati[3].testo, QStringLiteral("Unable to write to %1.").arg(ini));
    QCOMPARE(p.finestreVisibili(), QStringList { QStringLiteral("frmAvvio") });
    QCOMPARE(contenuto(ini), profile);
    QCOMPARE(QDir(p.dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
        (QStringList { QStringLiteral("Diario_Pesalibro.xls"), QStringLiteral("Rossi.dia"), QStringLiteral("Rossi.ini"),
            QString::fromLatin1(kFilePassword) }));

    // Room again: the next sheet takes the place of the torn one and the file is whole.
    QVERIFY(setrlimit(RLIMIT_FSIZE, &original) == 0);
    p.apriDiario(QStringLiteral("Rossi.dia"));
    p.clicca(editor, QStringLiteral("cmdSalva"));
    QCOMPARE(p.messaggi.mostrati.value(4).testo, kInserita);
    QCOMPARE(p.posizione(), QStringLiteral("4"));
    QCOMPARE(contenuto(file).size(), 4 * kDimensioneScheda);
    QCOMPARE(contenuto(file).left(three.size()), three);
}

void TestGuasti::noRoomForTheCopy()
{
    // The disk has room for a sheet written over an old one but not for the day's copy: the copy
    // is given up, told once, and the save lands. Nothing half-written is left among the copies.
    const QString file = p.percorso(QStringLiteral("Rossi.dia"));
    QByteArray many;
    for (int k = 1; k <= 200; ++k) {
        TScheda s = schedaDiProva(k);
        s[Note] = QStringLiteral("giorno %1: %2").arg(k).arg(QString::number(quint64(k) * 2654435761u, 36));
        many += CodificaScheda(s);
    }
    QVERIFY(scriviFile(file, many));
    constexpr rlim_t kRoom = kDimensioneScheda + 200;
    {
        QBuffer in(&many);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QByteArray gz;
        QBuffer out(&gz);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QVERIFY(copie::comprimi(in, out));
        QVERIFY2(rlim_t(gz.size()) > kRoom, "the copy must not fit in the room left");
    }
    p.avvia();
    p.finoAllEditor(QStringLiteral("Rossi.dia"));
    QWidget* editor = p.fin().frmDiario;
    p.clicca(editor, QStringLiteral("cmdPrimo"));
    p.riscrivi(editor, QStringLiteral("txtPeso"), QStringLiteral("70,5"));

    rlimit original {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &original), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    const auto restore = qScopeGuard([&] {
        setrlimit(RLIMIT_FSIZE, &original);
        std::signal(SIGXFSZ, oldHandler);
    });
    rlimit l = original;
    l.rlim_cur = kRoom;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &l) == 0);

    p.clicca(editor, QStringLiteral("cmdSalva"));
    p.riscrivi(editor, QStringLiteral("txtPeso"), QStringLiteral("70,6"));
    p.clicca(editor, QStringLiteral("cmdSalva"));
    QCOMPARE(p.messaggi.mostrati.size(), 3);
    QCOMPARE(p.messaggi.mostrati[0].tipo, TipoMessaggio::Avviso);
    QCOMPARE(p.messaggi.mostrati[0].testo, testi::copiaNonRiuscita(QStringLiteral("Rossi")));
    QCOMPARE(p.messaggi.mostrati[1].testo, testi::kSalvate);
    QCOMPARE(p.messaggi.mostrati[2].tipo, TipoMessaggio::Informazione);
    const QList<TScheda> saved = campioni::schedeDi(contenuto(file));
    QCOMPARE(saved.size(), 200);
    QCOMPARE(saved[0][Peso], QStringLiteral("70,60"));
    QCOMPARE(contenuto(file).mid(kDimensioneScheda), many.mid(kDimensioneScheda));
    const QString dir = copie::cartellaCopie(p.dir->path() + QLatin1Char('/'), QStringLiteral("Rossi"));
    QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), QStringList());

    // Room again: the next save makes the day's copy.
    QVERIFY(setrlimit(RLIMIT_FSIZE, &original) == 0);
    p.clicca(editor, QStringLiteral("cmdSalva"));
    QCOMPARE(p.messaggi.mostrati.size(), 4);
    QVERIFY(copie::HaCopie(p.dir->path() + QLatin1Char('/'), QStringLiteral("Rossi")));
}

QTEST_MAIN(TestGuasti)
#include "tst_guasti.moc"
