// The help texts and the help, information and splash windows with their links.
#include "common/Finti.h"
#include "common/SeamGuard.h"
#include "platform/gui/Shell.h"
#include "ui/apriarchivio/TfrmApriArchivio.h"
#include "ui/avvio/TfrmAvvio.h"
#include "ui/common/Aperture.h"
#include "ui/common/Finestre.h"
#include "ui/common/Modale.h"
#include "ui/common/Widgets.h"
#include "ui/creaarchivio/TfrmCreaArchivio.h"
#include "ui/diario/TfrmDiario.h"
#include "ui/guida/TestiGuida.h"
#include "ui/guida/TfrmGuida.h"
#include "ui/info/Collegamento.h"
#include "ui/info/TfrmInfo.h"
#include "ui/info/TfrmSplash.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace pesalibro;
using ui::Guida;

// Q_DECLARE_METATYPE lets QFETCH and the data tables carry Guida values as a column type in
// paragraphs_data.
Q_DECLARE_METATYPE(ui::Guida)

class TestGuida : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void paragraphs_data();
    void paragraphs();
    void startHelpWrapsTheDiaryHelp();
    void diaryHelpIsTheSameFromThreeWindows();
    void helpWindowShowsTitleAndText();
    void pdfLinkQuotesTheProgramFolder();
    void linkColours_data();
    void linkColours();
    void onlyChiudiCloses_data();
    void onlyChiudiCloses();

private:
    std::unique_ptr<QDialog> finestra(const QString& which);

    // Held through a pointer so cleanup can delete the folder and init can make a new one for each
    // test.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_cartella;
    // Collects, in order, each command that the windows hand to the shell, so links can be checked
    // without launching anything.
    FakeShell m_shell;
    // Optional so the guard can be built in init after m_shell is reset and be dropped in cleanup,
    // which puts the real shell back between tests.
    std::optional<SeamGuard> m_seams;
};

void TestGuida::init()
{
    // A new temporary folder for each test, so nothing from one test is left in the next.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // A program folder whose path holds spaces.
    m_cartella = m_dir->filePath(QStringLiteral("Programmi utente/Pesalibro 1"));
    // mkpath makes both nested levels at once; the test stops here if the folder cannot be made.
    QVERIFY(QDir().mkpath(m_cartella));
    // Clears any commands recorded by the previous test before the guard takes the shell's
    // address.
    m_shell = FakeShell();
    m_seams.emplace(Sostituti { .shell = &m_shell });
}

void TestGuida::cleanup()
{
    // The guard goes first, putting the real seams back, then the temporary folder is deleted with
    // its contents.
    m_seams.reset();
    m_dir.reset();
}

// Builds one of the three windows from a data-row name; only the help window gets the program
// folder, and any name that is neither "guida" nor "info" gives the splash.
std::unique_ptr<QDialog> TestGuida::finestra(const QString& which)
{
    if (which == QLatin1String("guida"))
        return std::make_unique<TfrmGuida>(nullptr, m_cartella);
    if (which == QLatin1String("info"))
        return std::make_unique<TfrmInfo>(nullptr);
    return std::make_unique<TfrmSplash>(nullptr);
}

void TestGuida::paragraphs_data()
{
    QTest::addColumn<Guida>("guida");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("count");
    // The counts are paragraphs separated by blank lines; the export text must have 3, which the
    // help window later shows as 5 blocks.
    QTest::newRow("start screen") << Guida::Avvio << QStringLiteral("Uno sguardo a Pesalibro") << 22;
    QTest::newRow("diaries") << Guida::GestioneDiari << QStringLiteral("Gestione diari Pesalibro") << 17;
    QTest::newRow("earlier versions") << Guida::Versioni << QStringLiteral("Versioni precedenti di un diario") << 4;
    QTest::newRow("export") << Guida::Esportazione << QStringLiteral("Esportazione diario Pesalibro in Excel") << 3;
}

void TestGuida::paragraphs()
{
    QFETCH(Guida, guida);
    QFETCH(QString, title);
    QFETCH(int, count);
    QCOMPARE(guida::titolo(guida), title);
    const QString text = guida::testo(guida);
    // Paragraphs are split at two CR LF pairs; a single CR LF left inside a paragraph survives the
    // split and fails the check below.
    const QStringList parts = text.split(QStringLiteral("\r\n\r\n"));
    QCOMPARE(parts.size(), count);
    for (const QString& p : parts) {
        // One paragraph: sentences, no line breaks of its own, no blank ends.
        QVERIFY(!p.isEmpty());
        QVERIFY(!p.contains(QLatin1Char('\r')) && !p.contains(QLatin1Char('\n')));
        QCOMPARE(p.trimmed(), p);
        // Each paragraph must end with a full stop or a closing parenthesis; QVERIFY2 prints the
        // failing paragraph.
        QVERIFY2(p.endsWith(QLatin1Char('.')) || p.endsWith(QLatin1Char(')')), qPrintable(p));
    }
}

