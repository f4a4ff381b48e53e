// The editor's operations on the open diary: showing, new sheet, navigation, save, close, and
// the windows it opens.

#include "AmbienteDiario.h"

#include "common/Testi.h"
#include "data/CopieSicurezza.h"
#include "data/Profilo.h"
#include "ui/calendario/TfrmCalendario.h"
#include "ui/imc/TfrmImc.h"

#include <QApplication>
#include <QBuffer>
#include <QCalendarWidget>
#include <QDialog>
#include <QPointer>
#include <QPushButton>

using pesalibro::TipoMessaggio;

namespace {

// The shared texts are references into testi, so a change there moves the window and the tests
// together.
const QString& kVuoto = testi::kArchivioVuoto;
const QString& kAccesso = testi::kAccesso;
const QString kMancaNome = QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il cognome e nome.");
const QString kMancaData
    = QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la data di rilevamento del peso.");
const QString& kSalvate = testi::kSalvate;
const QString& kInserita = testi::kInserita;
// Built for the diary name "Prova", the name crea() passes to impostaDiario.
const QString kCopiaNonRiuscita = testi::copiaNonRiuscita(QStringLiteral("Prova"));

// What gunzip makes of a copy; empty when it is not a whole gzip file.
QByteArray decompressa(const QString& path)
{
    // The callback appends each chunk it is given and returns true so decompression goes on to the
    // end.
    QFile f(path);
    QByteArray out;
    if (!f.open(QIODevice::ReadOnly)
        || !copie::decomprimi(
            f,
            [&](const char* d, qint64 n) {
                out.append(d, n);
                return true;
            },
            qint64(1) << 30))
        return "illeggibile";
    return out;
}

} // namespace

// Each slot gets a fresh fixture through init and cleanup, so archives, profiles and copies never
// carry over from one test to the next.
class TestDiarioOperazioni : public QObject
{
    Q_OBJECT

private slots:
    void init() { a.crea(); }
    void cleanup() { a.chiudi(); }

    void mostraLeggeIlProfiloEPreparaUnaNuovaScheda();
    void mostraSenzaProfilo();
    void nuovaSchedaTieneLaPersona();
    void navigazione_data();
    void navigazione();
    void mostraSchedaRifilaITesti();
    void salvaAccodaPoiSovrascrive();
    void salvaSovrascriveLaSchedaCaricata();
    void salvaNormalizzaIlCampoInUso();
    void salvaDaFinestraInattiva();
    void salvaAvvisi_data();
    void salvaAvvisi();
    void archivioInaccessibile_data();
    void archivioInaccessibile();
    void archivioRimossoVieneRicreato();
    void salvaCopiaIlDiarioUnaVoltaAlGiorno();
    void copiaNonRiuscitaAvvisaUnaVolta();
    void chiusuraScriveIlProfilo();
    void chiusuraConProfiloNonScrivibile();
    void impostaCampoNonEsegueIGestori();
    void imcRiceveIValori();
    void calendario_data();
    void calendario();
    void aperture_data();
    void aperture();

private:
    AmbienteDiario a;
};

void TestDiarioOperazioni::mostraLeggeIlProfiloEPreparaUnaNuovaScheda()
{
    // The sex is written as "f" and shown as "F", so reading the profile uppercases it.
    ScriviProfilo(a.profilo(), Profilo { "Rossi Anna", "f", "01/03/1975", "165", "555-1", "60,00" });
    a.mostra();
    QCOMPARE(a.testo(Paziente), QStringLiteral("Rossi Anna"));
    QCOMPARE(a.testo(Sesso), QStringLiteral("F"));
    QCOMPARE(a.testo(DataNasc), QStringLiteral("01/03/1975"));
    QCOMPARE(a.testo(Statura), QStringLiteral("165"));
    QCOMPARE(a.testo(Recapito), QStringLiteral("555-1"));
    QCOMPARE(a.testo(Obiettivo), QStringLiteral("60,00"));
    // A new sheet starts at weight 0,00, today's date, waist 0 and meal calories 0, while
    // TotKcal_G1 stays empty.
    QCOMPARE(a.testo(Peso), QStringLiteral("0,00"));
    QCOMPARE(a.testo(Data), impostazioni::testoData(AmbienteDiario::oggi()));
    QCOMPARE(a.testo(Girovita), QStringLiteral("0"));
    QCOMPARE(a.testo(ColKcal_G1), QStringLiteral("0"));
    QCOMPARE(a.testo(TotKcal_G1), QString());
    QCOMPARE(a.posizione(), QString());
    // After showing, focus lands on the weight field, the usual first entry for a new sheet.
    QCOMPARE(a.focus(), QStringLiteral("txtPeso"));
    QCOMPARE(a.etichetta(QStringLiteral("lblNome"))->text(), QStringLiteral("Prova"));
    QVERIFY(a.messaggi.mostrati.isEmpty());
}

void TestDiarioOperazioni::mostraSenzaProfilo()
{
    a.mostra();
    for (int c : { Paziente, Sesso, DataNasc, Statura, Recapito, Obiettivo })
        QCOMPARE(a.testo(c), QString());
    QVERIFY(!QFile::exists(a.profilo()));
    QVERIFY(!QFile::exists(a.archivio()));
}

