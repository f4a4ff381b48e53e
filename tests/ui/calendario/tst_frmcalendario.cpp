// The date picker: today selected at every opening, the two mode words, Importa and Annulla.

#include "common/EditorFinto.h"
#include "data/Impostazioni.h"
#include "ui/calendario/TfrmCalendario.h"
#include "ui/common/EditorScheda.h"

#include <QCalendarWidget>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <array>

namespace {

// A fixed day, 9 December 2024, so the expected dates do not depend on when the tests run.
const QDate kOggi(2024, 12, 9);

} // namespace

class TestFrmCalendario : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The clock is replaced before each test and handed an empty function again in cleanup, so
        // the fixed day does not reach beyond this test class.
        impostazioni::impostaOrologio([] { return kOggi; });
    }
    void cleanup() { impostazioni::impostaOrologio({}); }

    void finestra();
    void oggiSelezionatoAdOgniApertura();
    void modi_data();
    void modi();
    void schermata();

private:
    // Shared by all tests; modi replaces it with a fresh one for each row.
    EditorFinto editor;
};

void TestFrmCalendario::finestra()
{
    // The owner is shown at a known size and place so that the picker's centring can be measured
    // against it.
    QWidget owner;
    owner.resize(800, 600);
    owner.move(100, 50);
    owner.show();
    TfrmCalendario cal(&owner, &editor, TfrmCalendario::Modo::DataRilevamento);
    QCOMPARE(cal.windowTitle(), QStringLiteral(" Importazione data"));
    QCOMPARE(cal.size(), QSize(253, 294));
    QVERIFY(!cal.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(cal.isModal());
    // A Manhattan distance of at most one pixel allows for rounding when a half size is odd.
    QVERIFY((cal.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength() <= 1);
    QCOMPARE(cal.findChild<QWidget*>(QStringLiteral("panContainer"))->size(), QSize(230, 266));
    QCOMPARE(cal.calendario()->objectName(), QStringLiteral("calAppuntamenti"));
    QCOMPARE(cal.calendario()->locale().language(), QLocale::Italian);
    // isVisibleTo checks the label against the dialog itself, which works even though the dialog
    // has not been shown.
    QVERIFY(!cal.findChild<QLabel*>(QStringLiteral("lblMemory"))->isVisibleTo(&cal));
    QCOMPARE(cal.findChild<QPushButton*>(QStringLiteral("btnImportaData"))->text(), QStringLiteral("Importa"));
    QCOMPARE(cal.findChild<QPushButton*>(QStringLiteral("btnAnnulla"))->text(), QStringLiteral("Annulla"));
}

void TestFrmCalendario::oggiSelezionatoAdOgniApertura()
{
    // The date already in the field is ignored: the picker opens on today, not on 1 January 2000.
    editor.campi[Data] = QStringLiteral("01/01/2000");
    {
        TfrmCalendario cal(nullptr, &editor, TfrmCalendario::Modo::DataRilevamento);
        QCOMPARE(cal.calendario()->selectedDate(), kOggi);
        // The choice made in this first picker must not carry over to the next one.
        cal.calendario()->setSelectedDate(QDate(2001, 5, 5));
    }
    TfrmCalendario cal(nullptr, &editor, TfrmCalendario::Modo::DataRilevamento);
    QCOMPARE(cal.calendario()->selectedDate(), kOggi);
}

void TestFrmCalendario::modi_data()
{
    // The mode is stored as an int and cast back with Modo(modo) in modi.
    QTest::addColumn<int>("modo"); // TfrmCalendario::Modo
    QTest::addColumn<bool>("importa");
    QTest::addColumn<QDate>("data");
    QTest::addColumn<int>("campo"); // the field written, or -1
    const int nascita = int(TfrmCalendario::Modo::DataNascita);
    const int rilevamento = int(TfrmCalendario::Modo::DataRilevamento);
    QTest::newRow("nascita, Importa") << nascita << true << QDate(1975, 3, 1) << int(DataNasc);
    QTest::newRow("nascita, Annulla") << nascita << false << QDate(1975, 3, 1) << -1;
    QTest::newRow("rilevamento, Importa") << rilevamento << true << QDate(2024, 2, 29) << int(Data);
    // An invalid date means no date is picked, so the picker keeps today and the field should get
    // kOggi.
    QTest::newRow("rilevamento, oggi") << rilevamento << true << QDate() << int(Data);
    QTest::newRow("rilevamento, Annulla") << rilevamento << false << QDate(2024, 2, 29) << -1;
}

void TestFrmCalendario::modi()
{
    QFETCH(int, modo);
    QFETCH(bool, importa);
    QFETCH(QDate, data);
    QFETCH(int, campo);
    // A fresh editor starts the scritture count from zero, so the count checked below covers only
    // this row.
    editor = EditorFinto {};
    editor.campi[Data] = QStringLiteral("11/11/2011");
    // Snapshot of every field before the click; the expected result is this copy with at most one
    // field changed.
    const auto prima = editor.campi;

    TfrmCalendario cal(nullptr, &editor, TfrmCalendario::Modo(modo));
    // The window still shows its mode's word, as it always has.
    QCOMPARE(cal.findChild<QLabel*>("lblMemory")->text(),
        modo == int(TfrmCalendario::Modo::DataNascita) ? "diari_datanasc" : "diario_data");
    cal.show();
    if (data.isValid())
        cal.calendario()->setSelectedDate(data);
    QTest::mouseClick(cal.findChild<QPushButton*>(importa ? "btnImportaData" : "btnAnnulla"), Qt::LeftButton);

    QVERIFY(!cal.isVisible());
    auto atteso = prima;
    // Only the mode's own field changes, written as testoData formats it; for example, the nascita
    // row expects DataNasc to hold 1 March 1975.
    if (campo >= 0)
        atteso[size_t(campo)] = impostazioni::testoData(data.isValid() ? data : kOggi);
    QCOMPARE(editor.campi, atteso);
    // Annulla writes nothing, and Importa writes exactly once.
    QCOMPARE(editor.scritture, campo >= 0 ? 1 : 0);
    if (modo == int(TfrmCalendario::Modo::DataNascita) && importa) {
        const QString sep = impostazioni::separatoreData();
        // 1 March 1975 comes out day first and zero padded: "01", the separator, "03", the
        // separator, "1975".
        QCOMPARE(
            editor.campi[DataNasc], QStringLiteral("01") + sep + QStringLiteral("03") + sep + QStringLiteral("1975"));
    }
}

// With PESALIBRO_SCHERMATE set, a picture of the picker is saved in that folder.
void TestFrmCalendario::schermata()
{
    TfrmCalendario cal(nullptr, &editor, TfrmCalendario::Modo::DataRilevamento);
    cal.show();
    // grab renders the whole window, so the picture has the window's own 253 by 294 size.
    const QImage img = cal.grab().toImage();
    QCOMPARE(img.size(), QSize(253, 294));
    const QByteArray cartella = qgetenv("PESALIBRO_SCHERMATE");
    if (!cartella.isEmpty())
        QVERIFY(img.save(QDir(QString::fromLocal8Bit(cartella)).filePath(QStringLiteral("calendario.png"))));
}

QTEST_MAIN(TestFrmCalendario)
#include "tst_frmcalendario.moc"
