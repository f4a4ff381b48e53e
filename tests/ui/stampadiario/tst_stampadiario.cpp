// The printed diary list: the same rows, recall and printout as the record list, no search.
#include "common/Archivi.h"

#include "common/Finti.h"
#include "common/SeamGuard.h"
#include "data/Impostazioni.h"
#include "platform/gui/MessageBoxes.h"
#include "stampa/Stampa.h"
#include "ui/common/Modale.h"
#include "ui/riepdiario/ListaSchede.h"
#include "ui/riepdiario/TfrmRiepDiario.h"
#include "ui/stampadiario/TfrmStampaDiario.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

// Checks that the print window shows the same rows, recalls the same sheet and produces the same
// printout as the record list, with no search. Each test builds its windows as locals.
class TestStampaDiario : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    pesalibro::FakeMessageBoxes m_messaggi;
    pesalibro::FakeStampante m_stampante;
    // Emplaced in init with this test's fakes and the date 30 April 2024, and dropped in cleanup.
    std::optional<SeamGuard> m_seams;
    // Both window types read the archive name and diary name from this editor and write recalled
    // sheets into it.
    EditorFinto m_editor;

    QString percorso() const { return m_dir->filePath(QStringLiteral("Verdi.dia")); }

    // Static and taking the window, so the same helpers work on TfrmRiepDiario and
    // TfrmStampaDiario alike.
    static ui::ListaSchede* lista(QWidget* w) { return w->findChild<ui::ListaSchede*>(QStringLiteral("lstRecords")); }
    static void doppioClicSu(QWidget* w, int riga)
    {
        ui::ListaSchede* l = lista(w);
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, l->visualRect(l->model()->index(riga, 0)).center());
    }
    static void stampa(QWidget* w)
    {
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnStampa")), Qt::LeftButton);
    }

    // Sheets whose lines cover the awkward cases: a missing name, a long total, identical lines,
    // square brackets, empty notes.
    QList<TScheda> diario() const
    {
        // Seventy sheets. Every ninth, starting with sheet 0, has no note, and every fifth has the
        // 15-digit total.
        QList<TScheda> schede;
        for (int i = 0; i < 70; ++i)
            schede << scheda("Verdi Luca", QStringLiteral("%1/04/2024").arg(i % 30 + 1, 2, 10, QLatin1Char('0')),
                QStringLiteral("%1,00").arg(90 - i % 10), i % 9 ? QStringLiteral("nota [%1]").arg(i) : QString(),
                i % 5 ? QStringLiteral("1800") : QStringLiteral("123456789012345"));
        // Sheet 4 has only spaces as a name, so it has no row and 70 sheets give 69 rows.
        schede[4][Paziente] = QStringLiteral("  ");
        // Sheet 11 copies sheet 10 and changes only a meal, which is not part of the line, so the
        // two sheets share one line.
        schede[11] = schede[10];
        schede[11][Cena_G1] = QStringLiteral("la seconda");
        return schede;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_messaggi = pesalibro::FakeMessageBoxes();
        m_stampante = pesalibro::FakeStampante();
        m_seams.emplace(Sostituti {
            .messaggi = &m_messaggi, .stampante = &m_stampante, .oggi = [] { return QDate(2024, 4, 30); } });
        m_editor = EditorFinto();
        // Unlike the record list tests, the archive name here has no surrounding spaces.
        m_editor.file = percorso();
        m_editor.nome = QStringLiteral("Verdi");
    }
    // Each test destroys its windows itself when they go out of scope, so only the guard needs
    // resetting.
    void cleanup() { m_seams.reset(); }

    void finestra()
    {
        TfrmStampaDiario w(nullptr, &m_editor);
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral(" Stampa diario Pesalibro"));
        QCOMPARE(w.size(), QSize(980, 640));
        QCOMPARE(w.findChild<QWidget*>(QStringLiteral("panContainer"))->size(), QSize(946, 602));
        QCOMPARE(lista(&w)->geometry(), QRect(20, 80, 906, 460));
        // The print window has no search box and no instruction label.
        QVERIFY(!w.findChild<QLineEdit*>());
        QVERIFY(!w.findChild<QLabel*>(QStringLiteral("lblRigo03")));
        for (const char* name : { "imgLogo", "shpLista", "btnStampa", "btnChiudi" })
            QVERIFY2(w.findChild<QWidget*>(QLatin1String(name)), name);
        // The archive of a missing diary is created, empty.
        QVERIFY(QFile::exists(percorso()));
    }

    // Both windows open the same 70-sheet archive. They must show the same 69 rows with the same
    // font, and the two printouts must describe identically.
    void stesseRigheEStessaStampaDelleDueFinestre()
    {
        QVERIFY(campioni::scriviDiario(percorso(), diario()));
        TfrmRiepDiario riep(nullptr, &m_editor);
        riep.show();
        TfrmStampaDiario stampaDiario(nullptr, &m_editor);
        stampaDiario.show();

        QCOMPARE(lista(&stampaDiario)->numeroRighe(), 69);
        QCOMPARE(lista(&stampaDiario)->righe(), lista(&riep)->righe());
        QCOMPARE(lista(&stampaDiario)->font(), lista(&riep)->font());
        QCOMPARE(lista(&stampaDiario)->rigaSelezionata(), -1);

        stampa(&riep);
        stampa(&stampaDiario);
        QCOMPARE(m_stampante.richieste.size(), 2);
        QVERIFY(m_stampante.richieste[0].pages.size() >= 2);
        QCOMPARE(descriviStampa(m_stampante.richieste[1]), descriviStampa(m_stampante.richieste[0]));
        QCOMPARE(righeStampate(m_stampante.richieste[1]), lista(&stampaDiario)->righe());
        QVERIFY(stampaDiario.isVisible());
    }

    void stessoRichiamoDelleDueFinestre()
    {
        const QList<TScheda> schede = diario();
        QVERIFY(campioni::scriviDiario(percorso(), schede));
        // A copy of the editor takes the recall from the record list. The inner block destroys
        // that window before the print window opens.
        EditorFinto dopoRiep = m_editor;
        {
            TfrmRiepDiario riep(nullptr, &dopoRiep);
            riep.show();
            doppioClicSu(&riep, 9);
        }
        TfrmStampaDiario w(nullptr, &m_editor);
        w.show();
        // Row 9 comes from sheet 10, since sheet 4 has no row. Its line is shared with sheet 11,
        // which is the one recalled, at position "12".
        doppioClicSu(&w, 9); // sheets 11 and 12 share this line; the later one comes back
        QVERIFY(!w.isVisible());
        QCOMPARE(lista(&w)->numeroRighe(), 0);
        QCOMPARE(m_editor.campi, dopoRiep.campi);
        QCOMPARE(m_editor.posizione, dopoRiep.posizione);
        QCOMPARE(m_editor.posizione, QStringLiteral("12"));
        QCOMPARE(m_editor.campi[Cena_G1], QStringLiteral("la seconda"));
        for (int c = 0; c < kNumeroCampi; ++c)
            QCOMPARE(m_editor.campi[size_t(c)], schede[11][c]);
    }

    void richiamoSenzaSelezioneEChiudi()
    {
        QVERIFY(campioni::scriviDiario(percorso(), diario().mid(0, 2)));
        TfrmStampaDiario w(nullptr, &m_editor);
        w.show();
        // With two rows, a point 3 pixels above the viewport's bottom hits no row. The window
        // closes without writing anything.
        QTest::mouseDClick(lista(&w)->viewport(), Qt::LeftButton, {}, QPoint(5, lista(&w)->viewport()->height() - 3));
        QVERIFY(!w.isVisible());
        QCOMPARE(m_editor.scritture, 0);

        TfrmStampaDiario w2(nullptr, &m_editor);
        w2.show();
        QTest::mouseClick(w2.findChild<QPushButton*>(QStringLiteral("btnChiudi")), Qt::LeftButton);
        QVERIFY(!w2.isVisible());
        QCOMPARE(m_editor.scritture, 0);
        QVERIFY(m_messaggi.mostrati.isEmpty());
        QVERIFY(m_stampante.richieste.isEmpty());
    }

    // Return and keypad Enter in the list print nothing and keep row 1 selected, but Return on the
    // focused Stampa button prints once.
    void invioNellaListaNonStampa()
    {
        QVERIFY(campioni::scriviDiario(percorso(), diario().mid(0, 3)));
        TfrmStampaDiario w(nullptr, &m_editor);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        ui::ListaSchede* l = lista(&w);
        l->setFocus(Qt::TabFocusReason);
        l->selezionaRiga(1);
        QTest::keyClick(l, Qt::Key_Return);
        QTest::keyClick(l, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(m_stampante.richieste.isEmpty());
        QVERIFY(w.isVisible());
        QCOMPARE(m_editor.scritture, 0);
        QCOMPARE(l->rigaSelezionata(), 1);

        // The button that holds the focus still takes Return.
        auto* btnStampa = w.findChild<QPushButton*>(QStringLiteral("btnStampa"));
        btnStampa->setFocus(Qt::TabFocusReason);
        QTest::keyClick(btnStampa, Qt::Key_Return);
        QCOMPARE(m_stampante.richieste.size(), 1);
        QVERIFY(w.isVisible());
    }

    // An empty archive gives a one-page printout that still has the title and the footer, with no
    // lines.
    void diarioVuoto()
    {
        QVERIFY(campioni::scriviDiario(percorso(), {}));
        TfrmStampaDiario w(nullptr, &m_editor);
        w.show();
        QCOMPARE(lista(&w)->numeroRighe(), 0);
        stampa(&w);
        QCOMPARE(m_stampante.richieste.size(), 1);
        const report::PreparedReport& r = m_stampante.richieste[0];
        QCOMPARE(r.pages.size(), 1);
        QVERIFY(r.pages[0].find(QStringLiteral("txtTitolo")));
        QVERIFY(r.pages[0].find(QStringLiteral("txtPagina")));
        QVERIFY(righeStampate(r).isEmpty());
    }

    // Set PESALIBRO_SCREENSHOTS to a folder to get a picture of the window.
    void schermata()
    {
        const QString folder = qEnvironmentVariable("PESALIBRO_SCREENSHOTS");
        if (folder.isEmpty())
            QSKIP("PESALIBRO_SCREENSHOTS not set");
        QVERIFY(campioni::scriviDiario(percorso(), diario()));
        TfrmStampaDiario w(nullptr, &m_editor);
        w.show();
        QVERIFY(w.grab().save(folder + QStringLiteral("/stampa-diario.png")));
        // Setting filePdf makes the fake printer write the printout to that file, which the test
        // then checks exists.
        m_stampante.filePdf = folder + QStringLiteral("/stampa-diario.pdf");
        stampa(&w);
        QVERIFY(QFile::exists(m_stampante.filePdf));
    }

    void apertura()
    {
        QVERIFY(campioni::scriviDiario(percorso(), diario()));
        int righe = -1;
        // The handler only records how many rows the print window loaded from the archive.
        ui::impostaGestoreModale([&](QDialog* d) {
            QVERIFY(qobject_cast<TfrmStampaDiario*>(d));
            righe = lista(d)->numeroRighe();
        });
        apriStampaDiario(nullptr, &m_editor);
        QCOMPARE(righe, 69);
    }
};

QTEST_MAIN(TestStampaDiario)
#include "tst_stampadiario.moc"