void TestDiarioOperazioni::nuovaSchedaTieneLaPersona()
{
    a.scriviArchivio(3);
    a.mostra();
    a.clicca(QStringLiteral("cmdUltimo"));
    QCOMPARE(a.posizione(), QStringLiteral("3"));
    // Focus is put on Note before New so the test proves New moves it back to txtPeso.
    a.campo(Note)->setFocus();
    a.clicca(QStringLiteral("cmdNuovo"));
    const TScheda s3 = AmbienteDiario::scheda(3);
    for (int c = 0; c < kNumeroCampi; ++c) {
        QString atteso;
        // New keeps the six person fields of the sheet on screen (here sheet 3) and resets
        // everything else to its defaults.
        if (c == Paziente || c == Sesso || c == DataNasc || c == Statura || c == Recapito || c == Obiettivo)
            atteso = s3[c];
        else if (c == Peso)
            atteso = QStringLiteral("0,00");
        else if (c == Data)
            atteso = impostazioni::testoData(AmbienteDiario::oggi());
        else if ((c >= ColKcal_G1 && c <= CenKcal_G1) || c == Girovita)
            atteso = QStringLiteral("0");
        QCOMPARE(a.testo(c), atteso);
    }
    QCOMPARE(a.posizione(), QString());
    QCOMPARE(a.focus(), QStringLiteral("txtPeso"));
}

void TestDiarioOperazioni::navigazione_data()
{
    QTest::addColumn<int>("schede"); // sheets in the archive
    QTest::addColumn<QString>("partenza"); // lblPosizione before the click
    QTest::addColumn<QString>("comando");
    QTest::addColumn<int>("mostrata"); // sheet shown afterwards, 0 when the screen is unchanged
    QTest::addColumn<QString>("posizione"); // lblPosizione afterwards
    QTest::addColumn<bool>("avvisoVuoto");

    // With an empty archive and no position, every navigation command shows the empty-archive
    // notice and leaves the screen unchanged.
    for (const char* cmd : { "cmdPrimo", "cmdIndietro", "cmdAvanti", "cmdUltimo" })
        QTest::newRow(qPrintable(QStringLiteral("vuoto, nuova scheda, %1").arg(QLatin1String(cmd))))
            << 0 << "" << cmd << 0 << "" << true;
    // On an empty archive with position 2 set by hand, Avanti clears the position while Primo
    // leaves it, and Indietro from 1 shows no notice at all.
    QTest::newRow("vuoto, posizione 2, Avanti svuota la posizione") << 0 << "2"
                                                                    << "cmdAvanti" << 0 << "" << true;
    QTest::newRow("vuoto, posizione 2, Primo la lascia") << 0 << "2"
                                                         << "cmdPrimo" << 0 << "2" << true;
    QTest::newRow("vuoto, posizione 1, Indietro non fa nulla") << 0 << "1"
                                                               << "cmdIndietro" << 0 << "1" << false;

    QTest::newRow("una, Primo") << 1 << ""
                                << "cmdPrimo" << 1 << "1" << false;
    QTest::newRow("una, Ultimo") << 1 << ""
                                 << "cmdUltimo" << 1 << "1" << false;
    QTest::newRow("una, nuova, Avanti") << 1 << ""
                                        << "cmdAvanti" << 1 << "1" << false;
    QTest::newRow("una, nuova, Indietro") << 1 << ""
                                          << "cmdIndietro" << 1 << "1" << false;
    // With one sheet on screen, Avanti and Indietro have nowhere to go and change nothing.
    QTest::newRow("una, sulla prima, Avanti") << 1 << "1"
                                              << "cmdAvanti" << 0 << "1" << false;
    QTest::newRow("una, sulla prima, Indietro") << 1 << "1"
                                                << "cmdIndietro" << 0 << "1" << false;

    QTest::newRow("tre, Primo") << 3 << "2"
                                << "cmdPrimo" << 1 << "1" << false;
    QTest::newRow("tre, Ultimo") << 3 << "1"
                                 << "cmdUltimo" << 3 << "3" << false;
    // From a new sheet with no position, both Avanti and Indietro jump to sheet 1.
    QTest::newRow("tre, nuova, Avanti") << 3 << ""
                                        << "cmdAvanti" << 1 << "1" << false;
    QTest::newRow("tre, nuova, Indietro") << 3 << ""
                                          << "cmdIndietro" << 1 << "1" << false;
    QTest::newRow("tre, 1, Avanti") << 3 << "1"
                                    << "cmdAvanti" << 2 << "2" << false;
    QTest::newRow("tre, 2, Avanti") << 3 << "2"
                                    << "cmdAvanti" << 3 << "3" << false;
    QTest::newRow("tre, 3, Avanti non fa nulla") << 3 << "3"
                                                 << "cmdAvanti" << 0 << "3" << false;
    QTest::newRow("tre, 3, Indietro") << 3 << "3"
                                      << "cmdIndietro" << 2 << "2" << false;
    QTest::newRow("tre, 2, Indietro") << 3 << "2"
                                      << "cmdIndietro" << 1 << "1" << false;
    QTest::newRow("tre, 1, Indietro non fa nulla") << 3 << "1"
                                                   << "cmdIndietro" << 0 << "1" << false;
    // " 2 " is trimmed by Rifila before impostaPosizione, so this row starts at position 2 and
    // Avanti shows sheet 3.
    QTest::newRow("tre, posizione con spazi") << 3 << " 2 "
                                              << "cmdAvanti" << 3 << "3" << false;
}

