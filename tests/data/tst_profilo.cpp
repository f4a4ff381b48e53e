/*
 * Checks LeggiProfilo and ScriviProfilo on an INI-style profile with a [Dati Personali] section of
 * six keys. The Profilo aggregate lists its fields in the order the keys are written: Nome, Sesso,
 * Data Nascita, Statura, Recapito, Peso Obiettivo. Reading is tolerant: a missing file, another
 * section or garbage gives an empty profile. A write that cannot happen throws pesalibro::Failure
 * and leaves the path as it was. The file is only read and written when it is a regular file in
 * the diary's own folder, or a link to one there. init gives every test function and every data
 * row a fresh file name in one shared temporary folder, so no case sees another's file.
 */
#include "data/Profilo.h"
#include "platform/Failure.h"

#include "common/FileInsoliti.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // Gives an empty array when the file cannot be opened, so a comparison with expected content
    // fails instead of crashing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // QVERIFY inside a helper only ends the helper, so the calling test goes on after a failed
    // open.
    f.write(bytes);
}

} // namespace

class TestProfilo : public QObject
{
    Q_OBJECT
private slots:
    // The counter makes names such as "Rossi 1.ini", "Rossi 2.ini", … unique for each call, and
    // the space tests paths with spaces.
    void init() { m_path = m_dir.filePath(QStringLiteral("Rossi %1.ini").arg(++m_n)); }
    void missingFileReadsEmpty();
    void newFileHasSevenLines();
    void reading_data();
    void reading();
    void rewriteKeepsOtherLinesInPlace();
    void unwritableFileFailsAndStaysUntouched();
    void oddFileInPlaceOfTheProfile_data();
    void oddFileInPlaceOfTheProfile();

private:
    QTemporaryDir m_dir;
    QString m_path;
    int m_n = 0;
};

void TestProfilo::missingFileReadsEmpty()
{
    QCOMPARE(LeggiProfilo(m_path), Profilo {});
    // Reading must not create the file.
    QVERIFY(!QFile::exists(m_path));
}

void TestProfilo::newFileHasSevenLines()
{
    // A new file holds the header and all six keys, in that order, with CRLF line ends and empty
    // values.
    ScriviProfilo(m_path, Profilo {});
    QCOMPARE(readAll(m_path),
        QByteArray("[Dati Personali]\r\nNome=\r\nSesso=\r\nData Nascita=\r\nStatura=\r\n"
                   "Recapito=\r\nPeso Obiettivo=\r\n"));
    // The name is trimmed on write: "  Rossi Mario " is stored as "Rossi Mario".
    ScriviProfilo(m_path,
        Profilo { QStringLiteral("  Rossi Mario "), QStringLiteral("M"), QStringLiteral("01/03/1975"),
            QStringLiteral("175"), QStringLiteral("333 1234567"), QStringLiteral("75,00") });
    QCOMPARE(readAll(m_path),
        QByteArray("[Dati Personali]\r\nNome=Rossi Mario\r\nSesso=M\r\nData Nascita=01/03/1975\r\n"
                   "Statura=175\r\nRecapito=333 1234567\r\nPeso Obiettivo=75,00\r\n"));
    QCOMPARE(LeggiProfilo(m_path).nome, QStringLiteral("Rossi Mario"));
}

void TestProfilo::reading_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("peso");
    // On read, spaces and tabs around keys and values are dropped: "Nome =  Rossi \t" gives
    // "Rossi".
    QTest::newRow("spaces around values")
        << QByteArray("[Dati Personali]\r\nNome =  Rossi \t\r\nPeso Obiettivo= 75,00\r\n") << "Rossi"
        << "75,00";
    QTest::newRow("double quotes") << QByteArray("[Dati Personali]\nNome=\"Rossi Mario\"\n") << "Rossi Mario"
                                   << "";
    QTest::newRow("single quotes") << QByteArray("[Dati Personali]\nNome='Rossi'\n") << "Rossi"
                                   << "";
    // Quotes are stripped only in matching pairs; a lone opening quote stays part of the value.
    QTest::newRow("unmatched quote stays") << QByteArray("[Dati Personali]\nNome=\"Rossi\n") << "\"Rossi"
                                           << "";
    // The section header and key names match regardless of case.
    QTest::newRow("hand-edited lower-case header and keys")
        << QByteArray("[dati personali]\r\nnome=Bianchi\r\npeso obiettivo=60\r\n") << "Bianchi"
        << "60";
    QTest::newRow("other section only") << QByteArray("[Altro]\r\nNome=X\r\n") << ""
                                        << "";
    // A byte that is not UTF-8 is read as Windows code page 1252, where 0xF2 is ò.
    QTest::newRow("code page 1252") << QByteArray("[Dati Personali]\r\nNome=Nicol\xF2\r\n") << QStringLiteral("Nicolò")
                                    << "";
    // The explicit length of 10 keeps the leading NUL byte and everything after it in the array.
    QTest::newRow("binary garbage") << QByteArray("\x00\xFF[\x01=\n\n===", 10) << ""
                                    << "";
    // Values longer than 2047 characters are cut: 3000 'n' read back as 2047.
    QTest::newRow("value cut at 2047") << QByteArray("[Dati Personali]\r\nNome=" + QByteArray(3000, 'n') + "\r\n")
                                       << QString(2047, QLatin1Char('n')) << "";
}

