// The export window: the grid, the two questions, the file written from the grid, its failure.
#include "common/Archivi.h"

#include "common/Finti.h"
#include "common/SeamGuard.h"
#include "export/FoglioExcel.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/Shell.h"
#include "ui/common/Aperture.h"
#include "ui/common/Modale.h"
#include "ui/common/Widgets.h"
#include "ui/expdiario/GrigliaSchede.h"
#include "ui/expdiario/TfrmExpDiario.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using pesalibro::Risposta;
using pesalibro::TipoMessaggio;

namespace {

// First confirmation the window asks before exporting; the tests compare shown texts to it
// exactly, so every character including the CR LF pairs must match what the window shows.
const QString kDomanda1
    = QStringLiteral("L'esportazione dei dati in Excel può richiedere diversi minuti a seconda del "
                     "numero di schede presenti in archivio.\r\n\r\nSi vuole esportare i dati adesso?");
// Second question, asked only after the file has been written, whether to open it with the shell.
const QString kDomanda2 = QStringLiteral(
    "Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il file di Excel?");
// Message shown instead of the second question when the file cannot be written; compared exactly,
// so its line breaks must stay in this \n\r order to match the window's text.
const QString kErrore = QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\rAccertarsi che "
                                       "il file di Excel non sia già aperto.");