void TestDiarioOperazioni::navigazione()
{
    QFETCH(int, schede);
    QFETCH(QString, partenza);
    QFETCH(QString, comando);
    QFETCH(int, mostrata);
    QFETCH(QString, posizione);
    QFETCH(bool, avvisoVuoto);

    if (schede > 0)
        a.scriviArchivio(schede);
    a.mostra();
    // The patient is set to a text no sheet has, so the unchanged-screen comparison cannot pass by
    // chance.
    a.editor->impostaCampo(Paziente, QStringLiteral("Sullo schermo"));
    // An empty starting position leaves the editor as it was after showing, like a new sheet.
    if (!Vuoto(partenza))
        a.editor->impostaPosizione(Rifila(partenza).toLongLong());
    const TScheda prima = a.editor->schedaSulloSchermo();

    a.clicca(comando);

    QCOMPARE(a.posizione(), posizione);
    if (mostrata) {
        const TScheda attesa = AmbienteDiario::scheda(mostrata);
        for (int c = 0; c < kNumeroCampi; ++c)
            QCOMPARE(a.testo(c), attesa[c]);
    } else {
        QCOMPARE(a.editor->schedaSulloSchermo(), prima);
    }
    if (avvisoVuoto) {
        QCOMPARE(a.messaggi.mostrati.size(), 1);
        QCOMPARE(a.messaggi.mostrati[0].tipo, TipoMessaggio::Informazione);
        QCOMPARE(a.messaggi.mostrati[0].testo, kVuoto);
    } else {
        QVERIFY(a.messaggi.mostrati.isEmpty());
    }
    // The archive exists afterwards, and navigation never writes it.
    QCOMPARE(QFileInfo(a.archivio()).size(), qint64(schede) * kDimensioneScheda);
}

void TestDiarioOperazioni::mostraSchedaRifilaITesti()
{
    QByteArray record = CodificaScheda(AmbienteDiario::scheda(1));
    // A field is stored as a length byte at its offset followed by that many bytes, so the note is
    // rewritten in place with its 6-byte length.
    const int off = kCampi[Note].offset;
    const QByteArray nota(" \tab  ");
    record[off] = char(nota.size());
    record.replace(off + 1, nota.size(), nota);
    QFile f(a.archivio());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(record);
    f.close();
    a.mostra();
    a.clicca(QStringLiteral("cmdPrimo"));
    // Both the spaces and the tab around "ab" are removed when the sheet is shown.
    QCOMPARE(a.testo(Note), QStringLiteral("ab"));
}

void TestDiarioOperazioni::salvaAccodaPoiSovrascrive()
{
    a.mostra();
    // The name is padded so the test can check that the archive stores it trimmed while the field
    // keeps its spaces.
    a.editor->impostaCampo(Paziente, QStringLiteral(" Rossi Anna "));
    a.editor->impostaCampo(Peso, QStringLiteral("82,4"));
    a.editor->impostaCampo(Obiettivo, QStringLiteral("75,00"));
    a.editor->impostaCampo(ColKcal_G1, QStringLiteral("350"));
    a.editor->impostaCampo(PraKcal_G1, QString());

    a.clicca(QStringLiteral("cmdSalva"));
    QCOMPARE(a.messaggi.mostrati.size(), 1);
    QCOMPARE(a.messaggi.mostrati[0].tipo, TipoMessaggio::Informazione);
    QCOMPARE(a.messaggi.mostrati[0].testo, kInserita);
    QCOMPARE(a.posizione(), QStringLiteral("1"));
    // Differenza is weight minus target: 82,4 − 75,00 = 7,40, written with two decimals.
    QCOMPARE(a.testo(Differenza), QStringLiteral("7,40"));
    // Only breakfast has calories, so the total is 350; the cleared PraKcal_G1 comes back as 0.
    QCOMPARE(a.testo(TotKcal_G1), QStringLiteral("350"));
    QCOMPARE(a.testo(PraKcal_G1), QStringLiteral("0"));
    QCOMPARE(a.testo(Paziente), QStringLiteral(" Rossi Anna ")); // the field keeps its text
    // After a save focus goes to btnFocus, away from every data field.
    QCOMPARE(a.focus(), QStringLiteral("btnFocus"));

    QList<TScheda> archivio = a.leggiArchivio();
    QCOMPARE(archivio.size(), 1);
    QCOMPARE(archivio[0][Paziente], QStringLiteral("Rossi Anna"));
    QCOMPARE(archivio[0][Differenza], QStringLiteral("7,40"));
    QCOMPARE(archivio[0][Data], impostazioni::testoData(AmbienteDiario::oggi()));

    // A second save of the sheet now at position 1 overwrites it, and the message changes from
    // inserted to saved.
    a.editor->impostaCampo(Note, QStringLiteral("seconda volta"));
    a.clicca(QStringLiteral("cmdSalva"));
    QCOMPARE(a.messaggi.mostrati.size(), 2);
    QCOMPARE(a.messaggi.mostrati[1].tipo, TipoMessaggio::Informazione);
    QCOMPARE(a.messaggi.mostrati[1].testo, kSalvate);
    QCOMPARE(a.posizione(), QStringLiteral("1"));
    archivio = a.leggiArchivio();
    QCOMPARE(archivio.size(), 1);
    QCOMPARE(archivio[0][Note], QStringLiteral("seconda volta"));

    // A new sheet appends again.
    a.clicca(QStringLiteral("cmdNuovo"));
    a.clicca(QStringLiteral("cmdSalva"));
    QCOMPARE(a.posizione(), QStringLiteral("2"));
    QCOMPARE(a.leggiArchivio().size(), 2);
}

