// Reading and replacing files where something else may stand: a FIFO, a folder, a device, an
// oversized file, links. Nothing may wait, read without end, or change a file elsewhere.
#include "platform/Failure.h"
#include "platform/IniFile.h"
#include "platform/SafeRead.h"
#include "platform/SafeWrite.h"

#include "common/FileInsoliti.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using insoliti::Tipo;
using pesalibro::SmallFile;

// Registered so these enums can travel in QTest data columns.
Q_DECLARE_METATYPE(insoliti::Tipo)
Q_DECLARE_METATYPE(pesalibro::SmallFile::Status)

namespace {

const QByteArray kStore("[Accesso]\r\nValore=4F1A\r\n");

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestSafeFile : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // m_dir holds the path under test; m_altrove is the other folder that links point into.
        m_dir = std::make_unique<QTemporaryDir>();
        m_altrove = std::make_unique<QTemporaryDir>();
        m_path = m_dir->filePath(QStringLiteral("dcloq384.itv"));
    }
    void oddFiles_data();
    void oddFiles();
    void boundIsInclusive();
    void replaceTakesThePlaceOfALink_data();
    void replaceTakesThePlaceOfALink();
    void replaceLeavesOtherThingsAlone_data();
    void replaceLeavesOtherThingsAlone();

private:
    std::unique_ptr<QTemporaryDir> m_dir, m_altrove;
    QString m_path;
};

void TestSafeFile::oddFiles_data()
{
    // letto is the status readSmallFile must report; scrivibile says whether writeValues must
    // succeed.
    QTest::addColumn<Tipo>("tipo");
    QTest::addColumn<SmallFile::Status>("letto");
    QTest::addColumn<bool>("scrivibile"); // an INI write goes through
    QTest::newRow("FIFO") << Tipo::Fifo << SmallFile::Status::Unreadable << false;
    QTest::newRow("folder") << Tipo::Cartella << SmallFile::Status::Unreadable << false;
    QTest::newRow("link to /dev/zero") << Tipo::LinkDevZero << SmallFile::Status::Unreadable << false;
    // Too large for readSmallFile's default bound, so it counts as unreadable, not read.
    QTest::newRow("2 MB file") << Tipo::Enorme << SmallFile::Status::Unreadable << false;
    // Read through the link, yet writing must not go through to the other folder.
    QTest::newRow("link to another folder") << Tipo::LinkFuori << SmallFile::Status::Read << false;
    QTest::newRow("link to a missing file elsewhere") << Tipo::LinkMancante << SmallFile::Status::Missing << false;
    // The only case where a write through a link succeeds.
    QTest::newRow("link within the folder") << Tipo::LinkDentro << SmallFile::Status::Read << true;
}

void TestSafeFile::oddFiles()
{
    QFETCH(Tipo, tipo);
    QFETCH(SmallFile::Status, letto);
    QFETCH(bool, scrivibile);
    QVERIFY(insoliti::crea(tipo, m_path, m_altrove->path(), kStore));

    const SmallFile file = pesalibro::readSmallFile(m_path);
    QCOMPARE(file.status, letto);
    QCOMPARE(file.bytes, letto == SmallFile::Status::Read ? kStore : QByteArray());
    // Unreadable makes readValue throw; Missing gives an empty string, Read gives the stored
    // value.
    if (letto == SmallFile::Status::Unreadable)
        QVERIFY_THROWS_EXCEPTION(
            pesalibro::Failure, ini::readValue(m_path, QStringLiteral("Accesso"), QStringLiteral("Valore")));
    else
        QCOMPARE(ini::readValue(m_path, QStringLiteral("Accesso"), QStringLiteral("Valore")),
            letto == SmallFile::Status::Read ? QStringLiteral("4F1A") : QString());

    const ini::KeyValues values { { QStringLiteral("Valore"), QStringLiteral("77") } };
    if (scrivibile) {
        ini::writeValues(m_path, QStringLiteral("Accesso"), values);
        QCOMPARE(ini::readValue(m_path, QStringLiteral("Accesso"), QStringLiteral("Valore")), QStringLiteral("77"));
        return;
    }
    QVERIFY_THROWS_EXCEPTION(pesalibro::Failure, ini::writeValues(m_path, QStringLiteral("Accesso"), values));
    // Nothing written anywhere: the file elsewhere unchanged, no file made for a missing target.
    QCOMPARE(readAll(insoliti::bersaglio(m_altrove->path())), tipo == Tipo::LinkFuori ? kStore : QByteArray());
    // No file appears in the other folder, even when the link points at a missing one.
    QCOMPARE(QDir(m_altrove->path()).entryList(QDir::Files),
        tipo == Tipo::LinkFuori ? QStringList { QStringLiteral("bersaglio") } : QStringList {});
    // Hidden and System include special entries such as FIFOs and links, so exactly the odd entry
    // itself is counted; a folder is not a file, hence 0, and a leftover temporary would raise the
    // count.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(),
        tipo == Tipo::Cartella ? 0 : 1);
}