void TestGuida::startHelpWrapsTheDiaryHelp()
{
    const QStringList start = guida::paragrafi(Guida::Avvio);
    const QStringList diaries = guida::paragrafi(Guida::GestioneDiari);
    QVERIFY(start.first().startsWith(QStringLiteral("Pesalibro è un software pensato per chi segue una dieta")));
    // mid(1, n) takes the n paragraphs after the first, so with 17 diary paragraphs these are
    // start paragraphs 1 to 17 of 22, in the same order.
    QCOMPARE(start.mid(1, diaries.size()), diaries);
    // With 17 diary paragraphs this is index 19, the second paragraph after the embedded diary
    // block.
    QVERIFY(start.at(diaries.size() + 2).contains(QStringLiteral("\"parcheggiatore\"")));
    QVERIFY(start.last().contains(QStringLiteral("specialista")));
    QVERIFY(diaries.first().contains(QStringLiteral("\"Crea nuovo diario\"")));
    // The same diary paragraph must name both buttons, in quotes.
    QVERIFY(diaries.at(3).contains(QStringLiteral("\"Applica e chiudi\"")));
    QVERIFY(diaries.at(3).contains(QStringLiteral("\"Apri archivio\"")));
}

void TestGuida::diaryHelpIsTheSameFromThreeWindows()
{
    // All four windows are built on this one shared object, which carries the folder, the start
    // window and the opener callbacks they call.
    Finestre fin;
    fin.cartella = Finestre::cartellaConSeparatore(m_cartella);
    TfrmAvvio avvio(fin);
    fin.frmAvvio = &avvio;
    TfrmCreaArchivio crea(fin);
    TfrmApriArchivio apri(fin);
    TfrmDiario diario(fin);

    // Sends each window's help request to TfrmGuida::apri with the owner that window passes, so
    // the owners can be compared below.
    fin.aperture.guida = [&](QWidget* owner, Guida g) { TfrmGuida::apri(owner, fin.cartella, g); };
    struct Visto
    {
        QWidget* owner;
        QString title, text;
    };
    QList<Visto> seen;
    // Each dialog shown modally goes to this handler, which records its parent and the texts of
    // its title label and text box.
    ui::impostaGestoreModale([&](QDialog* d) {
        seen.append({ d->parentWidget(), d->findChild<QLabel*>(QStringLiteral("lblTitolo"))->text(),
            d->findChild<QPlainTextEdit*>(QStringLiteral("txtGuida"))->toPlainText() });
    });
    // The create and open windows use the picture imgGuida, the diary window the button cmdGuida.
    QTest::mouseClick(crea.findChild<QWidget*>(QStringLiteral("imgGuida")), Qt::LeftButton);
    QTest::mouseClick(apri.findChild<QWidget*>(QStringLiteral("imgGuida")), Qt::LeftButton);
    QTest::mouseClick(diario.findChild<QWidget*>(QStringLiteral("cmdGuida")), Qt::LeftButton);

    // One dialog per click, in the order of the clicks, each owned by the window that was clicked.
    QCOMPARE(seen.size(), 3);
    QCOMPARE(seen.at(0).owner, &crea);
    QCOMPARE(seen.at(1).owner, &apri);
    QCOMPARE(seen.at(2).owner, &diario);
    // The text box shows each CR LF pair as one line break.
    QString expected = guida::testo(Guida::GestioneDiari);
    // For example "a\r\n\r\nb" becomes "a\n\nb", which is what toPlainText returns.
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const Visto& v : seen) {
        QCOMPARE(v.title, QStringLiteral("Gestione diari Pesalibro"));
        QCOMPARE(v.text, expected);
    }
}