void TestDiarioOperazioni::salvaSovrascriveLaSchedaCaricata()
{
    a.scriviArchivio(3);
    a.mostra();
    a.clicca(QStringLiteral("cmdPrimo"));
    a.clicca(QStringLiteral("cmdAvanti"));
    QCOMPARE(a.posizione(), QStringLiteral("2"));
    // The stored Differenza of sheet 2 was "7,50"; the save recomputes it from the new weight,
    // giving "-5,00".
    a.editor->impostaCampo(Peso, QStringLiteral("70"));
    a.editor->impostaCampo(Data, QStringLiteral("01/01/2025"));
    a.clicca(QStringLiteral("cmdSalva"));
    QCOMPARE(a.messaggi.mostrati.last().testo, kSalvate);
    QCOMPARE(a.posizione(), QStringLiteral("2"));
    const QList<TScheda> archivio = a.leggiArchivio();
    QCOMPARE(archivio.size(), 3);
    QCOMPARE(archivio[0], AmbienteDiario::scheda(1));
    QCOMPARE(archivio[2], AmbienteDiario::scheda(3));
    QCOMPARE(archivio[1][Peso], QStringLiteral("70,00")); // the field in use was left first
    QCOMPARE(archivio[1][Data], QStringLiteral("01/01/2025"));
    QCOMPARE(archivio[1][Differenza], QStringLiteral("-5,00"));
    // What was written equals what the screen shows, so every recalculation has already run on
    // screen.
    QCOMPARE(archivio[1], a.editor->schedaSulloSchermo());
}

void TestDiarioOperazioni::salvaNormalizzaIlCampoInUso()
{
    a.mostra();
    a.editor->impostaCampo(Paziente, QStringLiteral("Rossi"));
    a.editor->impostaCampo(Peso, QStringLiteral("72,50"));
    QLineEdit* obiettivo = a.campo(Obiettivo);
    obiettivo->setFocus(Qt::MouseFocusReason);
    obiettivo->clear();
    // The weight is typed while the field has focus, so its formatting rule has not yet run when
    // Save is clicked.
    QTest::keyClicks(obiettivo, QStringLiteral("68"));
    a.clicca(QStringLiteral("cmdSalva"));
    QCOMPARE(a.leggiArchivio().value(0)[Obiettivo], QStringLiteral("68,00"));
    // 72,50 − 68,00 = 4,50, which shows the normalised target was in place before the difference
    // was computed.
    QCOMPARE(a.leggiArchivio().value(0)[Differenza], QStringLiteral("4,50"));
}

void TestDiarioOperazioni::salvaDaFinestraInattiva()
{
    a.mostra();
    a.editor->impostaCampo(Paziente, QStringLiteral("Rossi"));
    a.editor->impostaCampo(Peso, QStringLiteral("72,50"));
    QLineEdit* obiettivo = a.campo(Obiettivo);
    obiettivo->setFocus(Qt::MouseFocusReason);
    obiettivo->clear();
    QTest::keyClicks(obiettivo, QStringLiteral("68"));
    // Another window comes to the front: that is no leaving of the field...
    QWidget altra;
    // A second top-level window takes activation, which moves focus out of the editor without
    // leaving the field.
    altra.show();
    altra.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&altra));
    QCOMPARE(obiettivo->text(), QStringLiteral("68"));
    // ...but Save still runs the rule of the field it takes the focus from.
    a.clicca(QStringLiteral("cmdSalva"));
    QCOMPARE(a.leggiArchivio().value(0)[Obiettivo], QStringLiteral("68,00"));
}

void TestDiarioOperazioni::salvaAvvisi_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("avviso");
    QTest::addColumn<QString>("fuoco");
    QTest::newRow("nome di soli spazi") << "   "
                                        << "09/12/2024" << kMancaNome << "txtPaziente";
    QTest::newRow("nome vuoto e data vuota") << ""
                                             << "" << kMancaNome << "txtPaziente";
    QTest::newRow("data vuota") << "Rossi"
                                << "" << kMancaData << "txtData";
    QTest::newRow("data di soli spazi") << "Rossi"
                                        << "  " << kMancaData << "txtData";
}

