// The portable install: `cmake --install` of this build into a fresh folder gives a program folder
// that holds everything the program needs, a reinstall keeps a changed password, the help window
// opens the installed guide, and the desktop entry starts the program of its own folder.
#include "access/Crypt.h"
#include "common/Finti.h"
#include "common/SeamGuard.h"
#include "platform/gui/Shell.h"
#include "ui/guida/TestiGuida.h"
#include "ui/guida/TfrmGuida.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using namespace pesalibro;

namespace {

// The whole file, or an empty array when it cannot be opened, so a missing file compares as empty
// here instead of failing.
QByteArray leggi(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Installs this build into prefix, staged below destdir when one is given.
bool installa(const QString& prefix, const QString& destdir = QString())
{
    QProcess cmake;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An inherited DESTDIR is dropped first, so an unstaged install really lands in prefix; cmake
    // --install puts DESTDIR in front of every destination whenever it is set.
    env.remove(QStringLiteral("DESTDIR"));
    if (!destdir.isEmpty())
        env.insert(QStringLiteral("DESTDIR"), destdir);
    cmake.setProcessEnvironment(env);
    // Output and errors are merged, so the single readAll on failure shows both.
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    // PESALIBRO_CMAKE and PESALIBRO_BUILD are string macros supplied at compile time, naming the
    // cmake program and the build folder to install from.
    cmake.start(QStringLiteral(PESALIBRO_CMAKE),
        { QStringLiteral("--install"), QStringLiteral(PESALIBRO_BUILD), QStringLiteral("--prefix"), prefix });
    // Two minutes at most; a timeout, a crash or a non-zero exit all count as failure and log what
    // cmake printed.
    if (!cmake.waitForFinished(120000) || cmake.exitStatus() != QProcess::NormalExit || cmake.exitCode() != 0) {
        qWarning("%s", cmake.readAll().constData());
        return false;
    }
    return true;
}

// The keys of the [Desktop Entry] group.
QHash<QString, QString> voceDesktop(const QString& path)
{
    // group records whether the last header seen was [Desktop Entry], so keys under any other
    // header, such as an action group, are skipped.
    QHash<QString, QString> keys;
    bool group = false;
    for (const QByteArray& raw : leggi(path).split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            group = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        // eq > 0 skips lines without '=' and lines that begin with it; key and value are trimmed,
        // so "Name = Pesalibro" gives Name → Pesalibro, and a repeated key keeps its last value.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (group && !line.startsWith(QLatin1Char('#')) && eq > 0)
            keys.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return keys;
}

// The arguments of an Exec value as a desktop launcher reads them: the string escapes first,
// then the quoting of arguments, then the field codes (%k is the entry's own path).
QStringList argomentiExec(const QString& value, const QString& entryPath)
{
    QString s;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        const QChar next = i + 1 < value.size() ? value.at(i + 1) : QChar();
        if (c == QLatin1Char('\\') && QStringLiteral("sntr\\").contains(next)) {
            const QString unescaped = QStringLiteral(" \n\t\r\\");
            s += unescaped.at(QStringLiteral("sntr\\").indexOf(next));
            ++i;
        } else {
            s += c;
        }
    }
    // Second pass: unquoted spaces split arguments, double quotes group them.
    QStringList args;
    QString current;
    // any records that a quote opened in the current argument, so "" still yields one empty
    // argument.
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (quoted) {
            // Inside quotes a backslash escapes only ", `, $ and itself; before anything else it
            // is kept literally.
            if (c == QLatin1Char('\\') && i + 1 < s.size() && QStringLiteral("\"`$\\").contains(s.at(i + 1)))
                current += s.at(++i);
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                current += c;
        } else if (c == QLatin1Char('"')) {
            quoted = any = true;
        } else if (c == QLatin1Char(' ')) {
            // Runs of spaces give no empty arguments unless a quote was seen.
            if (any || !current.isEmpty())
                args.append(current);
            current.clear();
            any = false;
        } else {
            current += c;
        }
    }
    if (any || !current.isEmpty())
        args.append(current);
    // Only a whole argument equal to %k is replaced, so sh "a b" %k gives sh, a b, entryPath; %k
    // inside a longer argument and other field codes are left as they are.
    for (QString& a : args)
        if (a == QLatin1String("%k"))
            a = entryPath;
    return args;
}

} // namespace

