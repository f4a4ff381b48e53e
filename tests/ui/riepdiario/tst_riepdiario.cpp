// The record list: its rows, the search, the recall into the editor, the printed list.
#include "common/Archivi.h"

#include "common/Finti.h"
#include "common/SeamGuard.h"
#include "data/Impostazioni.h"
#include "data/RigaElenco.h"
#include "platform/gui/MessageBoxes.h"
#include "stampa/Stampa.h"
#include "ui/common/Modale.h"
#include "ui/riepdiario/ListaSchede.h"
#include "ui/riepdiario/TfrmRiepDiario.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using pesalibro::FakeMessageBoxes;
using pesalibro::TipoMessaggio;

// Qt Test runs each private slot as one test, calling init before it and cleanup after it, so
// every test starts with a new temporary folder, new fakes and a new editor.
class TestRiepDiario : public QObject
{
    Q_OBJECT

private:
    // A new folder for each test holds the diary archive "Rossi.dia", so tests never see one
    // another's files.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Records every message box the form asks for; tests check mostrati to prove a step stayed
    // silent or showed exactly one message.
    FakeMessageBoxes m_messaggi;
    // Collects each print request in richieste and can be told how to answer the print dialog (see
    // rispondi in stampaTutteLeRighe).
    pesalibro::FakeStampante m_stampante;
    // Kept optional so init can emplace a new guard holding this test's fakes and date, and
    // cleanup can drop it after the form is gone.
    std::optional<SeamGuard> m_seams;
    // Passed by pointer to the form, which reads the archive name and diary name from it and
    // writes the recalled fields, the position and the write count into it.
    EditorFinto m_editor;
    // Owned here so cleanup can destroy the form before the guard; apri replaces any earlier form.
    std::unique_ptr<TfrmRiepDiario> m_form;

    QString percorso() const { return m_dir->filePath(QStringLiteral("Rossi.dia")); }