void TestSafeFile::boundIsInclusive()
{
    QFile f(m_path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.write(QByteArray(100, 'x')) == 100);
    f.close();
    QCOMPARE(pesalibro::readSmallFile(m_path, 100).status, SmallFile::Status::Read);
    QCOMPARE(pesalibro::readSmallFile(m_path, 100).bytes, QByteArray(100, 'x'));
    // A file of 100 bytes reads with a bound of 100 and is refused with a bound of 99.
    QCOMPARE(pesalibro::readSmallFile(m_path, 99).status, SmallFile::Status::Unreadable);
}

void TestSafeFile::replaceTakesThePlaceOfALink_data()
{
    QTest::addColumn<Tipo>("tipo");
    QTest::newRow("link to another folder") << Tipo::LinkFuori;
    QTest::newRow("link to a missing file elsewhere") << Tipo::LinkMancante;
    QTest::newRow("link to /dev/zero") << Tipo::LinkDevZero;
}

void TestSafeFile::replaceTakesThePlaceOfALink()
{
    QFETCH(Tipo, tipo);
    QVERIFY(insoliti::crea(tipo, m_path, m_altrove->path(), kStore));
    // The writer returns whether all five bytes were written.
    QVERIFY(pesalibro::replaceFileAtomically(m_path, [](QIODevice& out) { return out.write("nuovo") == 5; }));
    // The link itself is replaced by a regular file, and what it pointed at is left unchanged.
    QVERIFY(!QFileInfo(m_path).isSymLink());
    QVERIFY(QFileInfo(m_path).isFile());
    QCOMPARE(readAll(m_path), QByteArray("nuovo"));
    QCOMPARE(readAll(insoliti::bersaglio(m_altrove->path())), tipo == Tipo::LinkFuori ? kStore : QByteArray());
    // The new file is writable by its owner.
    QCOMPARE(QFileInfo(m_path).permissions() & QFile::WriteOwner, QFile::WriteOwner);
    // Hidden files are listed too, so a leftover temporary would show.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("dcloq384.itv") });
}

void TestSafeFile::replaceLeavesOtherThingsAlone_data()
{
    QTest::addColumn<Tipo>("tipo");
    QTest::newRow("FIFO") << Tipo::Fifo;
    QTest::newRow("folder") << Tipo::Cartella;
}

void TestSafeFile::replaceLeavesOtherThingsAlone()
{
    QFETCH(Tipo, tipo);
    QVERIFY(insoliti::crea(tipo, m_path, m_altrove->path()));
    // A FIFO or a folder is not replaced; the call returns false.
    QVERIFY(!pesalibro::replaceFileAtomically(m_path, [](QIODevice& out) { return out.write("nuovo") == 5; }));
    QVERIFY(!QFileInfo(m_path).isFile());
    QVERIFY(QFileInfo::exists(m_path));
    // Nothing was created beside it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList {});
}

QTEST_APPLESS_MAIN(TestSafeFile)
#include "tst_safefile.moc"