void TestGuida::helpWindowShowsTitleAndText()
{
    TfrmGuida g(nullptr, m_cartella);
    QCOMPARE(g.windowTitle(), QStringLiteral(" Guida all'utilizzo del software"));
    QCOMPARE(g.size(), QSize(670, 572));
    QVERIFY(!(g.windowFlags() & Qt::WindowCloseButtonHint));
    auto* title = g.findChild<QLabel*>(QStringLiteral("lblTitolo"));
    auto* text = g.findChild<QPlainTextEdit*>(QStringLiteral("txtGuida"));
    // With no topic set yet, the title label shows a placeholder.
    QCOMPARE(title->text(), QStringLiteral("Argomento della guida."));
    QVERIFY(text->isReadOnly());
    QCOMPARE(text->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    g.impostaGuida(Guida::Esportazione);
    QCOMPARE(title->text(), QStringLiteral("Esportazione diario Pesalibro in Excel"));
    // Each paragraph and each blank line between two paragraphs is a block: 3 + 2 = 5.
    QCOMPARE(text->document()->blockCount(), 5); // three paragraphs, two empty lines
}

void TestGuida::pdfLinkQuotesTheProgramFolder()
{
    TfrmGuida g(nullptr, m_cartella);
    // Shown and exposed first so that mouse clicks reach the child widgets.
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    // The text link and the PDF picture must each open the same file once.
    QTest::mouseClick(g.findChild<QWidget*>(QStringLiteral("lnkWeb")), Qt::LeftButton);
    QTest::mouseClick(g.findChild<QWidget*>(QStringLiteral("imgPDF")), Qt::LeftButton);
    // The file path is wrapped in double quotes so that the spaces in the folder stay inside one
    // argument.
    const QString expected = QLatin1Char('"') + m_cartella + QStringLiteral("/Guida.pdf\"");
    // Makes sure the path really holds a space, or the quoting would go untested.
    QVERIFY(expected.contains(QLatin1Char(' ')));
    QCOMPARE(m_shell.aperti, (QList<QString> { expected, expected }));
    // Opening the file leaves the help window open.
    QVERIFY(g.isVisible());
}

void TestGuida::linkColours_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("command");
    const QString mail = QStringLiteral(
        "\"mailto:info@pesalibro.example.org?subject=Software Pesalibro&body=Salve, desidererei avere le seguenti "
        "informazioni sul software in oggetto:\"");
    const QString site = QStringLiteral("https://www.pesalibro.example.org");
    // An empty command on a help row is filled in at run time, since the folder is only known
    // after init; an empty picture means the text link itself is pressed.
    QTest::newRow("help, text") << QStringLiteral("guida") << QString() << QString();
    QTest::newRow("help, picture") << QStringLiteral("guida") << QStringLiteral("imgPDF") << QString();
    QTest::newRow("information, text") << QStringLiteral("info") << QString() << mail;
    QTest::newRow("information, picture") << QStringLiteral("info") << QStringLiteral("imgEmail") << mail;
    QTest::newRow("splash, text") << QStringLiteral("splash") << QString() << site;
    QTest::newRow("splash, picture") << QStringLiteral("splash") << QStringLiteral("imgWeb") << site;
}

void TestGuida::linkColours()
{
    QFETCH(QString, window);
    QFETCH(QString, picture);
    QFETCH(QString, command);
    if (command.isEmpty())
        command = QLatin1Char('"') + m_cartella + QStringLiteral("/Guida.pdf\"");
    // Dark blue at rest, orange while any mouse button is held on the link or its picture.
    const QColor blue(0x00, 0x00, 0x8B);
    const QColor orange(0xFF, 0xA5, 0x00);

    std::unique_ptr<QDialog> d = finestra(window);
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    auto* link = d->findChild<ui::Collegamento*>(QStringLiteral("lnkWeb"));
    QVERIFY(link);
    QVERIFY(link->font().underline());
    QCOMPARE(link->colore(), blue);
    // The cast gives both branches of ?: the same pointer type.
    QWidget* target = picture.isEmpty() ? static_cast<QWidget*>(link) : d->findChild<QWidget*>(picture);
    QVERIFY(target);
    const QPoint inside = target->rect().center();

    // Held down: orange. Released away from it: dark blue again, and nothing is opened.
    QTest::mousePress(target, Qt::LeftButton, {}, inside);
    QCOMPARE(link->colore(), orange);
    // Released 20 pixels beyond the bottom-right corner, outside the target, which cancels the
    // click.
    QTest::mouseRelease(target, Qt::LeftButton, {}, target->rect().bottomRight() + QPoint(20, 20));
    QCOMPARE(link->colore(), blue);
    QVERIFY(m_shell.aperti.isEmpty());

    // Any other button colours it the same way, and opens nothing.
    for (const Qt::MouseButton button : { Qt::RightButton, Qt::MiddleButton }) {
        QTest::mousePress(target, button, {}, inside);
        QCOMPARE(link->colore(), orange);
        QTest::mouseRelease(target, button, {}, inside);
        QCOMPARE(link->colore(), blue);
    }
    QVERIFY(m_shell.aperti.isEmpty());

    // A click: dark blue, the shell gets the command, the window stays.
    QTest::mousePress(target, Qt::LeftButton, {}, inside);
    QCOMPARE(link->colore(), orange);
    QTest::mouseRelease(target, Qt::LeftButton, {}, inside);
    QCOMPARE(link->colore(), blue);
    // Exactly one command after all the presses above, from the single left click released inside.
    QCOMPARE(m_shell.aperti, QList<QString> { command });
    QVERIFY(d->isVisible());
}

void TestGuida::onlyChiudiCloses_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("help") << QStringLiteral("guida");
    QTest::newRow("information") << QStringLiteral("info");
    QTest::newRow("splash") << QStringLiteral("splash");
}

void TestGuida::onlyChiudiCloses()
{
    QFETCH(QString, window);
    std::unique_ptr<QDialog> d = finestra(window);
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    QVERIFY(!(d->windowFlags() & Qt::WindowCloseButtonHint));
    // Escape must not close any of the three windows; only btnChiudi hides them.
    QTest::keyClick(d.get(), Qt::Key_Escape);
    QVERIFY(d->isVisible());
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnChiudi")), Qt::LeftButton);
    QVERIFY(!d->isVisible());
}

QTEST_MAIN(TestGuida)
#include "tst_guida.moc"