void TestDiarioOperazioni::salvaAvvisi()
{
    QFETCH(QString, nome);
    QFETCH(QString, data);
    QFETCH(QString, avviso);
    QFETCH(QString, fuoco);
    a.scriviArchivio(1);
    a.mostra();
    a.clicca(QStringLiteral("cmdPrimo"));
    // Sheet 1 is loaded first, so a write would have to overwrite it; leggiArchivio later proves
    // it did not.
    a.editor->impostaCampo(Paziente, nome);
    a.editor->impostaCampo(Data, data);
    a.editor->impostaCampo(Peso, QStringLiteral("80"));
    // ColKcal_G1 is cleared so the refused save still shows the calorie rule turning it into 0.
    a.editor->impostaCampo(ColKcal_G1, QString());

    a.clicca(QStringLiteral("cmdSalva"));

    QCOMPARE(a.messaggi.mostrati.size(), 1);
    QCOMPARE(a.messaggi.mostrati[0].tipo, TipoMessaggio::Avviso);
    QCOMPARE(a.messaggi.mostrati[0].testo, avviso);
    QCOMPARE(a.focus(), fuoco);
    // Nothing written, the position kept; the two calculations did run.
    QCOMPARE(a.leggiArchivio(), QList<TScheda> { AmbienteDiario::scheda(1) });
    QCOMPARE(a.posizione(), QStringLiteral("1"));
    // scheda(1) stored "6,50"; seeing "5,00" shows the difference was recomputed from weight 80
    // before the warning stopped the save.
    QCOMPARE(a.testo(Differenza), QStringLiteral("5,00"));
    QCOMPARE(a.testo(ColKcal_G1), QStringLiteral("0"));
    QCOMPARE(a.testo(TotKcal_G1), QStringLiteral("0"));
}

void TestDiarioOperazioni::archivioInaccessibile_data()
{
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QString>("partenza");
    QTest::addColumn<bool>("cartella"); // the archive path names a folder; otherwise it is over-long
    for (const char* cmd : { "cmdPrimo", "cmdIndietro", "cmdAvanti", "cmdUltimo", "cmdSalva" }) {
        // Folder rows start from a new sheet with no position; over-long rows start at position 2,
        // and both positions must survive the error.
        QTest::newRow(qPrintable(QStringLiteral("%1, cartella").arg(QLatin1String(cmd)))) << cmd << "" << true;
        QTest::newRow(qPrintable(QStringLiteral("%1, percorso troppo lungo").arg(QLatin1String(cmd))))
            << cmd << "2" << false;
    }
}

void TestDiarioOperazioni::archivioInaccessibile()
{
    QFETCH(QString, comando);
    QFETCH(QString, partenza);
    QFETCH(bool, cartella);
    // Running as root, permissions stop nothing: a folder or an over-long path makes every open fail.
    QString percorso;
    if (cartella) {
        percorso = a.percorso(QStringLiteral("Cartella.dia"));
        QVERIFY(QDir().mkpath(percorso));
    } else {
        // 300 characters plus ".dia" in one path component is too long to open, so every open
        // fails here as well.
        percorso = a.percorso(QString(300, QLatin1Char('x')) + QStringLiteral(".dia"));
    }
    // The archive path is replaced after crea(), before showing, so the editor shows with the
    // unreachable archive.
    a.editor->impostaDiario(percorso, a.profilo(), QStringLiteral("Prova"));
    a.mostra();
    a.editor->impostaCampo(Paziente, QStringLiteral("Rossi"));
    if (!Vuoto(partenza))
        a.editor->impostaPosizione(Rifila(partenza).toLongLong());
    const TScheda prima = a.editor->schedaSulloSchermo();

    a.clicca(comando);

    QCOMPARE(a.messaggi.mostrati.size(), 1);
    QCOMPARE(a.messaggi.mostrati[0].tipo, TipoMessaggio::Errore);
    QCOMPARE(a.messaggi.mostrati[0].testo, kAccesso);
    // A failed access leaves lblPosizione as it was before the click.
    QCOMPARE(a.posizione(), partenza);
    // Save is left out of the screen comparison; salvaAvvisi shows Save recomputing fields before
    // it writes.
    if (comando != QLatin1String("cmdSalva"))
        QCOMPARE(a.editor->schedaSulloSchermo(), prima);
}

void TestDiarioOperazioni::archivioRimossoVieneRicreato()
{
    a.scriviArchivio(2);
    a.mostra();
    // The file is removed after showing, so the save has to create a new archive: it appends as
    // sheet 1 of 1.
    QVERIFY(QFile::remove(a.archivio()));
    a.editor->impostaCampo(Paziente, QStringLiteral("Rossi"));
    a.clicca(QStringLiteral("cmdSalva"));
    QCOMPARE(a.messaggi.mostrati.value(0).testo, kInserita);
    QCOMPARE(a.posizione(), QStringLiteral("1"));
    QCOMPARE(a.leggiArchivio().size(), 1);
}