// Sends a button-less mouse move at local point (2, 2), with the matching global position, so the
// window's hover handling updates the hint label as if the pointer entered the widget.
void muoviSu(QWidget* w)
{
    // sendEvent delivers synchronously, so the hint text can be checked right after this returns,
    // without running the event loop.
    QMouseEvent move(
        QEvent::MouseMove, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

} // namespace

// Each test gets a fresh temporary folder, fresh fakes for message boxes and shell, and an archive
// written just before the window is built, because the window reads the archive when constructed.
class TestExpDiario : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so init can replace it; the previous test's folder and everything in it goes
    // away when the old object is destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Records every message shown, in order, and hands out answers queued with rispondi; with
    // nothing queued the tests expect both questions to let the export go on and the file to be
    // opened.
    pesalibro::FakeMessageBoxes m_messaggi;
    // Collects in aperti every path handed to the shell, so a test can check what would have been
    // opened.
    pesalibro::FakeShell m_shell;
    // Optional so init can install the fakes by emplacing it and cleanup can remove them by
    // resetting it.
    std::optional<SeamGuard> m_seams;
    // Supplies the archive path the window loads; init sets it to the archive path followed by two
    // spaces, and every loading test still expects the records, so the window has to cope with the
    // padding.
    EditorFinto m_editor;
    std::unique_ptr<TfrmExpDiario> m_form;
    // Reset to nullptr in cleanup because guidaEEsci stores a lambda holding references to its own
    // locals.
    ui::ApriGuida m_guida; // what the window's help picture opens

    // Ends with a slash because the other paths are built by appending a bare file name.
    QString cartella() const { return m_dir->path() + QLatin1Char('/'); }
    QString percorso() const { return cartella() + QStringLiteral("Neri.dia"); }
    // Name of the sheet the window writes in the program folder; every export test reads it back
    // from here.
    QString fileXls() const { return cartella() + QStringLiteral("Diario_Pesalibro.xls"); }

    // Writes the archive first, then builds and shows the window so it loads those records;
    // returns nullptr when the archive could not be written.
    TfrmExpDiario* apri(const QList<TScheda>& schede)
    {
        if (!campioni::scriviDiario(percorso(), schede))
            return nullptr;
        m_form = std::make_unique<TfrmExpDiario>(nullptr, &m_editor, cartella(), m_guida);
        m_form->show();
        return m_form.get();
    }
    // Found by object name, so renaming the grid in the window breaks every test that reads cells.
    ui::GrigliaSchede* griglia() const { return m_form->findChild<ui::GrigliaSchede*>(QStringLiteral("grdRecords")); }
    QString cella(int row, int column) const { return griglia()->model()->index(row, column).data().toString(); }
    // Clicks five pixels inside the top-left corner of the named widget; nothing is clicked if the
    // name does not exist.
    void clic(const char* name) const
    {
        QTest::mouseClick(m_form->findChild<QWidget*>(QLatin1String(name)), Qt::LeftButton, {}, QPoint(5, 5));
    }
    QStringList testiMostrati() const
    {
        QStringList out;
        for (const auto& m : m_messaggi.mostrati)
            out << m.testo;
        return out;
    }

    // The first record carries HTML-special characters in its note and a value in ColProteine_G1,
    // which has no grid column and must never reach the file; the third has an empty name.
    static QList<TScheda> treSchede()
    {
        TScheda a = scheda("Neri Paola", "01/05/2024", "70,20", "R&D <test>");
        a[Sesso] = QStringLiteral("F");
        a[Pranzo_G1] = QStringLiteral("riso e piselli");
        a[ColProteine_G1] = QStringLiteral("NON-ESPORTATO");
        a[Attivita] = QStringLiteral("nuoto");
        TScheda b = scheda("Neri Paola", "02/05/2024", "70,00", "seconda");
        TScheda c = scheda("", "03/05/2024", "69,80", "terza");
        return { a, b, c };
    }

private slots:
    // Every member is rebuilt so no answer, opened path or archive leaks from one test into the
    // next.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_messaggi = pesalibro::FakeMessageBoxes();
        m_shell = pesalibro::FakeShell();
        m_seams.emplace(Sostituti { .messaggi = &m_messaggi, .shell = &m_shell });
        m_editor = EditorFinto();
        m_editor.file = percorso() + QStringLiteral("  ");
    }
    // The window is destroyed before the seams are removed, so it never runs against the real
    // message boxes or shell.
    void cleanup()
    {
        m_form.reset();
        m_guida = nullptr;
        m_seams.reset();
    }

    void finestra()
    {
        TfrmExpDiario* w = apri({});
        QCOMPARE(w->windowTitle(), QStringLiteral(" Esporta diario alimentare in Microsoft Excel"));
        QCOMPARE(w->size(), QSize(862, 560));
        QCOMPARE(w->findChild<QWidget*>(QStringLiteral("panContainer"))->size(), QSize(837, 533));
        QCOMPARE(griglia()->geometry(), QRect(8, 80, 821, 409));
        for (const char* name : { "shpSfondo", "imgLogo", "icoHand", "cmdEsporta", "cmdGuida", "cmdEsci", "shpInfo" })
            QVERIFY2(w->findChild<QWidget*>(QLatin1String(name)), name);
        for (const char* name : { "cmdEsporta", "cmdGuida", "cmdEsci" })
            QCOMPARE(w->findChild<QWidget*>(QLatin1String(name))->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("panInfo"))->text(),
            QStringLiteral("Esportazione archivio in Microsoft Excel."));
        QCOMPARE(griglia()->verticalHeader()->defaultSectionSize(), 21);
        QVERIFY(griglia()->alternatingRowColors());
    }

    // One row per grid column, listed in grid order; the row tag is the column's object name.
    void colonne_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<int>("larghezza");
        QTest::addColumn<bool>("modificabile");
        const struct
        {
            const char* nome;
            const char* titolo;
            int w;
            bool e;
        } table[] = {
            { "colNum", "N.", 60, false },
            { "colPaziente", "Cognome e nome", 220, false },
            { "colSesso", "Sesso", 80, true },
            { "colDataNasc", "Data di nascita", 140, false },
            { "colStatura", "Statura in cm", 140, false },
            { "colRecapito", "Recapito telefonico", 180, true },
            { "colPeso", "Peso rilevato", 140, false },
            { "colData", "Data rilevamento", 140, false },
            { "colObiettivo", "Peso obiettivo", 140, false },
            { "colDifferenza", "Differenza", 140, true },
            { "colColazione", "Colazione", 300, true },
            { "colColKcal", "Kcal colazione", 140, false },
            { "colSpuntino", "Spuntino", 300, true },
            { "colSpuKcal", "Kcal spuntino", 140, true },
            { "colPranzo", "Pranzo", 300, false },
            { "colPraKcal", "Kcal pranzo", 140, true },
            { "colMerenda", "Merenda", 300, true },
            { "colMerKcal", "Kcal merenda", 140, true },
            { "colCena", "Cena", 300, true },
            { "colCenKcal", "Kcal cena", 140, true },
            { "colTotKcal", "Totale kcal", 140, false },
            { "coAttivita", "Attività fisica praticata", 300, true },
            { "colGirovita", "Girovita", 140, true },
            { "coNote", "Note", 300, true },
        };
        // Counts rows so each column's expected index equals its position in the table.
        int i = 0;
        for (const auto& c : table)
            QTest::newRow(c.nome) << i++ << QString::fromLatin1(c.nome) << QString::fromUtf8(c.titolo) << c.w << c.e;
    }
    void colonne()
    {
        QFETCH(int, indice);
        QFETCH(QString, nome);
        QFETCH(QString, titolo);
        QFETCH(int, larghezza);
        QFETCH(bool, modificabile);
        apri(treSchede());
        // Looking up the index by name checks that the name-to-index map and the table agree.
        const int c = ui::colonnaGriglia(nome.toLatin1().constData());
        QCOMPARE(c, indice);
        QCOMPARE(griglia()->model()->columnCount(), 24);
        QCOMPARE(griglia()->model()->headerData(c, Qt::Horizontal).toString(), titolo);
        QCOMPARE(griglia()->columnWidth(c), larghezza);
        // Editability is read from row 0 only, through the model's flags.
        QCOMPARE(bool(griglia()->model()->index(0, c).flags() & Qt::ItemIsEditable), modificabile);
    }

    void grigliaDelleSchede()
    {
        const QList<TScheda> schede = treSchede();
        apri(schede);
        QCOMPARE(griglia()->model()->rowCount(), 3);
        for (int r = 0; r < 3; ++r) {
            // Column 0 is the 1-based position, not a record field: row 0 shows "1".
            QCOMPARE(cella(r, 0), QString::number(r + 1));
            for (int c = 1; c < 24; ++c)
                QCOMPARE(cella(r, c), schede[r][ui::colonneGriglia()[size_t(c)].campo]);
        }
        QCOMPARE(cella(2, 1), QString()); // a sheet without a name still has its row
        QCOMPARE(cella(0, ui::colonnaGriglia("coNote")), QStringLiteral("R&D <test>"));
    }

    // The grid reads each field of the raw record as the record decoder does: trimmed of codes up
    // to 32, in code page 1252, at most its capacity; editing one cell leaves the others whole.
    void grigliaDaRecordGrezzi()
    {
        // A record of zero bytes, kDimensioneScheda long; untouched fields decode as empty.
        QByteArray record(kDimensioneScheda, '\0');
        // Each field is stored as one length byte at its kCampi offset followed by the text bytes;
        // the length byte, not the bytes written, decides how much is read.
        auto scrivi = [&record](int campo, const QByteArray& bytes, int lunghezza) {
            const int o = kCampi[size_t(campo)].offset;
            record[o] = char(lunghezza);
            record.replace(o + 1, bytes.size(), bytes);
        };
        // 14 bytes: the leading tab and spaces and the trailing \x01 are trimmed as codes up to
        // 32, which leaves "Verdi € à", the value the test asserts.
        scrivi(Paziente, QByteArray("\t  Verdi \x80 \xE0 \x01"), 14);
        // Only one character fits, so "FX" with length 200 decodes as "F".
        scrivi(Sesso, QByteArray("FX"), 200); // length above the capacity of 1
        // The literal is split because \x93 followed by "c" would otherwise be read as a longer
        // hex escape; length 12 cuts the last of the 13 bytes, and the leading space is trimmed.
        scrivi(Note,
            QByteArray(" \x93"
                       "citato\x94 \x81  "),
            12);
        scrivi(Colazione_G1, QByteArray(250, 'c'), 250);
        {
            // The same record twice gives two grid rows whose cells should match apart from
            // position.
            QFile f(percorso());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(record);
            f.write(record);
        }
        m_form = std::make_unique<TfrmExpDiario>(nullptr, &m_editor, cartella());
        m_form->show();
        // The record decoder is the reference the grid is compared with, cell by cell.
        const TScheda atteso = DecodificaScheda(record);
        QCOMPARE(atteso[Paziente], QStringLiteral("Verdi € à"));
        QCOMPARE(atteso[Sesso], QStringLiteral("F"));
        QVERIFY(atteso[Note].startsWith(QStringLiteral("\u201Ccitato\u201D ")));
        for (int r = 0; r < 2; ++r) {
            QCOMPARE(cella(r, 0), QString::number(r + 1));
            for (int c = 1; c < 24; ++c)
                QCOMPARE(cella(r, c), atteso[ui::colonneGriglia()[size_t(c)].campo]);
        }

        const int sesso = ui::colonnaGriglia("colSesso");
        // Text outside code page 1252 is accepted by an editable cell.
        QVERIFY(griglia()->model()->setData(griglia()->model()->index(1, sesso), QStringLiteral("maschile ✓")));
        QCOMPARE(cella(1, sesso), QStringLiteral("maschile ✓"));
        for (int c = 0; c < 24; ++c)
            if (c != sesso)
                QCOMPARE(cella(1, c), cella(0, c) == QLatin1String("1") ? QStringLiteral("2") : cella(0, c));
    }

    void esportaTreSchede()
    {
        apri(treSchede());
        clic("cmdEsporta");
        // No answers are queued, so both questions appear and the export runs to the end.
        QCOMPARE(testiMostrati(), QStringList({ kDomanda1, kDomanda2 }));
        QCOMPARE(m_messaggi.mostrati[0].tipo, TipoMessaggio::Conferma);
        QCOMPARE(m_messaggi.mostrati[1].tipo, TipoMessaggio::Conferma);
        // The shell gets the sheet path wrapped in double quotes.
        QCOMPARE(m_shell.aperti, QStringList { QLatin1Char('"') + fileXls() + QLatin1Char('"') });
        QVERIFY(m_form->isVisible());

        const QByteArray bytes = contenuto(fileXls());
        // One header row plus one row per record.
        QCOMPARE(bytes.count("<tr>"), 4);
        // 23 left-aligned data cells per record: the position column is not exported.
        QCOMPARE(bytes.count("<td style=\"text-align: left;\">"), 3 * 23);
        // The whole sheet is written without any line break.
        QVERIFY(!bytes.contains('\r') && !bytes.contains('\n'));
        // &, < and > are escaped, and the note is the last cell of its row.
        QVERIFY(bytes.contains("<td style=\"text-align: left;\">R&amp;D &lt;test&gt;</td></tr>"));
        QVERIFY(!bytes.contains("NON-ESPORTATO"));
        // Rows go out in archive order, checked by the dates' positions in the file.
        QVERIFY(bytes.indexOf(">01/05/2024<") < bytes.indexOf(">02/05/2024<"));
        QVERIFY(bytes.indexOf(">02/05/2024<") < bytes.indexOf(">03/05/2024<"));
        // The first data row, cell by cell: the position column stays out.
        const QByteArray riga1 = "<tr><td style=\"text-align: left;\">Neri Paola</td>"
                                 "<td style=\"text-align: left;\">F</td>"
                                 "<td style=\"text-align: left;\">01/02/1970</td>";
        // Name, sex and birth date are the first three exported cells, in that order.
        QVERIFY(bytes.contains(riga1));
        QVERIFY(bytes.endsWith("</tr></table></body></html>"));
    }

    void esportaDiarioVuoto()
    {
        apri({});
        QCOMPARE(griglia()->model()->rowCount(), 0);
        clic("cmdEsporta");
        QBuffer atteso;
        atteso.open(QIODevice::WriteOnly);
        // The expected bytes come from ScriviFoglio with no rows, so an empty archive yields just
        // the header row.
        QVERIFY(esportazione::ScriviFoglio(&atteso, QList<QStringList> {}));
        QCOMPARE(contenuto(fileXls()), atteso.data());
        QCOMPARE(contenuto(fileXls()).count("<tr>"), 1);
    }

    void celleModificateEsportateArchivioIntatto()
    {
        apri(treSchede());
        const QByteArray prima = contenuto(percorso());
        // Key events need the window active and focused before typing reaches the grid's editor.
        QApplication::setActiveWindow(m_form.get());
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));

        // Typing over a Sesso cell, confirmed with Enter.
        const int sesso = ui::colonnaGriglia("colSesso");
        griglia()->setFocus();
        griglia()->setCurrentIndex(griglia()->model()->index(1, sesso));
        QTest::keyClicks(griglia(), QStringLiteral("X"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // QTRY polls, since the committed value shows only after the event loop runs.
        QTRY_COMPARE(cella(1, sesso), QStringLiteral("X")); // the grid takes the text on its next turn

        // A note still being typed when the export starts goes out as well.
        const int note = ui::colonnaGriglia("coNote");
        // Typing on the grid opens an editor seeded with "a"; the rest goes to that editor, which
        // stays open.
        griglia()->setCurrentIndex(griglia()->model()->index(2, note));
        QTest::keyClicks(griglia(), QStringLiteral("a"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" & b"));
        QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget())); // the cell is still being edited

        // A column that is not editable takes nothing.
        QVERIFY(!griglia()->model()->setData(griglia()->model()->index(0, ui::colonnaGriglia("colPeso")), "1,00"));

        // Export must commit the open editor first, or " & b" would be missing from the file.
        clic("cmdEsporta");
        const QByteArray bytes = contenuto(fileXls());
        QVERIFY(bytes.contains("<tr><td style=\"text-align: left;\">Neri Paola</td>"
                               "<td style=\"text-align: left;\">X</td>"));
        QVERIFY(bytes.contains(">a &amp; b</td></tr></table>"));
        QVERIFY(bytes.contains(">70,20</td>"));
        // Edits change only the grid and the exported sheet; the archive file keeps its bytes.
        QCOMPARE(contenuto(percorso()), prima);
    }

    void noAllaPrimaDomanda()
    {
        apri(treSchede());
        // A file already at the export path shows whether declining leaves it alone.
        QFile old(fileXls());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("vecchio");
        old.close();
        // Answers are consumed in order, one per question shown.
        m_messaggi.rispondi(Risposta::No);
        clic("cmdEsporta");
        QCOMPARE(testiMostrati(), QStringList { kDomanda1 });
        QCOMPARE(contenuto(fileXls()), QByteArray("vecchio"));
        QVERIFY(m_shell.aperti.isEmpty());
    }

    void noAllaSecondaDomanda()
    {
        apri(treSchede());
        m_messaggi.rispondi(Risposta::Si);
        m_messaggi.rispondi(Risposta::No);
        clic("cmdEsporta");
        QCOMPARE(testiMostrati(), QStringList({ kDomanda1, kDomanda2 }));
        QVERIFY(contenuto(fileXls()).endsWith("</html>"));
        QVERIFY(m_shell.aperti.isEmpty());
        QVERIFY(m_form->isVisible());
    }

    void scritturaImpossibile()
    {
        apri(treSchede());
        // A folder with the sheet's name makes writing fail, so the error replaces the second
        // question and nothing is opened.
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Diario_Pesalibro.xls")));
        clic("cmdEsporta");
        QCOMPARE(testiMostrati(), QStringList({ kDomanda1, kErrore }));
        QCOMPARE(m_messaggi.mostrati[1].tipo, TipoMessaggio::Semplice);
        QVERIFY(m_shell.aperti.isEmpty());
        QVERIFY(m_form->isVisible());
    }

    void dueDiariDiSeguito()
    {
        apri(treSchede());
        clic("cmdEsporta");
        // The first window goes before a second one is built for a different archive.
        m_form.reset();
        EditorFinto altro;
        altro.file = cartella() + QStringLiteral("Gialli.dia");
        QVERIFY(campioni::scriviDiario(altro.file, { scheda("Gialli Ugo", "07/05/2024", "90,00") }));
        // With no folder given, the window uses the archive's folder, the same one here, so the
        // second export overwrites the same sheet.
        TfrmExpDiario w(nullptr, &altro); // the program folder taken from the archive's folder
        w.show();
        QCOMPARE(w.fileEsportazione(), fileXls());
        QTest::mouseClick(w.findChild<QWidget*>(QStringLiteral("cmdEsporta")), Qt::LeftButton, {}, QPoint(5, 5));
        const QByteArray bytes = contenuto(fileXls());
        QVERIFY(bytes.contains(">Gialli Ugo<"));
        QVERIFY(!bytes.contains("Neri"));
        // Only one sheet name is ever used, whatever the archive.
        QCOMPARE(QDir(m_dir->path()).entryList({ QStringLiteral("*.xls") }), QStringList { "Diario_Pesalibro.xls" });
    }

    void archivioIlleggibileGrigliaVuota()
    {
        // A folder where the archive should be makes it unreadable: the grid stays empty and no
        // message is shown.
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Neri.dia")));
        m_form = std::make_unique<TfrmExpDiario>(nullptr, &m_editor, cartella());
        m_form->show();
        QCOMPARE(griglia()->model()->rowCount(), 0);
        QVERIFY(m_messaggi.mostrati.isEmpty());
    }

    // The three buttons have hints; every other area leaves the hint label empty.
    void suggerimenti_data()
    {
        QTest::addColumn<QString>("controllo");
        QTest::addColumn<QString>("testo");
        QTest::newRow("cmdEsporta") << "cmdEsporta"
                                    << "Esporta l'archivio in formato Microsoft Excel.";
        QTest::newRow("cmdGuida") << "cmdGuida"
                                  << "Visualizza la pagina della guida sensibile al contesto.";
        QTest::newRow("cmdEsci") << "cmdEsci"
                                 << "Esci da questo ambiente di lavoro.";
        QTest::newRow("panContainer") << "panContainer"
                                      << "";
        QTest::newRow("grdRecords") << "grdRecords"
                                    << "";
        QTest::newRow("shpSfondo") << "shpSfondo"
                                   << "";
        QTest::newRow("shpInfo") << "shpInfo"
                                 << "";
        QTest::newRow("finestra") << "frmExpDiario"
                                  << "";
    }
    void suggerimenti()
    {
        QFETCH(QString, controllo);
        QFETCH(QString, testo);
        apri(treSchede());
        auto* panInfo = m_form->findChild<QLabel*>(QStringLiteral("panInfo"));
        QWidget* w = controllo == m_form->objectName() ? m_form.get() : m_form->findChild<QWidget*>(controllo);
        // Mouse events over a grid reach its viewport, not the view itself.
        if (controllo == QLatin1String("grdRecords"))
            w = griglia()->viewport();
        // Hovering the exit button first puts text in the label, so an expected empty result
        // proves the hover cleared it.
        muoviSu(m_form->findChild<QWidget*>(QStringLiteral("cmdEsci")));
        QVERIFY(!panInfo->text().isEmpty());
        muoviSu(w);
        QCOMPARE(panInfo->text(), testo);
    }

    void guidaEEsci()
    {
        QWidget* owner = nullptr;
        ui::Guida vista = ui::Guida::Avvio;
        // Records who opened the help and which page, so the click can be checked without showing
        // the help.
        m_guida = [&](QWidget* o, ui::Guida g) {
            owner = o;
            vista = g;
        };
        apri({});
        clic("cmdGuida");
        QCOMPARE(owner, m_form.get());
        QCOMPARE(vista, ui::Guida::Esportazione);
        // Escape must not close this window; only the exit button hides it.
        QTest::keyClick(m_form.get(), Qt::Key_Escape);
        QVERIFY(m_form->isVisible());
        clic("cmdEsci");
        QVERIFY(!m_form->isVisible());
    }

    // Set PESALIBRO_SCREENSHOTS to a folder to get a picture of the window.
    void schermata()
    {
        const QString folder = qEnvironmentVariable("PESALIBRO_SCREENSHOTS");
        if (folder.isEmpty())
            QSKIP("PESALIBRO_SCREENSHOTS not set");
        // Meals cycle every three records through i % 3.
        const char* const pasti[][2] = { { "caffè e due fette biscottate", "pasta al pomodoro e insalata" },
            { "yogurt e cereali", "riso con verdure" }, { "latte e fette biscottate", "minestrone e pane" } };
        QList<TScheda> schede;
        for (int i = 0; i < 24; ++i) {
            // Dates run 01/05 to 24/05 and the weight drops 0.2 per record with a comma decimal: i
            // = 0 gives "71,40", i = 1 gives "71,20".
            TScheda s = scheda("Neri Paola", QStringLiteral("%1/05/2024").arg(i + 1, 2, 10, QLatin1Char('0')),
                QString::number(71.4 - i * 0.2, 'f', 2).replace('.', ','));
            s[Sesso] = QStringLiteral("F");
            s[DataNasc] = QStringLiteral("12/09/1985");
            s[Statura] = QStringLiteral("165");
            s[Recapito] = QStringLiteral("347 5551234");
            s[Obiettivo] = QStringLiteral("65,00");
            s[Differenza] = QString::number(6.4 - i * 0.2, 'f', 2).replace('.', ',');
            s[Colazione_G1] = QString::fromUtf8(pasti[i % 3][0]);
            s[Pranzo_G1] = QString::fromUtf8(pasti[i % 3][1]);
            schede << s;
        }
        apri(schede);
        // Selects row 2, column 2 so the picture shows a current cell.
        griglia()->setCurrentIndex(griglia()->model()->index(2, 2));
        QVERIFY(m_form->grab().save(folder + QStringLiteral("/esporta.png")));
    }

    void apertura()
    {
        QVERIFY(campioni::scriviDiario(percorso(), treSchede()));
        int righe = -1;
        // The modal handler receives the dialog in place of running it modally, so rows can be
        // counted while it exists.
        ui::impostaGestoreModale([&](QDialog* d) {
            QVERIFY(qobject_cast<TfrmExpDiario*>(d));
            righe = d->findChild<ui::GrigliaSchede*>(QStringLiteral("grdRecords"))->model()->rowCount();
        });
        apriExpDiario(nullptr, &m_editor);
        // Stays -1 if the handler never ran, which fails this comparison.
        QCOMPARE(righe, 3);
    }
};

// Creates the application the widgets need, then runs every private slot as a test, with init and
// cleanup around each.
QTEST_MAIN(TestExpDiario)
#include "tst_expdiario.moc"