// Each test installs the build into a fresh temporary folder and inspects the result; the help
// window's requests to open documents are recorded by m_shell instead of reaching the desktop.
class TestInstallazione : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void nuovaInstallazione_data();
    void nuovaInstallazione();
    void reinstallazioneConservaLaPassword();
    void finestraDiGuidaApreLaGuidaInstallata();
    void guidaContieneITestiDiAiuto();
    void voceDesktop();
    void voceDesktopAvviaIlProgrammaDellaCartella();

private:
    // A new folder for every test, so installs never see one another's files.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_cartella;
    FakeShell m_shell;
    // Built in init from Sostituti pointing at m_shell, and released in cleanup.
    std::optional<SeamGuard> m_seams;
};

void TestInstallazione::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Installed where a path has spaces, as a user's own folder may.
    m_cartella = m_dir->filePath(QStringLiteral("Programmi utente/Pesalibro"));
    // Clears what the previous test recorded as opened.
    m_shell = FakeShell();
    m_seams.emplace(Sostituti { .shell = &m_shell });
}

void TestInstallazione::cleanup()
{
    // Released in the reverse order of init: the guard first, then the folder.
    m_seams.reset();
    m_dir.reset();
}

void TestInstallazione::nuovaInstallazione_data()
{
    // Two rows: straight into the folder, or to the prefix /opt/Pesalibro staged below a DESTDIR,
    // which must yield the same tree without writing to /opt.
    QTest::addColumn<bool>("staged");
    QTest::newRow("into the folder") << false;
    QTest::newRow("staged below DESTDIR") << true;
}

void TestInstallazione::nuovaInstallazione()
{
    QFETCH(bool, staged);
    QString cartella = m_cartella;
    if (staged) {
        const QString stage = m_dir->filePath(QStringLiteral("pacchetto in preparazione"));
        QVERIFY(installa(QStringLiteral("/opt/Pesalibro"), stage));
        // DESTDIR is joined in front of the absolute prefix, e.g. <tmp>/pacchetto in
        // preparazione/opt/Pesalibro.
        cartella = stage + QStringLiteral("/opt/Pesalibro");
    } else {
        QVERIFY(installa(cartella));
    }

    const QFileInfo programma(cartella + QStringLiteral("/pesalibro"));
    QVERIFY(programma.isFile() && programma.isExecutable());
    // A fresh install ships the password file, and it decrypts to this value.
    QCOMPARE(Decrypt(LeggiPassword(cartella)), std::optional<QString>(QStringLiteral("PARCHEGGIATORE")));
    QVERIFY(leggi(cartella + QStringLiteral("/Guida.pdf")).startsWith("%PDF-"));
    QVERIFY(QSvgRenderer(cartella + QStringLiteral("/pesalibro.svg")).isValid());
    QVERIFY(QFileInfo(cartella + QStringLiteral("/pesalibro.desktop")).isFile());
    // The fonts the windows are drawn with, and their licences.
    const QStringList caratteri = QDir(cartella + QStringLiteral("/fonts")).entryList({ QStringLiteral("*.ttf") });
    // 12 = three families × four files each, checked one family at a time below by substring.
    QCOMPARE(caratteri.size(), 12);
    for (const QString& famiglia :
        { QStringLiteral("LiberationSans"), QStringLiteral("LiberationMono"), QStringLiteral("DejaVuSans") })
        QVERIFY2(caratteri.filter(famiglia).size() == 4, qPrintable(famiglia));
    QVERIFY(QFileInfo(cartella + QStringLiteral("/fonts/LICENSE-Liberation.txt")).size() > 0);
    QVERIFY(QFileInfo(cartella + QStringLiteral("/fonts/LICENSE-DejaVu.txt")).size() > 0);
    // Nothing else: the folder is the program and, later, its diaries. The Qt libraries are
    // carried only by the portable install.
    QStringList attesi { QStringLiteral("Guida.pdf"), QStringLiteral("dcloq384.itv"), QStringLiteral("fonts"),
        QStringLiteral("pesalibro"), QStringLiteral("pesalibro.desktop"), QStringLiteral("pesalibro.svg") };
    // Hidden entries are not listed, so only visible files and folders are compared.
    QStringList trovati = QDir(cartella).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    // Both sides are sorted so the comparison does not hang on listing order.
    std::sort(attesi.begin(), attesi.end());
    std::sort(trovati.begin(), trovati.end());
    QCOMPARE(trovati, attesi);
}