void TestDiarioOperazioni::salvaCopiaIlDiarioUnaVoltaAlGiorno()
{
    a.scriviArchivio(3);
    ScriviProfilo(a.profilo(), Profilo { "Rossi Anna", "F", "01/03/1975", "165", "555-1", "60,00" });
    const QByteArray mattina = contenuto(a.archivio());
    const QByteArray profilo = contenuto(a.profilo());
    QDate giorno(2024, 12, 9);
    // The clock lambda captures giorno by reference, so the later giorno = giorno.addDays(1) moves
    // the editor's date without setting the clock again.
    impostazioni::impostaOrologio([&] { return giorno; });
    // Copies are named by date, such as 2024-12-09.dia.gz, with the profile copied next to it as a
    // .ini of the same date.
    const QString dir = copie::cartellaCopie(a.finestre.cartella, QStringLiteral("Prova")) + QLatin1Char('/');
    const auto copieFatte = [&] { return QDir(dir).entryList({ QStringLiteral("*.dia.gz") }, QDir::Files); };
    a.mostra();
    QVERIFY(copieFatte().isEmpty()); // showing and reading write nothing

    // The first save of the day stores the diary as it was, with its profile.
    a.clicca(QStringLiteral("cmdSalva"));
    QCOMPARE(a.messaggi.mostrati.size(), 1);
    QCOMPARE(a.messaggi.mostrati[0].testo, kInserita);
    QCOMPARE(copieFatte(), QStringList { QStringLiteral("2024-12-09.dia.gz") });
    QCOMPARE(decompressa(dir + QStringLiteral("2024-12-09.dia.gz")), mattina);
    QCOMPARE(contenuto(dir + QStringLiteral("2024-12-09.ini")), profilo);

    // Later saves that day, overwriting a sheet or adding one, leave the copy as it was.
    a.clicca(QStringLiteral("cmdPrimo"));
    a.editor->impostaCampo(Note, QStringLiteral("corretta"));
    a.clicca(QStringLiteral("cmdSalva"));
    a.clicca(QStringLiteral("cmdNuovo"));
    a.clicca(QStringLiteral("cmdSalva"));
    QCOMPARE(a.messaggi.mostrati.size(), 3);
    QCOMPARE(a.messaggi.mostrati[1].testo, kSalvate);
    QCOMPARE(a.messaggi.mostrati[2].testo, kInserita);
    QCOMPARE(a.leggiArchivio().size(), 5);
    QCOMPARE(copieFatte(), QStringList { QStringLiteral("2024-12-09.dia.gz") });
    QCOMPARE(decompressa(dir + QStringLiteral("2024-12-09.dia.gz")), mattina);

    // The next day has a copy of its own, of the diary as the evening before left it.
    const QByteArray sera = contenuto(a.archivio());
    giorno = giorno.addDays(1);
    a.clicca(QStringLiteral("cmdSalva"));
    QCOMPARE(copieFatte(), (QStringList { QStringLiteral("2024-12-09.dia.gz"), QStringLiteral("2024-12-10.dia.gz") }));
    QCOMPARE(decompressa(dir + QStringLiteral("2024-12-10.dia.gz")), sera);

    // Fourteen days are kept: the fifteenth removes the oldest.
    for (int k = 3; k <= copie::kGiorniConservati; ++k) {
        giorno = giorno.addDays(1);
        a.clicca(QStringLiteral("cmdSalva"));
    }
    QCOMPARE(copieFatte().size(), copie::kGiorniConservati);
    QCOMPARE(copieFatte().first(), QStringLiteral("2024-12-09.dia.gz"));
    const QByteArray prima = contenuto(a.archivio());
    giorno = giorno.addDays(1);
    a.clicca(QStringLiteral("cmdSalva"));
    QCOMPARE(copieFatte().size(), copie::kGiorniConservati);
    QCOMPARE(copieFatte().first(), QStringLiteral("2024-12-10.dia.gz"));
    // Removing the oldest copy also removes the profile saved with it.
    QVERIFY(!QFile::exists(dir + QStringLiteral("2024-12-09.ini")));
    QCOMPARE(decompressa(dir + copie::nomeCopia(giorno)), prima);
    // Three messages from the first day, plus one each for day 2, for the kGiorniConservati − 2
    // loop days and for the final day: 3 + kGiorniConservati.
    QCOMPARE(a.messaggi.mostrati.size(), 3 + copie::kGiorniConservati);
    for (const auto& m : a.messaggi.mostrati)
        QCOMPARE(m.tipo, TipoMessaggio::Informazione);
}

void TestDiarioOperazioni::copiaNonRiuscitaAvvisaUnaVolta()
{
    // A plain file where the folder of copies should be: no copy can be made, whoever runs the test.
    a.scriviArchivio(2);
    QFile ostacolo(a.percorso(copie::kCartellaCopie));
    // An empty file is created under the copies folder's name, so the folder cannot be made there.
    QVERIFY(ostacolo.open(QIODevice::WriteOnly));
    ostacolo.close();
    QDate giorno(2024, 12, 9);
    impostazioni::impostaOrologio([&] { return giorno; });
    a.mostra();
    a.editor->impostaCampo(Paziente, QStringLiteral("Rossi Anna"));

    // The save lands; then the warning, once, before the save is confirmed.
    a.clicca(QStringLiteral("cmdSalva"));
    QCOMPARE(a.messaggi.mostrati.size(), 2);
    QCOMPARE(a.messaggi.mostrati[0].tipo, TipoMessaggio::Avviso);
    QCOMPARE(a.messaggi.mostrati[0].testo, kCopiaNonRiuscita);
    QCOMPARE(a.messaggi.mostrati[1].testo, kInserita);
    // The archive held 2 sheets, so the appended sheet becomes the 3rd, at position 3.
    QCOMPARE(a.leggiArchivio().size(), 3);
    QCOMPARE(a.posizione(), QStringLiteral("3"));

    // Every later save tries again, and lands, without a word more.
    a.clicca(QStringLiteral("cmdSalva"));
    giorno = giorno.addDays(1);
    a.clicca(QStringLiteral("cmdNuovo"));
    a.clicca(QStringLiteral("cmdSalva"));
    QCOMPARE(a.messaggi.mostrati.size(), 4);
    QCOMPARE(a.messaggi.mostrati[2].testo, kSalvate);
    QCOMPARE(a.messaggi.mostrati[3].testo, kInserita);
    QCOMPARE(a.leggiArchivio().size(), 4);

    // Once the way is clear the copies come back, still without a word.
    QVERIFY(QFile::remove(a.percorso(copie::kCartellaCopie)));
    a.clicca(QStringLiteral("cmdSalva"));
    QCOMPARE(a.messaggi.mostrati.size(), 5);
    // The fifth save rewrites sheet 4 from an unchanged screen, so the archive after it is
    // compared with the copy taken just before it.
    QCOMPARE(decompressa(copie::cartellaCopie(a.finestre.cartella, QStringLiteral("Prova")) + "/2024-12-10.dia.gz"),
        contenuto(a.archivio()));
}

