// The diaries' overview, opened from the open-diary window: its rows, sorting by a heading,
// the filter, the hand-over of a row to the real editor, the printed page and the CSV file.
// With PESALIBRO_SCREENSHOTS=<folder> the window is saved there as panoramica.png.
#include "common/Finti.h"
#include "common/SeamGuard.h"
#include "data/Impostazioni.h"
#include "data/Scheda.h"
#include "export/CsvPanoramica.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/SceltaFile.h"
#include "stampa/Stampa.h"
#include "ui/apriarchivio/TfrmApriArchivio.h"
#include "ui/avvio/TfrmAvvio.h"
#include "ui/common/Finestre.h"
#include "ui/common/Modale.h"
#include "ui/diario/TfrmDiario.h"
#include "ui/panoramica/TfrmPanoramica.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>

using namespace pesalibro;

namespace {

// Builds one diary sheet for the same patient on the given day. The weight is written with two
// decimals and a comma, so 79.1 becomes "79,10", next to a "dd/MM/yyyy" date.
TScheda foglio(const QDate& data, double peso)
{
    TScheda s;
    s[Paziente] = QStringLiteral("Paziente");
    s[Sesso] = QStringLiteral("F");
    s[Statura] = QStringLiteral("165");
    s[Data] = data.toString(QStringLiteral("dd/MM/yyyy"));
    s[Peso] = QString::number(peso, 'f', 2).replace('.', ',');
    s[Obiettivo] = QStringLiteral("60,00");
    return s;
}

// Stands in for the save-file dialog. Each request is recorded as "title|proposed|filter" and the
// preset answer is returned, so an empty answer acts as a cancelled dialog.
class SceltaFinta : public SceltaFile
{
public:
    QString salva(QWidget*, const QString& titolo, const QString& proposto, const QString& filtro) override
    {
        chieste << (titolo + QLatin1Char('|') + proposto + QLatin1Char('|') + filtro);
        return risposta;
    }
    QString risposta;
    QStringList chieste;
};

} // namespace

class TestFrmPanoramica : public QObject
{
    Q_OBJECT

private:
    // Recreated in init, so every test gets a fresh folder for its diaries and exported files.
    std::unique_ptr<QTemporaryDir> m_dir;
    Finestre m_fin;
    FakeMessageBoxes m_msg;
    FakeStampante m_stampante;
    SceltaFinta m_scelta;
    std::unique_ptr<TfrmAvvio> m_avvio;
    // Optional so that init can install the substitutes anew for each test and cleanup can drop
    // them once the windows are gone.
    std::optional<SeamGuard> m_seams;
    std::unique_ptr<TfrmDiario> m_diario;
    std::unique_ptr<TfrmApriArchivio> m_apri;