void TestProfilo::reading()
{
    QFETCH(QByteArray, content);
    writeBytes(m_path, content);
    const Profilo p = LeggiProfilo(m_path);
    QTEST(p.nome, "nome");
    QTEST(p.pesoObiettivo, "peso");
}

void TestProfilo::rewriteKeepsOtherLinesInPlace()
{
    // The existing section's header keeps its lower case. Nome is replaced on its own line, Colore
    // stays, and the missing keys follow the last key line before the blank line. The comment line
    // and [Altro] are untouched.
    writeBytes(m_path, "; nota a mano\r\n[dati personali]\r\nNome=Vecchio\r\nColore=blu\r\n\r\n[Altro]\r\nX=1\r\n");
    ScriviProfilo(m_path,
        Profilo {
            QStringLiteral("Nuovo"), QStringLiteral("F"), QString(), QString(), QString(), QStringLiteral("60,00") });
    QCOMPARE(readAll(m_path),
        QByteArray("; nota a mano\r\n[dati personali]\r\nNome=Nuovo\r\nColore=blu\r\nSesso=F\r\n"
                   "Data Nascita=\r\nStatura=\r\nRecapito=\r\nPeso Obiettivo=60,00\r\n\r\n"
                   "[Altro]\r\nX=1\r\n"));
}

void TestProfilo::unwritableFileFailsAndStaysUntouched()
{
    // A folder where the file should be: nothing can be written there.
    QVERIFY(QDir().mkpath(m_path));
    try {
        ScriviProfilo(m_path, Profilo { QStringLiteral("X"), {}, {}, {}, {}, {} });
        QFAIL("the write should fail");
    } catch (const pesalibro::Failure& f) {
        // The failure text names the path that could not be written.
        QCOMPARE(f.text(), QStringLiteral("Unable to write to %1").arg(m_path));
    }
    // The failed write must not remove or replace the folder.
    QVERIFY(QFileInfo(m_path).isDir());
}

// Needed so QtTest can store the enum in a data column.
Q_DECLARE_METATYPE(insoliti::Tipo)

void TestProfilo::oddFileInPlaceOfTheProfile_data()
{
    QTest::addColumn<insoliti::Tipo>("tipo");
    // Only a link that stays within the folder counts as the diary's own profile.
    QTest::addColumn<bool>("suoDiario"); // it is the diary's own profile: read and written
    QTest::newRow("FIFO") << insoliti::Tipo::Fifo << false;
    QTest::newRow("link to /dev/zero") << insoliti::Tipo::LinkDevZero << false;
    QTest::newRow("2 MB file") << insoliti::Tipo::Enorme << false;
    QTest::newRow("link to another folder") << insoliti::Tipo::LinkFuori << false;
    QTest::newRow("link to a missing file elsewhere") << insoliti::Tipo::LinkMancante << false;
    QTest::newRow("link within the folder") << insoliti::Tipo::LinkDentro << true;
}

void TestProfilo::oddFileInPlaceOfTheProfile()
{
    // Neither reading nor writing may wait on the file, read it without end, or change a file
    // outside the diary's folder.
    QFETCH(insoliti::Tipo, tipo);
    QFETCH(bool, suoDiario);
    QTemporaryDir altrove;
    const QByteArray profilo("[Dati Personali]\r\nNome=Rossi Maria\r\nStatura=165\r\n");
    // crea puts the kind of file under test at m_path and may use altrove for a link target; the
    // profile bytes go wherever a readable file is made.
    QVERIFY(insoliti::crea(tipo, m_path, altrove.path(), profilo));
    const Profilo atteso { QStringLiteral("Rossi Maria"), {}, {}, QStringLiteral("165"), {}, {} };

    // Every other kind reads as an empty profile.
    QCOMPARE(LeggiProfilo(m_path), suoDiario ? atteso : Profilo {});

    const Profilo nuovo { QStringLiteral("Bianchi"), {}, {}, {}, {}, {} };
    if (suoDiario) {
        ScriviProfilo(m_path, nuovo);
        QCOMPARE(LeggiProfilo(m_path), nuovo);
        // Writing goes through the link: the link itself stays in place.
        QVERIFY(QFileInfo(m_path).isSymLink());
        return;
    }
    // For every other kind the write throws instead of blocking, writing without end or following
    // the link out.
    QVERIFY_THROWS_EXCEPTION(pesalibro::Failure, ScriviProfilo(m_path, nuovo));
    // The target outside the folder keeps the bytes crea gave it.
    if (tipo == insoliti::Tipo::LinkFuori)
        QCOMPARE(readAll(insoliti::bersaglio(altrove.path())), profilo);
    // Everything left as it was.
    const bool link = tipo == insoliti::Tipo::LinkDevZero || tipo == insoliti::Tipo::LinkFuori
        || tipo == insoliti::Tipo::LinkMancante;
    // Each link kind is still a link after the failed write, and no other kind became one.
    QCOMPARE(QFileInfo(m_path).isSymLink(), link);
    if (tipo == insoliti::Tipo::Enorme)
        QCOMPARE(QFileInfo(m_path).size(), 2 * 1024 * 1024);
    // No file may appear in the other folder, apart from the target that the link-out case started
    // with.
    QCOMPARE(QDir(altrove.path()).entryList(QDir::Files),
        tipo == insoliti::Tipo::LinkFuori ? QStringList { QStringLiteral("bersaglio") } : QStringList {});
}

QTEST_APPLESS_MAIN(TestProfilo)
#include "tst_profilo.moc"