void TestDiarioOperazioni::chiusuraScriveIlProfilo()
{
    a.scriviArchivio(2);
    ScriviProfilo(a.profilo(), Profilo { "Rossi Anna", "F", "", "", "", "" });
    a.avvio.hide();
    a.mostra();
    a.clicca(QStringLiteral("cmdUltimo"));
    // Recapito is padded with spaces; closing writes it to the profile trimmed as "555-9".
    a.editor->impostaCampo(Recapito, QStringLiteral("  555-9  "));

    // Exit writes the person fields of the sheet on screen (sheet 2, except the new phone number)
    // to the profile, hides the editor and shows the start screen.
    a.clicca(QStringLiteral("cmdEsci"));

    const TScheda s2 = AmbienteDiario::scheda(2);
    QCOMPARE(LeggiProfilo(a.profilo()),
        (Profilo { s2[Paziente], s2[Sesso], s2[DataNasc], s2[Statura], QStringLiteral("555-9"), s2[Obiettivo] }));
    QVERIFY(!a.editor->isVisible());
    QVERIFY(a.avvio.isVisible());
    QVERIFY(a.messaggi.mostrati.isEmpty());

    // The next showing reads it back and starts a new sheet.
    a.mostra();
    QCOMPARE(a.testo(Paziente), s2[Paziente]);
    QCOMPARE(a.testo(Recapito), QStringLiteral("555-9"));
    // The reopened editor starts a new sheet, so there is no position.
    QCOMPARE(a.posizione(), QString());
}

void TestDiarioOperazioni::chiusuraConProfiloNonScrivibile()
{
    // The profile path names a folder: it cannot be written, and the user still gets out.
    const QString percorso = a.percorso(QStringLiteral("Cartella.ini"));
    QVERIFY(QDir().mkpath(percorso));
    a.editor->impostaDiario(a.archivio(), percorso, QStringLiteral("Prova"));
    a.avvio.hide();
    a.mostra();
    a.editor->impostaCampo(Paziente, QStringLiteral("Rossi"));

    // close() returns true: the failed profile write is reported but does not keep the window
    // open.
    QVERIFY(a.editor->close());

    QCOMPARE(a.messaggi.mostrati.size(), 1);
    QCOMPARE(a.messaggi.mostrati[0].tipo, TipoMessaggio::Semplice);
    // The error text names the folder path that could not be written.
    QCOMPARE(a.messaggi.mostrati[0].testo, QStringLiteral("Unable to write to %1.").arg(percorso));
    QVERIFY(!a.editor->isVisible());
    QVERIFY(a.avvio.isVisible());
}

void TestDiarioOperazioni::impostaCampoNonEsegueIGestori()
{
    a.mostra();
    // impostaCampo sets raw text: "f" stays lowercase, and an empty weight is not replaced by
    // 0,00.
    a.editor->impostaCampo(Sesso, QStringLiteral("f"));
    QCOMPARE(a.testo(Sesso), QStringLiteral("f"));
    a.editor->impostaCampo(Peso, QString());
    QCOMPARE(a.testo(Peso), QString());
    // The position label shows whatever number is set, even with no archive behind it.
    a.editor->impostaPosizione(7);
    QCOMPARE(a.posizione(), QStringLiteral("7"));
    QCOMPARE(a.editor->fileArchivio(), a.archivio());
    QCOMPARE(a.editor->nomeDiario(), QStringLiteral("Prova"));
}

void TestDiarioOperazioni::imcRiceveIValori()
{
    a.mostra();
    a.editor->impostaCampo(Peso, QStringLiteral(" 72,50 "));
    a.editor->impostaCampo(Statura, QStringLiteral("175 "));
    QPointer<QDialog> visto;
    QString peso, statura;
    // The modal handler receives the dialog instead of a real exec, so the test can read the
    // fields the dialog was filled with.
    ui::impostaGestoreModale([&](QDialog* d) {
        visto = d;
        auto* imc = qobject_cast<TfrmImc*>(d);
        QVERIFY(imc);
        QCOMPARE(imc->parentWidget(), a.editor.get());
        peso = imc->txtPeso()->text();
        statura = imc->txtStatura()->text();
    });
    a.clicca(QStringLiteral("cmdIMC"));
    // The values passed to the dialog are trimmed, while the editor field keeps " 72,50 "
    // untouched.
    QCOMPARE(peso, QStringLiteral("72,50"));
    QCOMPARE(statura, QStringLiteral("175"));
    // The QPointer becomes null once the dialog is deleted, which shows the editor does not keep
    // it alive.
    QVERIFY(visto.isNull()); // destroyed once closed
    QCOMPARE(a.testo(Peso), QStringLiteral(" 72,50 "));
}