void TestInstallazione::reinstallazioneConservaLaPassword()
{
    QVERIFY(installa(m_cartella));
    // Change the password after the first install and keep the file's bytes as they are then.
    ScriviPassword(m_cartella, PasswordDaMemorizzare(QStringLiteral("nuova parola")));
    const QByteArray cambiata = leggi(m_cartella + QStringLiteral("/dcloq384.itv"));
    // Removing the guide shows the second install restores program files while leaving the changed
    // one alone.
    QVERIFY(QFile::remove(m_cartella + QStringLiteral("/Guida.pdf")));

    QVERIFY(installa(m_cartella));
    // Byte for byte equal: the reinstall did not overwrite the changed password.
    QCOMPARE(leggi(m_cartella + QStringLiteral("/dcloq384.itv")), cambiata);
    QVERIFY(ConfrontaPassword(LeggiPassword(m_cartella), QStringLiteral("nuova parola")));
    // What belongs to the program comes back.
    QVERIFY(leggi(m_cartella + QStringLiteral("/Guida.pdf")).startsWith("%PDF-"));
}

void TestInstallazione::finestraDiGuidaApreLaGuidaInstallata()
{
    QVERIFY(installa(m_cartella));
    // The window is given the install folder, where it looks for the guide.
    TfrmGuida finestra(nullptr, m_cartella);
    finestra.impostaGuida(ui::Guida::Avvio);
    finestra.show();
    // Waits until the window is shown, so the click reaches a visible widget.
    QVERIFY(QTest::qWaitForWindowExposed(&finestra));
    // findChild gives null when no child has that object name.
    QTest::mouseClick(finestra.findChild<QWidget*>(QStringLiteral("lnkWeb")), Qt::LeftButton);

    // Exactly one open request, recorded by the fake shell instead of the desktop.
    QCOMPARE(m_shell.aperti.size(), 1);
    const QString comando = m_shell.aperti.first();
    // The path is wrapped in double quotes because the install folder contains spaces.
    QCOMPARE(comando, QLatin1Char('"') + m_cartella + QStringLiteral("/Guida.pdf\""));
    // What the desktop is asked to open is the installed document itself.
    const QUrl url = urlPerComando(comando);
    QVERIFY(url.isLocalFile());
    QCOMPARE(QFileInfo(url.toLocalFile()).canonicalFilePath(),
        QFileInfo(m_cartella + QStringLiteral("/Guida.pdf")).canonicalFilePath());
    QVERIFY(leggi(url.toLocalFile()).startsWith("%PDF-"));
}

void TestInstallazione::guidaContieneITestiDiAiuto()
{
    // Skipped rather than failed when pdftotext is not on the PATH.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext is not installed (scripts/install-deps.sh installs it)");
    QVERIFY(installa(m_cartella));
    QProcess p;
    // "-" sends the text to standard output; -enc UTF-8 matches the fromUtf8 below.
    p.start(pdftotext,
        { QStringLiteral("-enc"), QStringLiteral("UTF-8"), m_cartella + QStringLiteral("/Guida.pdf"),
            QStringLiteral("-") });
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    // The running head and foot and the figure captions stand between the lines of a paragraph
    // that goes on over a page: the text is read without them.
    static const QRegularExpression fuoriTesto(
        QStringLiteral("^(Pesalibro – Guida all'utilizzo del software|Pagina \\d+ di \\d+|Figura \\d+\\. .*)$"));
    // Split on newlines and form feeds; pdftotext ends every page with a form feed.
    QStringList righe
        = QString::fromUtf8(p.readAllStandardOutput()).split(QRegularExpression(QStringLiteral("[\\n\\f]")));
    // Lines are trimmed before matching, since the pattern is anchored at both ends.
    righe.removeIf([](const QString& r) { return fuoriTesto.match(r.trimmed()).hasMatch(); });
    // Joining with spaces and simplifying collapses every run of whitespace, so text split as
    // "a\nb" reads "a b" and matches a simplified paragraph.
    const QString testo = righe.join(QLatin1Char(' ')).simplified();

    QVERIFY(testo.contains(QLatin1String("Guida all'utilizzo del software")));
    // Three guides: each title and each paragraph must be found in the extracted text.
    for (ui::Guida g : { ui::Guida::Avvio, ui::Guida::GestioneDiari, ui::Guida::Esportazione }) {
        QVERIFY2(testo.contains(guida::titolo(g)), qPrintable(guida::titolo(g)));
        // Every paragraph reads whole, its lines in order.
        for (const QString& paragrafo : guida::paragrafi(g))
            QVERIFY2(testo.contains(paragrafo.simplified()), qPrintable(paragrafo.left(60)));
    }
}