    // Writes the given sheets to the archive, then builds and shows a form on it. If writing fails
    // it returns nullptr and builds no form.
    TfrmRiepDiario* apri(const QList<TScheda>& schede)
    {
        if (!campioni::scriviDiario(percorso(), schede))
            return nullptr;
        // The form is built only after the file is written, so the sheets are already there when
        // it loads the list.
        m_form = std::make_unique<TfrmRiepDiario>(nullptr, &m_editor);
        m_form->show();
        return m_form.get();
    }
    // Finds the list by its object name on each call, so it always refers to the current m_form.
    ui::ListaSchede* lista() const { return m_form->findChild<ui::ListaSchede*>(QStringLiteral("lstRecords")); }
    // Types the text into the search box and presses Trova, as a user would.
    void trova(const QString& testo)
    {
        auto* txtTrova = m_form->findChild<QLineEdit*>(QStringLiteral("txtTrova"));
        // Text that is already in the box is left alone, so a repeated call with the same text
        // reaches the form as a repeated search and not as an edit.
        if (txtTrova->text() != testo)
            txtTrova->setText(testo);
        QTest::mouseClick(m_form->findChild<QPushButton*>(QStringLiteral("btnTrova")), Qt::LeftButton);
    }
    // A row of 0 or more is hit in its centre. A negative row hits a point 10 pixels from the left
    // and 5 from the bottom of the viewport, which lies below the rows when the list is short.
    void doppioClicSu(int riga)
    {
        ui::ListaSchede* l = lista();
        const QPoint at
            = riga >= 0 ? l->visualRect(l->model()->index(riga, 0)).center() : QPoint(10, l->viewport()->height() - 5);
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
    }

private slots:
    // Replaces everything a test could have changed, so no state carries over between tests.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_messaggi = FakeMessageBoxes();
        m_stampante = pesalibro::FakeStampante();
        // The fixed date of 9 March 2024 makes the printout's footer date predictable;
        // stampaTutteLeRighe compares it with impostazioni::testoData of the same day.
        m_seams.emplace(
            Sostituti { .messaggi = &m_messaggi, .stampante = &m_stampante, .oggi = [] { return QDate(2024, 3, 9); } });
        m_editor = EditorFinto();
        // The spaces around the archive name check that the form trims it: the tests that expect
        // rows only get them if Rossi.dia is opened under its trimmed name.
        m_editor.file = QStringLiteral("  ") + percorso() + QStringLiteral(" ");
    }
    void cleanup()
    {
        // The form is destroyed first, while the substitutes are still in place.
        m_form.reset();
        m_seams.reset();
    }

    void finestra()
    {
        TfrmRiepDiario* w = apri({});
        QCOMPARE(w->windowTitle(), QStringLiteral(" Trova schede in archivio"));
        QCOMPARE(w->size(), QSize(862, 560));
        QCOMPARE(w->findChild<QWidget*>(QStringLiteral("panContainer"))->size(), QSize(833, 529));
        ui::ListaSchede* l = lista();
        QCOMPARE(l->geometry(), QRect(16, 176, 801, 273));
        QCOMPARE(l->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(l->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(l->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(l->palette().color(QPalette::Text), QColor(Qt::black));
        QCOMPARE(l->font().pointSize(), 12);
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lblRigo03"))->text(),
            QStringLiteral("Fare doppio clic su una voce in elenco per richiamare la scheda"));
        for (const char* name : { "imgLogo", "icoIstruzioni", "shpLente", "imgLente", "shpSfondo", "txtTrova",
                 "btnTrova", "shpLista", "btnChiudi", "btnStampa", "btnGrafico" })
            QVERIFY2(w->findChild<QWidget*>(QLatin1String(name)), name);

        // Follows the focus chain from the search box and keeps only the widgets that take Tab
        // focus, which gives the order a user reaches with Tab.
        QStringList order;
        QWidget* next = w->findChild<QWidget*>(QStringLiteral("txtTrova"));
        // The chain loops back on itself, so the walk ends as soon as six names have been
        // collected.
        while (order.size() < 6) {
            if (next->focusPolicy() & Qt::TabFocus)
                order << next->objectName();
            next = next->nextInFocusChain();
        }
        QCOMPARE(order, QStringList({ "txtTrova", "lstRecords", "btnStampa", "btnGrafico", "btnTrova", "btnChiudi" }));
    }

    // A sheet whose patient is empty or only spaces produces no row: four sheets give two rows,
    // from sheets 0 and 3.
    void righeSaltanoPazienteVuoto()
    {
        const QList<TScheda> schede = {
            scheda("Rossi Mario", "01/03/2024", "82,00", "prima"),
            scheda("   ", "02/03/2024", "81,50", "senza nome"),
            scheda("", "03/03/2024", "81,00"),
            scheda("Rossi Mario", "04/03/2024", "80,50", "", "123456789012345"),
        };
        apri(schede);
        QCOMPARE(lista()->righe(), QStringList({ RigaElenco(schede[0]), RigaElenco(schede[3]) }));
        // Opening the list selects no row; -1 means nothing is selected.
        QCOMPARE(lista()->rigaSelezionata(), -1);
        // Rows are 1600 pixels wide: the list scrolls sideways.
        QCOMPARE(lista()->visualRect(lista()->model()->index(0, 0)).width(), 1600);
        QVERIFY(lista()->horizontalScrollBar()->maximum() > 0);
        // Row 1 comes from the fourth sheet. Of its 15-digit total only the first ten digits,
        // 1234567890, appear in the row, followed by two spaces and "Vita".
        QVERIFY(lista()->righe()[1].contains(QStringLiteral("Tot. kcal: 1234567890  Vita")));
    }

    // When the archive does not exist, opening the form creates it as a zero-byte file and shows
    // an empty list.
    void archivioMancanteCreatoVuoto()
    {
        m_form = std::make_unique<TfrmRiepDiario>(nullptr, &m_editor);
        m_form->show();
        QVERIFY(QFile::exists(percorso()));
        QCOMPARE(QFileInfo(percorso()).size(), 0);
        QCOMPARE(lista()->numeroRighe(), 0);
    }

    // A folder with the archive's name cannot be read as a file. The list stays empty and no
    // message box is shown.
    void archivioIlleggibileInSilenzio()
    {
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Rossi.dia")));
        m_form = std::make_unique<TfrmRiepDiario>(nullptr, &m_editor);
        m_form->show();
        QCOMPARE(lista()->numeroRighe(), 0);
        QVERIFY(m_messaggi.mostrati.isEmpty());
    }

    // Rows 0 to 4 hold the notes set in ricerca. A new search tests row 0 first, even when row 2
    // is selected. Repeating it moves to the next match and wraps around: "pranzo" gives 1, 2, 4,
    // then 1 again. Letters are compared without regard to case, but an accented capital does not
    // match its small form. When nothing matches, an empty selection becomes row 0 and an existing
    // selection stays. A text that differs only in case (PESO, Peso, peso) carries on from the
    // current match.
    void ricerca_data()
    {
        QTest::addColumn<int>("selezioneIniziale");
        QTest::addColumn<QStringList>("testi"); // typed before each press of Trova
        QTest::addColumn<QList<int>>("selezioni"); // the selected row after each press

        QTest::newRow("nuova ricerca parte dall'alto") << 3 << QStringList { "pranzo" } << QList<int> { 1 };
        QTest::newRow("nuova ricerca prova per prima la riga in cima")
            << 2 << QStringList { "colazione" } << QList<int> { 0 };
        QTest::newRow("ripetuta: avanza e ricomincia")
            << -1 << QStringList { "pranzo", "pranzo", "pranzo", "pranzo" } << QList<int> { 1, 2, 4, 1 };
        QTest::newRow("maiuscole trovano minuscole") << -1 << QStringList { "PRANZO", "PrAnZo" } << QList<int> { 1, 2 };
        QTest::newRow("testo cambiato riparte dall'alto")
            << -1 << QStringList { "pranzo", "pranzo", "cena" } << QList<int> { 1, 2, 0 };
        QTest::newRow("unica corrispondenza resta selezionata")
            << -1 << QStringList { "unica", "unica", "unica" } << QList<int> { 3, 3, 3 };
        QTest::newRow("maiuscola accentata non trova la minuscola")
            << 2 << QStringList { "ÀNCORA", "àNCORA" } << QList<int> { 2, 3 };
        QTest::newRow("nessuna corrispondenza seleziona la prima")
            << -1 << QStringList { "zucchero" } << QList<int> { 0 };
        QTest::newRow("nessuna corrispondenza non sposta")
            << 2 << QStringList { "zucchero", "zucchero" } << QList<int> { 2, 2 };
        QTest::newRow("testo vuoto non trova niente") << -1 << QStringList { "", "" } << QList<int> { 0, 0 };
        // The trailing space is kept: "abbondanti" ends row 0's line, so "abbondanti " matches
        // nowhere and the selection stays at 2.
        QTest::newRow("spazi non rifilati") << 2 << QStringList { "abbondanti " } << QList<int> { 2 };
        QTest::newRow("parola dei testi fissi in ogni riga")
            << 2 << QStringList { "PESO", "Peso", "peso" } << QList<int> { 0, 1, 2 };
        QTest::newRow("inizia con un segno") << -1 << QStringList { "; nota" } << QList<int> { 3 };
        QTest::newRow("in fondo alla riga") << 2 << QStringList { "ANTI" } << QList<int> { 0 };
        QTest::newRow("prima lettera maiuscola e minuscola alternate")
            << -1 << QStringList { "ra pranzo" } << QList<int> { 4 };
    }
    // Each row of ricerca_data sets an optional starting selection, then presses Trova once per
    // text and checks the selected row after each press.
    void ricerca()
    {
        QFETCH(int, selezioneIniziale);
        QFETCH(QStringList, testi);
        QFETCH(QList<int>, selezioni);
        // Every sheet has a patient, so row i is sheet i.
        apri({
            scheda("Rossi", "01/03/2024", "82,00", "colazione e cena abbondanti"),
            scheda("Rossi", "02/03/2024", "81,50", "pranzo leggero"),
            scheda("Rossi", "03/03/2024", "81,00", "PRANZO fuori casa"),
            scheda("Rossi", "04/03/2024", "80,50", "àncora; nota unica"),
            scheda("Rossi", "05/03/2024", "80,00", "ancora Pranzo"),
        });
        if (selezioneIniziale >= 0)
            lista()->selezionaRiga(selezioneIniziale);
        for (int i = 0; i < testi.size(); ++i) {
            trova(testi[i]);
            QCOMPARE(lista()->rigaSelezionata(), selezioni[i]);
        }
        QVERIFY(m_messaggi.mostrati.isEmpty());
    }

    // The only sheet has no patient, so the list has no rows; pressing Trova then shows exactly
    // one simple message.
    void ricercaSuListaVuota()
    {
        apri({ scheda("", "01/03/2024", "82,00") });
        trova(QStringLiteral("peso"));
        QCOMPARE(m_messaggi.mostrati.size(), 1);
        QCOMPARE(m_messaggi.mostrati[0].tipo, TipoMessaggio::Semplice);
        QCOMPARE(m_messaggi.mostrati[0].testo,
            QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."));
    }

    // Enter in the search box only moves the focus to Trova. Nothing is selected and the window
    // stays open. Only the second Enter, on the focused button, runs the search.
    void invioPassaATrovaSenzaCercare()
    {
        apri({ scheda("Rossi", "01/03/2024", "82,00", "pranzo") });
        // Key events and focus checks need an active window, so the test waits until the window
        // manager has activated it.
        QApplication::setActiveWindow(m_form.get());
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        auto* txtTrova = m_form->findChild<QLineEdit*>(QStringLiteral("txtTrova"));
        auto* btnTrova = m_form->findChild<QPushButton*>(QStringLiteral("btnTrova"));
        QCOMPARE(QApplication::focusWidget(), txtTrova);
        QTest::keyClicks(txtTrova, QStringLiteral("pranzo"));
        QTest::keyClick(txtTrova, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), btnTrova);
        QCOMPARE(lista()->rigaSelezionata(), -1);
        QVERIFY(m_form->isVisible());
        // A second Enter presses the focused button.
        QTest::keyClick(btnTrova, Qt::Key_Return);
        QCOMPARE(lista()->rigaSelezionata(), 0);
        QVERIFY(m_form->isVisible());
    }

    // Return and keypad Enter in the list print nothing, show nothing, recall nothing and keep the
    // selected row.
    void invioNellaListaNonFaNulla()
    {
        apri({ scheda("Rossi", "01/03/2024", "82,00"), scheda("Bianchi", "02/03/2024", "64,00") });
        QApplication::setActiveWindow(m_form.get());
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        lista()->setFocus(Qt::TabFocusReason);
        lista()->selezionaRiga(1);
        QTest::keyClick(lista(), Qt::Key_Return);
        QTest::keyClick(lista(), Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(m_stampante.richieste.isEmpty());
        QVERIFY(m_messaggi.mostrati.isEmpty());
        QVERIFY(m_form->isVisible());
        QCOMPARE(m_editor.scritture, 0);
        QCOMPARE(lista()->rigaSelezionata(), 1);
    }

    // Every empty field of the middle sheet is filled with "v" and its index, so each of the
    // kNumeroCampi fields can be checked after the recall.
    void richiamoScriveTuttiICampi()
    {
        TScheda piena = scheda("Bianchi Anna", "05/03/2024", "64,30", "tutto bene");
        for (int c = 0; c < kNumeroCampi; ++c)
            if (piena[c].isEmpty())
                piena[c] = QStringLiteral("v%1").arg(c);
        apri({ scheda("Bianchi Anna", "04/03/2024", "65,00"), piena, scheda("Bianchi Anna", "06/03/2024", "64,00") });
        doppioClicSu(1);
        // Recalling a row writes the sheet into the editor and hides the form.
        QVERIFY(!m_form->isVisible());
        for (int c = 0; c < kNumeroCampi; ++c)
            QCOMPARE(m_editor.campi[size_t(c)], piena[c]);
        // posizione is the sheet's place in the archive, counted from 1: the middle of three
        // sheets gives "2".
        QCOMPARE(m_editor.posizione, QStringLiteral("2"));
        QCOMPARE(lista()->numeroRighe(), 0); // closing empties the list
    }

    // a, b and c share one line, and c, having no name, has no row. The list shows a, b, altra and
    // altra, four rows in all. Double-clicking row 0 or row 1 recalls c, the last sheet in the
    // archive with that line, at position 4.
    void richiamoDiRigheUgualiPrendeLUltima()
    {
        // The person's data and the meals are not in the line: these three sheets share it, the
        // third one without a name and therefore without a row.
        TScheda a = scheda("Rossi Mario", "01/03/2024", "82,00", "uguale");
        TScheda b = a;
        b[Colazione_G1] = QStringLiteral("seconda");
        TScheda c = a;
        c[Paziente] = QString();
        c[Colazione_G1] = QStringLiteral("terza senza nome");
        TScheda altra = scheda("Rossi Mario", "02/03/2024", "81,00");

        for (int row : { 0, 1 }) {
            // The form is rebuilt on each pass, because the previous recall closed it and emptied
            // its list.
            apri({ a, b, altra, c, altra });
            QCOMPARE(lista()->numeroRighe(), 4);
            QCOMPARE(lista()->righe()[0], lista()->righe()[1]);
            doppioClicSu(row);
            QCOMPARE(m_editor.campi[Colazione_G1], QStringLiteral("terza senza nome"));
            QCOMPARE(m_editor.campi[Paziente], QString());
            QCOMPARE(m_editor.posizione, QStringLiteral("4"));
            QVERIFY(!m_form->isVisible());
        }
    }

    // The sheet recalled is the one whose whole line matches, whatever its date looks like: the
    // same date on other sheets, a date with spaces, accents or the euro sign, no date at all.
    void richiamoConDateParticolari_data()
    {
        QTest::addColumn<QString>("data");
        QTest::newRow("data normale") << QStringLiteral("01/03/2024");
        QTest::newRow("senza data") << QString();
        QTest::newRow("spazi interni") << QStringLiteral("1 mar 2024");
        QTest::newRow("accenti e euro") << QStringLiteral("1° € àè");
        QTest::newRow("dieci caratteri pieni") << QStringLiteral("ABCDEFGHIJ");
    }
    // The wanted sheet is second in the archive. Its neighbours have either the same date with a
    // different weight and note, or the same weight and note with a different date, so only its
    // own line matches. The editor gets the date trimmed, and the position is "2".
    void richiamoConDateParticolari()
    {
        QFETCH(QString, data);
        TScheda voluta = scheda("Rossi", data, "82,00", "voluta");
        voluta[Colazione_G1] = QStringLiteral("questa");
        TScheda stessaData = scheda("Rossi", data, "81,00", "altra");
        TScheda altraData = scheda("Rossi", "09/09/2024", "82,00", "voluta");
        apri({ stessaData, voluta, altraData, stessaData });
        QCOMPARE(lista()->numeroRighe(), 4);
        doppioClicSu(1);
        QCOMPARE(m_editor.campi[Colazione_G1], QStringLiteral("questa"));
        QCOMPARE(m_editor.campi[Data], Rifila(data));
        QCOMPARE(m_editor.posizione, QStringLiteral("2"));
    }

    void richiamoCampiRifilati()
    {
        // A file written elsewhere may hold spaces around a value; the editor gets it trimmed.
        TScheda s = scheda("Rossi", "01/03/2024", "82,00");
        // A whole record is encoded first. Then the Note field, stored as a length byte followed
        // by that many characters, is overwritten with the 9 characters of "  spazi  ".
        QByteArray record = CodificaScheda(s);
        const QByteArray note = "  spazi  ";
        record[kCampi[Note].offset] = char(note.size());
        record.replace(kCampi[Note].offset + 1, note.size(), note);
        // scriviDiario leaves an empty archive. Opening it WriteOnly then truncates it, so the
        // file holds just this one raw record.
        QVERIFY(campioni::scriviDiario(percorso(), {}));
        QFile f(percorso());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(record);
        f.close();
        m_form = std::make_unique<TfrmRiepDiario>(nullptr, &m_editor);
        m_form->show();
        doppioClicSu(0);
        QCOMPARE(m_editor.campi[Note], QStringLiteral("spazi"));
        QCOMPARE(m_editor.posizione, QStringLiteral("1"));
    }

    // The point lies below the only row, so no row is hit. The form closes, nothing is written,
    // and posizione keeps the "-" it had after init.
    void richiamoSenzaSelezioneChiudeInSilenzio()
    {
        apri({ scheda("Rossi", "01/03/2024", "82,00") });
        doppioClicSu(-1); // below the only row
        QVERIFY(!m_form->isVisible());
        QCOMPARE(m_editor.scritture, 0);
        QCOMPARE(m_editor.posizione, QStringLiteral("-"));
        QVERIFY(m_messaggi.mostrati.isEmpty());
    }

    // The list was loaded before the archive was swapped for a folder. Recalling then reads
    // nothing, writes nothing and closes the form without any message.
    void richiamoConArchivioSparitoChiudeInSilenzio()
    {
        apri({ scheda("Rossi", "01/03/2024", "82,00") });
        lista()->selezionaRiga(0);
        QVERIFY(QFile::remove(percorso()));
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Rossi.dia")));
        doppioClicSu(0);
        QVERIFY(!m_form->isVisible());
        QCOMPARE(m_editor.scritture, 0);
        QVERIFY(m_messaggi.mostrati.isEmpty());
    }

    // Escape leaves the window open. Only Chiudi closes it, and closing empties the list without
    // touching the editor.
    void chiudi()
    {
        apri({ scheda("Rossi", "01/03/2024", "82,00") });
        QTest::keyClick(m_form.get(), Qt::Key_Escape);
        QVERIFY(m_form->isVisible());
        QTest::mouseClick(m_form->findChild<QPushButton*>(QStringLiteral("btnChiudi")), Qt::LeftButton);
        QVERIFY(!m_form->isVisible());
        QCOMPARE(lista()->numeroRighe(), 0);
        QCOMPARE(m_editor.scritture, 0);
    }

    // Sixty sheets with dates 01 to 28 repeating. Sheet 7 loses its patient, which leaves 59 rows.
    // Each sheet has the 15-digit total.
    void stampaTutteLeRighe()
    {
        QList<TScheda> schede;
        for (int i = 0; i < 60; ++i)
            schede << scheda("Rossi", QStringLiteral("%1/03/2024").arg(i % 28 + 1, 2, 10, QLatin1Char('0')), "80,00",
                QStringLiteral("nota %1").arg(i), "123456789012345");
        schede[7][Paziente].clear();
        apri(schede);
        m_editor.nome = QStringLiteral("  Diario di Mario ");
        // "nota 3" first matches row 3, the sheet with that note: no row comes from a nameless
        // sheet among rows 0 to 3.
        trova(QStringLiteral("nota 3")); // neither the search nor the selection limits the printout
        QCOMPARE(lista()->rigaSelezionata(), 3);

        // With the dialog answered "no", each press still adds one request, but the window stays
        // open and the selection and the list are unchanged.
        m_stampante.rispondi(false); // cancelled in the print dialog: nothing else happens
        QTest::mouseClick(m_form->findChild<QPushButton*>(QStringLiteral("btnStampa")), Qt::LeftButton);
        QTest::mouseClick(m_form->findChild<QPushButton*>(QStringLiteral("btnStampa")), Qt::LeftButton);
        QCOMPARE(m_stampante.richieste.size(), 2);
        QVERIFY(m_form->isVisible());
        QCOMPARE(lista()->rigaSelezionata(), 3);
        QVERIFY(m_messaggi.mostrati.isEmpty());

        // Even a cancelled request carries the whole prepared report, so its pages can be checked.
        const report::PreparedReport& r = m_stampante.richieste.last();
        QCOMPARE(r.title, QStringLiteral("Riepilogo dati"));
        QVERIFY(r.pages.size() >= 2);
        QCOMPARE(r.pages.first().orientation, QPageLayout::Landscape);
        // The title is the editor's diary name with its spaces trimmed.
        QCOMPARE(r.pages.first().find(QStringLiteral("txtTitolo"))->text(), QStringList { "Diario di Mario" });
        QCOMPARE(righeStampate(r), lista()->righe());
        QCOMPARE(righeStampate(r).size(), 59);
        QVERIFY(righeStampate(r)[0].contains(QStringLiteral("Tot. kcal: 1234567890  Vita")));
        // The footer follows the last line, once.
        int footers = 0;
        for (const report::PreparedPage& page : r.pages)
            footers += page.find(QStringLiteral("txtPagina")) ? 1 : 0;
        QCOMPARE(footers, 1);
        const report::PreparedItem* footer = r.pages.last().find(QStringLiteral("txtPagina"));
        QVERIFY(footer);
        QCOMPARE(footer->text(),
            QStringList { QStringLiteral("Stampa eseguita in data ") + impostazioni::testoData(QDate(2024, 3, 9)) });
        const report::PreparedItem* last = r.pages.last().find(QStringLiteral("txtRiepilogo"));
        QVERIFY(footer->box.top() > last->lineSlot(last->count - 1).bottom());
    }

    // An empty archive still prints a single page with the title and the footer. The title is the
    // name EditorFinto() starts with, since init here sets no nome.
    void stampaDiarioVuoto()
    {
        apri({});
        QTest::mouseClick(m_form->findChild<QPushButton*>(QStringLiteral("btnStampa")), Qt::LeftButton);
        QCOMPARE(m_stampante.richieste.size(), 1);
        const report::PreparedReport& r = m_stampante.richieste.first();
        QCOMPARE(r.pages.size(), 1);
        QCOMPARE(righeStampate(r), QStringList());
        QCOMPARE(r.pages[0].find(QStringLiteral("txtTitolo"))->text(), QStringList { "Diario di prova" });
        // Margin, title band, an empty band of 10 units, then the footer's box.
        const double top = 10 * report::kUnitaPerMm + 30.24 + 10 + 7.56;
        // The footer's top is compared within 0.01 units, because the band heights are fractional.
        QVERIFY(qAbs(r.pages[0].find(QStringLiteral("txtPagina"))->box.top() - top) < 0.01);
    }

    // Set PESALIBRO_SCREENSHOTS to a folder to get a picture of the window with a match selected.
    void schermata()
    {
        // Without the variable the test is skipped, so normal runs write no files.
        const QString folder = qEnvironmentVariable("PESALIBRO_SCREENSHOTS");
        if (folder.isEmpty())
            QSKIP("PESALIBRO_SCREENSHOTS not set");
        const char* const notes[] = { "colazione saltata", "", "pranzo al ristorante", "palestra", "", "cena leggera",
            "buona giornata", "", "pranzo veloce", "compleanno di Anna", "", "nuoto" };
        QList<TScheda> schede;
        for (int i = 0; i < 22; ++i) {
            // The weight falls 0.35 per day from 84.6 and is written with a comma, as the archive
            // expects.
            const double peso = 84.6 - i * 0.35;
            TScheda s = scheda("Rossi Mario", QStringLiteral("%1/03/2024").arg(i + 1, 2, 10, QLatin1Char('0')),
                QString::number(peso, 'f', 2).replace('.', ','), QString::fromUtf8(notes[i % 12]),
                QString::number(1650 + (i * 37) % 400));
            s[Differenza] = QString::number(peso - 75.0, 'f', 2).replace('.', ',');
            // Integer division lowers the waist by 1 every four days: days 0 to 3 give 98, days 4
            // to 7 give 97.
            s[Girovita] = QString::number(98 - i / 4);
            schede << s;
        }
        apri(schede);
        QApplication::setActiveWindow(m_form.get());
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        QTest::keyClicks(m_form->findChild<QLineEdit*>(QStringLiteral("txtTrova")), QStringLiteral("Pranzo"));
        // Notes repeat every 12 sheets, and "pranzo" appears at sheets 2, 8, 14 and 20. The text
        // was already typed, so the first press selects row 2 and the second moves on to row 8.
        trova(QStringLiteral("Pranzo"));
        trova(QStringLiteral("Pranzo"));
        QCOMPARE(lista()->rigaSelezionata(), 8);
        lista()->setFocus();
        QVERIFY(m_form->grab().save(folder + QStringLiteral("/riepilogo.png")));
    }

    void apertura()
    {
        QVERIFY(campioni::scriviDiario(percorso(), { scheda("Rossi", "01/03/2024", "82,00", "una") }));
        bool visto = false;
        // The handler receives the dialog that apriRiepDiario opens. Inside it the test checks
        // that the dialog is a modal TfrmRiepDiario with one row, then double-clicks that row.
        ui::impostaGestoreModale([&](QDialog* d) {
            visto = true;
            QVERIFY(qobject_cast<TfrmRiepDiario*>(d));
            QVERIFY(d->isModal());
            auto* l = d->findChild<ui::ListaSchede*>(QStringLiteral("lstRecords"));
            QCOMPARE(l->numeroRighe(), 1);
            l->selezionaRiga(0);
            QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, l->visualRect(l->model()->index(0, 0)).center());
        });
        apriRiepDiario(nullptr, &m_editor);
        QVERIFY(visto);
        // The recall made inside the handler has reached the editor by the time apriRiepDiario
        // returns.
        QCOMPARE(m_editor.campi[Note], QStringLiteral("una"));
    }
};

QTEST_MAIN(TestRiepDiario)
#include "tst_riepdiario.moc"