    // Writes the encoded sheets back to back into a file in the diary folder, then any raw tail
    // bytes. Rotto.dia uses the tail to end in bytes that are not a whole sheet.
    void scrivi(const QString& nome, const QList<TScheda>& schede, const QByteArray& coda = {})
    {
        QFile f(m_fin.cartella + nome);
        QVERIFY(f.open(QIODevice::WriteOnly));
        for (const TScheda& s : schede)
            f.write(CodificaScheda(s));
        f.write(coda);
    }
    // Gives n consecutive days from 01/01/2025, with the weight falling 0.1 a day. For example,
    // giorni(10, 80) ends on 10/01/2025 at 79,10.
    QList<TScheda> giorni(int n, double peso0)
    {
        QList<TScheda> out;
        for (int g = 0; g < n; ++g)
            out << foglio(QDate(2025, 1, 1).addDays(g), peso0 - 0.1 * g);
        return out;
    }
    // Opens the overview through the open-diary window's button and hands it to the driver.
    void conPanoramica(const std::function<void(TfrmPanoramica*)>& driver)
    {
        m_apri->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_apri.get()));
        bool aperta = false;
        // The handler must be set before the click. The overview opens modally and the driver runs
        // inside the handler while the dialog is up, and aperta proves the button really reached
        // it.
        ui::impostaGestoreModale([&](QDialog* d) {
            auto* p = qobject_cast<TfrmPanoramica*>(d);
            QVERIFY(p);
            aperta = true;
            QCOMPARE(p->windowTitle(), QStringLiteral(" Panoramica dei diari"));
            QVERIFY(p->isModal() && p->parentWidget() == m_apri.get());
            driver(p);
        });
        auto* b = m_apri->findChild<QWidget*>(QStringLiteral("btnPanoramica"));
        QVERIFY(b);
        QCOMPARE(b->geometry(), QRect(368, 602, 258, 45)); // between Annulla and Apri archivio
        QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY(aperta);
    }
    // Returns the texts of column c in the order the table shows them now, so they reflect the
    // current sort and filter. Every cell is expected to hold an item.
    static QStringList colonna(TfrmPanoramica* p, int c)
    {
        auto* t = p->findChild<QTableWidget*>(QStringLiteral("tblDiari"));
        QStringList out;
        for (int r = 0; r < t->rowCount(); ++r)
            out << t->item(r, c)->text();
        return out;
    }
    static void clicIntestazione(TfrmPanoramica* p, int c)
    {
        auto* h = p->findChild<QTableWidget*>(QStringLiteral("tblDiari"))->horizontalHeader();
        // Clicks 5 pixels inside the left edge of section c, which sorts by that heading. A second
        // click on the same heading reverses the order.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(c) + 5, 5));
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_fin = Finestre();
        m_fin.cartella = Finestre::cartellaConSeparatore(m_dir->path());
        m_msg = FakeMessageBoxes();
        m_stampante = FakeStampante();
        m_scelta = SceltaFinta();
        // Today is fixed at 20/02/2025, so the print date and any day counts in the CSV are the
        // same on every run.
        m_seams.emplace(Sostituti { .messaggi = &m_msg, .stampante = &m_stampante, .sceltaFile = &m_scelta, .oggi = [] {
                                       return QDate(2025, 2, 20);
                                   } });
        // Each window is registered in m_fin right after it is built, since the windows reach each
        // other through it.
        m_avvio = std::make_unique<TfrmAvvio>(m_fin);
        m_fin.frmAvvio = m_avvio.get();
        m_diario = std::make_unique<TfrmDiario>(m_fin);
        m_fin.frmDiario = m_diario.get();
        m_apri = std::make_unique<TfrmApriArchivio>(m_fin);
        m_fin.frmApriArchivio = m_apri.get();

        // Sets up five entries: Rossi with 10 sheets, Bianchi with 9, an empty Vuoto, Rotto with 2
        // sheets and a broken tail, and the pipe below.
        scrivi(QStringLiteral("Rossi.dia"), giorni(10, 80));
        scrivi(QStringLiteral("Bianchi.dia"), giorni(9, 70));
        scrivi(QStringLiteral("Vuoto.dia"), {});
        scrivi(QStringLiteral("Rotto.dia"), giorni(2, 90), QByteArray(77, '\0'));
        // A pipe named like a diary is listed but never opened: its row says it cannot be read.
        QCOMPARE(::mkfifo(QFile::encodeName(m_fin.cartella + "Tubo.dia").constData(), 0600), 0);
    }
    void cleanup()
    {
        // The windows are destroyed first, while the substitutes they were built with are still
        // installed.
        m_apri.reset();
        m_diario.reset();
        m_avvio.reset();
        m_seams.reset();
    }

    void righeEOrdine()
    {
        conPanoramica([&](TfrmPanoramica* p) {
            // The rows start sorted by name. Rotto still counts its 2 whole sheets despite the
            // tail, and the empty diary shows 0 with no last date.
            QCOMPARE(colonna(p, panoramica::ColDiario), QStringList({ "Bianchi", "Rossi", "Rotto", "Tubo", "Vuoto" }));
            QCOMPARE(colonna(p, panoramica::ColSchede), QStringList({ "9", "10", "2", "illeggibile", "0" }));
            QCOMPARE(
                colonna(p, panoramica::ColUltima), QStringList({ "09/01/2025", "10/01/2025", "02/01/2025", "", "" }));
            const QString cartella = qEnvironmentVariable("PESALIBRO_SCREENSHOTS");
            if (!cartella.isEmpty()) {
                QDir().mkpath(cartella);
                QVERIFY(p->grab().save(QDir(cartella).filePath(QStringLiteral("panoramica.png"))));
                QVERIFY(m_apri->grab().save(QDir(cartella).filePath(QStringLiteral("apri-panoramica.png"))));
            }
            // Numbers as numbers: 10 after 9; the unreadable diary last both ways.
            clicIntestazione(p, panoramica::ColSchede);
            QCOMPARE(colonna(p, panoramica::ColSchede), QStringList({ "0", "2", "9", "10", "illeggibile" }));
            clicIntestazione(p, panoramica::ColSchede);
            // crescente reports the direction that the second click set.
            QVERIFY(!p->crescente());
            QCOMPARE(colonna(p, panoramica::ColSchede), QStringList({ "10", "9", "2", "0", "illeggibile" }));
            // Dates as dates, empty last.
            clicIntestazione(p, panoramica::ColUltima);
            QCOMPARE(
                colonna(p, panoramica::ColUltima), QStringList({ "02/01/2025", "09/01/2025", "10/01/2025", "", "" }));
            // The filter over the name.
            QTest::keyClicks(p->findChild<QLineEdit*>(QStringLiteral("txtFiltro")), QStringLiteral("RO"));
            // The filter ignores case, so "RO" finds both Rotto and Rossi, and it keeps the last
            // sort: Rotto (02/01/2025) comes before Rossi (10/01/2025) by last date.
            QCOMPARE(colonna(p, panoramica::ColDiario), QStringList({ "Rotto", "Rossi" }));
            QTest::mouseClick(p->findChild<QPushButton*>(QStringLiteral("btnChiudi")), Qt::LeftButton);
            QVERIFY(!p->isVisible());
        });
        // Chiudi returns to the open-diary window.
        QVERIFY(m_apri->isVisible());
        // Chiudi does not open the editor.
        QVERIFY(!m_diario->isVisible());
    }

    void consegnaAlDiario_data()
    {
        QTest::addColumn<bool>("doppioClic");
        QTest::newRow("Return") << false;
        QTest::newRow("double click") << true;
    }
    // Both ways of choosing a row must act like Apri archivio. Row 1 is Rossi because the rows
    // start sorted by name.
    void consegnaAlDiario()
    {
        QFETCH(bool, doppioClic);
        conPanoramica([&](TfrmPanoramica* p) {
            auto* t = p->findChild<QTableWidget*>(QStringLiteral("tblDiari"));
            QCOMPARE(t->item(1, 0)->text(), QStringLiteral("Rossi"));
            if (doppioClic) {
                const QRect cella = t->visualItemRect(t->item(1, 0));
                // A plain click comes before the double click, as with a real mouse, so the cell
                // is current before it is activated.
                QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cella.center());
                QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, cella.center());
            } else {
                t->setCurrentCell(1, 0);
                QTest::keyClick(t, Qt::Key_Return);
            }
            QVERIFY(!p->isVisible());
        });
        // The same hand-over as Apri archivio: both windows close, the editor opens the diary.
        QTRY_VERIFY(m_diario->isVisible());
        QVERIFY(!m_apri->isVisible());
        QVERIFY(!m_avvio->isVisible());
        QCOMPARE(m_diario->findChild<QLabel*>(QStringLiteral("lblFile"))->text(), m_fin.cartella + "Rossi.dia");
        // No message means the diary opened without complaint.
        QVERIFY(m_msg.mostrati.isEmpty());
    }

    // The table as it stands, sorted and filtered, on A4 landscape with the print date.
    void stampa()
    {
        conPanoramica([&](TfrmPanoramica* p) {
            // Sorts by sheet count, then keeps only names with an "i", which leaves just Bianchi
            // and Rossi.
            clicIntestazione(p, panoramica::ColSchede);
            QTest::keyClicks(p->findChild<QLineEdit*>(QStringLiteral("txtFiltro")), QStringLiteral("i"));
            QTest::mouseClick(p->findChild<QPushButton*>(QStringLiteral("btnStampa")), Qt::LeftButton);
        });
        // The print goes to the fake printer, which keeps each prepared report.
        QCOMPARE(m_stampante.stampati.size(), 1);
        const report::PreparedReport& r = m_stampante.stampati.first();
        QCOMPARE(r.pages.size(), 1);
        QCOMPARE(r.pages[0].orientation, QPageLayout::Landscape);
        QStringList testo;
        for (const report::PreparedItem& item : r.pages[0].items)
            testo << item.text();
        const QString tutto = testo.join(QLatin1Char('\n'));
        QVERIFY(tutto.contains(QStringLiteral("Panoramica dei diari")));
        // Only the day of the fixed 20/02/2025 is checked, leaving the date's format free.
        QVERIFY(tutto.contains(QStringLiteral("Stampa eseguita in data 20")));
        // Bianchi (9) before Rossi (10); the names without an "i" filtered out.
        const qsizetype bianchi = tutto.indexOf(QStringLiteral("Bianchi")),
                        rossi = tutto.indexOf(QStringLiteral("Rossi"));
        QVERIFY2(bianchi >= 0 && rossi > bianchi, qPrintable(tutto));
        for (const char* via : { "Vuoto", "Rotto", "Tubo" })
            QVERIFY(!tutto.contains(QLatin1String(via)));
    }

    void esporta()
    {
        const QString file = m_dir->filePath(QStringLiteral("panoramica.csv"));
        // Filled inside the driver, while the dialog still exists.
        QList<panoramica::Riga> mostrate;
        conPanoramica([&](TfrmPanoramica* p) {
            // This first press has an empty answer, so the choice is cancelled.
            QTest::mouseClick(p->findChild<QPushButton*>(QStringLiteral("btnEsporta")), Qt::LeftButton);
            QVERIFY(!QFile::exists(file)); // cancelled: nothing written
            m_scelta.risposta = file;
            // The filter "ss" leaves only Rossi, so the file holds the header and one row.
            QTest::keyClicks(p->findChild<QLineEdit*>(QStringLiteral("txtFiltro")), QStringLiteral("ss"));
            QTest::mouseClick(p->findChild<QPushButton*>(QStringLiteral("btnEsporta")), Qt::LeftButton);
            mostrate = p->righeMostrate();
        });
        // Both presses asked for a file, and each request ends with the CSV filter.
        QCOMPARE(m_scelta.chieste.size(), 2);
        QVERIFY(m_scelta.chieste.first().endsWith(QStringLiteral("|File CSV (*.csv)")));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray dati = f.readAll();
        // The file must equal panoramica::Csv of the shown rows, byte for byte.
        QCOMPARE(dati, panoramica::Csv(mostrate));
        // The file starts with the UTF-8 byte order mark, then a semicolon-separated header.
        QVERIFY(dati.startsWith("\xEF\xBB\xBF"
                                "Diario;Schede;"));
        // The row's numbers follow from the data. 79,10 is the tenth weight, 19,10 its distance
        // from the 60,00 goal, and -0,90 the change since the first 80,00. 29,05 equals 79,10 /
        // 1,65², and 41 is the days from 10/01/2025 to the fixed today, 20/02/2025. Lines end in
        // CRLF.
        QVERIFY(dati.contains("\r\nRossi;10;01/01/2025;10/01/2025;79,10;60,00;19,10;-0,90;29,05;41\r\n"));
        // The one message is the information shown after saving; the cancelled press showed none.
        QCOMPARE(m_msg.mostrati.size(), 1);
        QCOMPARE(m_msg.mostrati.first().tipo, TipoMessaggio::Informazione);
    }
};

QTEST_MAIN(TestFrmPanoramica)
#include "tst_frmpanoramica.moc"