void TestInstallazione::voceDesktop()
{
    QVERIFY(installa(m_cartella));
    // The leading :: reaches the free function that this member of the same name hides.
    const QHash<QString, QString> voce = ::voceDesktop(m_cartella + QStringLiteral("/pesalibro.desktop"));
    QCOMPARE(voce.value(QStringLiteral("Type")), QStringLiteral("Application"));
    QCOMPARE(voce.value(QStringLiteral("Name")), QStringLiteral("Pesalibro"));
    QCOMPARE(voce.value(QStringLiteral("Icon")), QStringLiteral("pesalibro"));
    QCOMPARE(voce.value(QStringLiteral("Categories")), QStringLiteral("Office;Utility;"));
    QVERIFY(voce.value(QStringLiteral("Comment")).contains(QLatin1String("dieta")));
    // The icon the entry names lies beside it.
    QVERIFY(QFile::exists(m_cartella + QLatin1Char('/') + voce.value(QStringLiteral("Icon")) + QStringLiteral(".svg")));

    // Validation runs only where desktop-file-validate is installed; elsewhere the test passes on
    // the checks above.
    const QString validatore = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (!validatore.isEmpty()) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(validatore, { m_cartella + QStringLiteral("/pesalibro.desktop") });
        QVERIFY(p.waitForFinished(30000));
        // On a non-zero exit the validator's messages become the failure text.
        QVERIFY2(p.exitCode() == 0, p.readAll().constData());
    }
}

void TestInstallazione::voceDesktopAvviaIlProgrammaDellaCartella()
{
    QVERIFY(installa(m_cartella));
    // The folder copied elsewhere, with a stand-in program that notes where it was started from.
    const QString copia = m_dir->filePath(QStringLiteral("Chiavetta USB/Pesalibro copiato"));
    // A second folder, also with spaces, holding only the copied .desktop file.
    QVERIFY(QDir().mkpath(copia));
    QVERIFY(
        QFile::copy(m_cartella + QStringLiteral("/pesalibro.desktop"), copia + QStringLiteral("/pesalibro.desktop")));
    QFile finto(copia + QStringLiteral("/pesalibro"));
    QVERIFY(finto.open(QIODevice::WriteOnly));
    // The script writes its own $0, without a newline, to avviato.txt next to itself, so the
    // file's content can be compared exactly.
    finto.write("#!/bin/sh\nprintf '%s' \"$0\" > \"$(dirname \"$0\")/avviato.txt\"\n");
    finto.close();
    // Without the owner execute bit the process would fail to start.
    QVERIFY(finto.setPermissions(finto.permissions() | QFile::ExeOwner));

    const QString voce = copia + QStringLiteral("/pesalibro.desktop");
    // The Exec line is read as a launcher would, with %k standing for the copied entry's path.
    const QStringList args = argomentiExec(::voceDesktop(voce).value(QStringLiteral("Exec")), voce);
    QVERIFY(args.size() >= 1);
    QProcess p;
    // The working directory is the temporary root, neither folder, so the program cannot be found
    // through a relative path.
    p.setWorkingDirectory(m_dir->path());
    p.start(args.first(), args.mid(1));
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    // $0 must be the script in the copy, not the program installed in m_cartella: the entry starts
    // whatever lies in its own folder.
    QCOMPARE(QString::fromUtf8(leggi(copia + QStringLiteral("/avviato.txt"))), copia + QStringLiteral("/pesalibro"));
}

QTEST_MAIN(TestInstallazione)
#include "tst_installazione.moc"
