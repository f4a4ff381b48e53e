// The carried fonts: registered from the program folder's "fonts" folder, they stand in for the
// three families the windows and printouts ask for; a folder without fonts, or with files that
// are not fonts, leaves the system's fonts in charge.
#include "report/Caratteri.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace report;

class TestCaratteri : public QObject
{
    Q_OBJECT

private slots:
    void cartellaSenzaCaratteri();
    void famiglieSostituite_data();
    void famiglieSostituite();
    void predefinitoDelleFinestre();

private:
    QStringList m_registrate;
};

// Runs first, before anything is registered: what is not a font is left alone, without waiting
// on a FIFO or reading through a link.
void TestCaratteri::cartellaSenzaCaratteri()
{
    // The toolkit lists only its generic names when the system shows no font.
    for (const QString& f : QFontDatabase::families())
        QVERIFY2(QStringList({ QStringLiteral("Monospace"), QStringLiteral("Sans Serif"), QStringLiteral("Serif") })
                     .contains(f),
            qPrintable(QStringLiteral("the test sees the system's font ") + f));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(registraCaratteri(dir.filePath(QStringLiteral("manca"))).isEmpty());

    QFile finto(dir.filePath(QStringLiteral("finto.ttf")));
    QVERIFY(finto.open(QIODevice::WriteOnly));
    finto.write("not a font at all");
    finto.close();
    QVERIFY(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("tubo.ttf"))).constData(), 0600) == 0);
    QVERIFY(QFile::link(QStringLiteral(PESALIBRO_CARATTERI) + QStringLiteral("/DejaVuSans.ttf"),
        dir.filePath(QStringLiteral("collegamento.ttf"))));
    QVERIFY(registraCaratteri(dir.path()).isEmpty());
    QVERIFY(QFont::substitutes(QStringLiteral("Verdana")).isEmpty());
}

void TestCaratteri::famiglieSostituite_data()
{
    m_registrate = registraCaratteri(QStringLiteral(PESALIBRO_CARATTERI));
    QTest::addColumn<QString>("richiesta");
    QTest::addColumn<QString>("disegnata");
    QTest::newRow("Verdana") << QStringLiteral("Verdana") << QStringLiteral("DejaVu Sans");
    QTest::newRow("Arial") << QStringLiteral("Arial") << QStringLiteral("Liberation Sans");
    QTest::newRow("Courier New") << QStringLiteral("Courier New") << QStringLiteral("Liberation Mono");
    QTest::newRow("arial, as the charts write it") << QStringLiteral("arial") << QStringLiteral("Liberation Sans");
}

void TestCaratteri::famiglieSostituite()
{
    QFETCH(QString, richiesta);
    QFETCH(QString, disegnata);
    QCOMPARE(m_registrate.size(), 3);
    QVERIFY(m_registrate.contains(disegnata));
    QVERIFY(QFont::substitutes(richiesta).contains(disegnata, Qt::CaseInsensitive));
    // The test runs with no system font in sight (CMakeLists.txt): the letters are the carried font's.
    QVERIFY(!QFontDatabase::families().contains(richiesta, Qt::CaseInsensitive));
    for (const bool bold : { false, true }) {
        QFont f(richiesta);
        f.setBold(bold);
        QCOMPARE(QFontInfo(f).family(), disegnata);
        QCOMPARE(QFontInfo(f).bold(), bold);
    }
}

void TestCaratteri::predefinitoDelleFinestre()
{
    QVERIFY(!m_registrate.isEmpty());
    const QFont predefinito = QGuiApplication::font();
    QCOMPARE(predefinito.families(), QStringList { QStringLiteral("DejaVu Sans") });
    QCOMPARE(predefinito.hintingPreference(), QFont::PreferVerticalHinting);
    QCOMPARE(QFontInfo(predefinito).family(), QStringLiteral("DejaVu Sans"));
}

QTEST_MAIN(TestCaratteri)
#include "tst_caratteri.moc"