void TestDiarioOperazioni::calendario_data()
{
    // The existing comment above names both ways in; the mode word tells which field the calendar
    // serves.
    QTest::addColumn<bool>("daTastiera"); // a key in txtData, or a click on impDataNasc
    QTest::addColumn<bool>("importa");
    QTest::addColumn<QString>("modo");
    QTest::newRow("data di nascita, Importa") << false << true << "diari_datanasc";
    QTest::newRow("data di nascita, Annulla") << false << false << "diari_datanasc";
    QTest::newRow("data del peso, Importa") << true << true << "diario_data";
    QTest::newRow("data del peso, Annulla") << true << false << "diario_data";
}

void TestDiarioOperazioni::calendario()
{
    QFETCH(bool, daTastiera);
    QFETCH(bool, importa);
    QFETCH(QString, modo);
    a.mostra();
    a.editor->impostaCampo(DataNasc, QStringLiteral("10/10/1980"));
    a.editor->impostaCampo(Data, QStringLiteral("11/11/2011"));
    const TScheda prima = a.editor->schedaSulloSchermo();
    QString visto;
    QDate selezionata;
    ui::impostaGestoreModale([&](QDialog* d) {
        auto* cal = qobject_cast<TfrmCalendario*>(d);
        QVERIFY(cal);
        visto = TfrmCalendario::parolaModo(cal->modalita());
        selezionata = cal->calendario()->selectedDate();
        // Another date is selected before the button is pressed, so Importa has a known value to
        // write back and Annulla has one to discard.
        cal->calendario()->setSelectedDate(QDate(1975, 3, 1));
        QTest::mouseClick(cal->findChild<QPushButton*>(importa ? "btnImportaData" : "btnAnnulla"), Qt::LeftButton);
    });
    if (daTastiera) {
        a.campo(Data)->setFocus();
        // A letter typed into txtData opens the calendar; the letter itself is not entered, since
        // the screen must equal prima on Annulla.
        QTest::keyClick(a.campo(Data), Qt::Key_A);
    } else {
        a.clicca(QStringLiteral("impDataNasc"));
    }
    QCOMPARE(visto, modo);
    // The calendar opens on today, whatever date the field holds.
    QCOMPARE(selezionata, AmbienteDiario::oggi());
    TScheda atteso = prima;
    if (importa)
        atteso[daTastiera ? Data : DataNasc] = impostazioni::testoData(QDate(1975, 3, 1));
    QCOMPARE(a.editor->schedaSulloSchermo(), atteso);
}

void TestDiarioOperazioni::aperture_data()
{
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QString>("finestra");
    QTest::newRow("cmdTrova") << "cmdTrova"
                              << "riepDiario";
    QTest::newRow("cmdStampaScheda") << "cmdStampaScheda"
                                     << "stampaScheda";
    QTest::newRow("cmdStampaDiario") << "cmdStampaDiario"
                                     << "stampaDiario";
    QTest::newRow("cmdExcel") << "cmdExcel"
                              << "expDiario";
    QTest::newRow("cmdGuida") << "cmdGuida"
                              << "guida";
}

void TestDiarioOperazioni::aperture()
{
    QFETCH(QString, comando);
    QFETCH(QString, finestra);
    a.mostra();
    QStringList chiamate;
    auto apertura = [&](const QString& nome) {
        // nome is copied into the inner lambda because apertura's parameter ends when apertura
        // returns; chiamate is captured by reference.
        return [&chiamate, nome, this](QWidget* owner, EditorScheda* editor) {
            QCOMPARE(owner, a.editor.get());
            // Each opener receives the editor both as owner widget and as the EditorScheda it
            // works on.
            QCOMPARE(editor, static_cast<EditorScheda*>(a.editor.get()));
            chiamate << nome;
        };
    };
    a.finestre.aperture.riepDiario = apertura(QStringLiteral("riepDiario"));
    a.finestre.aperture.stampaScheda = apertura(QStringLiteral("stampaScheda"));
    a.finestre.aperture.stampaDiario = apertura(QStringLiteral("stampaDiario"));
    a.finestre.aperture.expDiario = apertura(QStringLiteral("expDiario"));
    a.finestre.aperture.guida = [&](QWidget* owner, ui::Guida g) {
        QCOMPARE(owner, a.editor.get());
        // Help from the diary editor always asks for the diary-management topic.
        QCOMPARE(g, ui::Guida::GestioneDiari);
        chiamate << QStringLiteral("guida");
    };
    a.clicca(comando);
    // A single click makes exactly one call, to the opener wired to that command.
    QCOMPARE(chiamate, QStringList { finestra });

    // Not wired: nothing happens.
    a.finestre.aperture = ui::Aperture {};
    a.clicca(comando);
    QVERIFY(a.editor->isVisible());
}

QTEST_MAIN(TestDiarioOperazioni)
#include "tst_diario_operazioni.moc"
