// The persistent windows as the user sees them: every picture has its artwork and draws
// something. With PESALIBRO_SCHERMATE=<folder> the windows are saved there as PNG pictures.
#include "access/Crypt.h"
#include "app/Programma.h"
#include "common/Campioni.h"
#include "data/Archivio.h"
#include "data/CopieSicurezza.h"
#include "data/Scheda.h"
#include "ui/apriarchivio/TfrmApriArchivio.h"
#include "ui/avvio/TfrmAvvio.h"
#include "ui/common/Widgets.h"
#include "ui/creaarchivio/TfrmCreaArchivio.h"
#include "ui/diario/TfrmDiario.h"
#include "ui/guida/TfrmGuida.h"
#include "ui/info/TfrmInfo.h"
#include "ui/info/TfrmSplash.h"
#include "ui/password/TfrmCambiaPassword.h"
#include "ui/password/TfrmPassword.h"
#include "ui/versioni/TfrmVersioni.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Each row drives one window into a state with content (typed text, a selected file), checks that
// its pictures draw and grabs it. `init` and `cleanup` give every row a fresh folder and program.
class TestSchermate : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void windows_data();
    void windows();
    void onDemand_data();
    void onDemand();

private:
    void verificaEsalva(QWidget* w, const QString& file);
    // Holds the program folder. It is destroyed after `m_prog` in `cleanup`.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<app::Programma> m_prog;
};

void TestSchermate::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Four empty diary files, so that the open-archive window lists exactly four entries and
    // `windows` can select one of them.
    for (const char* name : { "Dieta mediterranea - Anna Bianchi.dia", "dieta iperproteica Luca.dia",
             "Mario Rossi 2024.dia", "Zona - Giulia.dia" }) {
        QFile f(m_dir->filePath(QString::fromUtf8(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    m_prog = std::make_unique<app::Programma>(m_dir->path(), [] {});
}

void TestSchermate::cleanup()
{
    // The program goes first, while the folder it was built on still exists.
    m_prog.reset();
    m_dir.reset();
}

void TestSchermate::windows_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("file");
    QTest::newRow("login") << QStringLiteral("frmPassword") << QStringLiteral("login.png");
    QTest::newRow("password change") << QStringLiteral("frmCambiaPassword") << QStringLiteral("cambia.png");
    QTest::newRow("start screen") << QStringLiteral("frmAvvio") << QStringLiteral("avvio.png");
    QTest::newRow("create") << QStringLiteral("frmCreaArchivio") << QStringLiteral("crea.png");
    QTest::newRow("open") << QStringLiteral("frmApriArchivio") << QStringLiteral("apri.png");
}

void TestSchermate::windows()
{
    QFETCH(QString, window);
    QFETCH(QString, file);
    Finestre& fin = m_prog->finestre();
    QWidget* w = nullptr;
    // Only these five windows are searched. A row naming any other object leaves `w` null and
    // fails the QVERIFY below.
    QWidget* const persistenti[]
        = { fin.frmPassword, fin.frmCambiaPassword, fin.frmAvvio, fin.frmCreaArchivio, fin.frmApriArchivio };
    for (QWidget* candidate : persistenti)
        if (candidate->objectName() == window)
            w = candidate;
    QVERIFY(w);
    // A maximized window would take the size of whatever screen runs the test. Resizing it gives
    // every run the same picture size.
    if (w->windowState() & Qt::WindowMaximized) {
        // As on a 1280 x 800 screen.
        w->setWindowState(Qt::WindowNoState);
        w->resize(1280, 800);
    }
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // These steps only fill the window so the picture shows content. The lookups assume the child
    // names exist; a missing `txtFile` or `lstFiles` yields a null pointer.
    if (window == QLatin1String("frmCreaArchivio"))
        QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("txtFile")), QStringLiteral("Dieta di Mario"));
    if (window == QLatin1String("frmApriArchivio")) {
        auto* list = w->findChild<QListWidget*>(QStringLiteral("lstFiles"));
        // Matches the four files created in `init`, so that item(2) exists.
        QCOMPARE(list->count(), 4);
        list->item(2)->setSelected(true);
    }
    // Every line edit of the two password windows gets the same text, so no field shows empty.
    if (window == QLatin1String("frmCambiaPassword") || window == QLatin1String("frmPassword")) {
        for (QLineEdit* field : w->findChildren<QLineEdit*>())
            QTest::keyClicks(field, QStringLiteral("abc"));
    }

    verificaEsalva(w, file);
    w->hide();
}

void TestSchermate::onDemand_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("help") << QStringLiteral("guida");
    QTest::newRow("information") << QStringLiteral("info");
    QTest::newRow("splash") << QStringLiteral("splash");
    QTest::newRow("earlier versions") << QStringLiteral("versioni");
}

void TestSchermate::onDemand()
{
    QFETCH(QString, window);
    // Owns whichever dialog the row builds. It is destroyed when the row ends, unlike the
    // persistent windows.
    std::unique_ptr<QDialog> d;
    if (window == QLatin1String("guida")) {
        auto* g = new TfrmGuida(nullptr, m_dir->path());
        g->impostaGuida(ui::Guida::Avvio);
        d.reset(g);
    } else if (window == QLatin1String("versioni")) {
        // A diary saved on five days, three sheets more each time, one of its copies damaged since.
        // The sheets are dated a day apart from 01/12/2024; those saved on day g weigh 84,60 - g kg,
        // then a tenth less each.
        const QString cartella = m_dir->path() + QLatin1Char('/');
        const QString file = cartella + QStringLiteral("Mario Rossi 2024.dia");
        const auto foglio = [](int n) {
            // For n = 4, the date is 05/12/2024. The integer division n / 3 gives 1 and n % 3
            // gives 1, so the weight is 84,6 - 1 - 0,1 = 83,50, as `peso` formats it.
            return campioni::Scheda().data(QDate(2024, 12, 1).addDays(n)).peso(84.6 - n / 3 - 0.1 * (n % 3));
        };
        // Round g calls `CopiaDelGiorno` for 05/12/2024 plus g days, then rewrites the diary with
        // sheets 0..3g+2. Round 0 writes 3 sheets and round 4 writes 15.
        for (int g = 0; g < 5; ++g) {
            copie::CopiaDelGiorno(cartella, file, QDate(2024, 12, 5).addDays(g));
            QVERIFY(campioni::scriviDiario(file, 0, 3 * g + 2, foglio));
        }
        // 2024-12-07 is the date passed in round g = 2. Halving the file's size cuts it off in the
        // middle.
        QFile damaged(copie::cartellaCopie(cartella, QStringLiteral("Mario Rossi 2024")) + "/2024-12-07.dia.gz");
        QVERIFY(damaged.open(QIODevice::ReadWrite));
        QVERIFY(damaged.resize(damaged.size() / 2));
        damaged.close();
        d = std::make_unique<TfrmVersioni>(nullptr, cartella, QStringLiteral("Mario Rossi 2024"));
    } else if (window == QLatin1String("info")) {
        d = std::make_unique<TfrmInfo>(nullptr);
    } else {
        d = std::make_unique<TfrmSplash>(nullptr);
    }
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    verificaEsalva(d.get(), window + QStringLiteral(".png"));
}

// Fails on the first picture that renders fully transparent. Then it grabs the whole widget and
// writes it to the folder named by PESALIBRO_SCHERMATE, only when that variable is set.
void TestSchermate::verificaEsalva(QWidget* w, const QString& file)
{
    for (ui::Immagine* picture : w->findChildren<ui::Immagine*>()) {
        // A transparent start means any pixel with nonzero alpha afterwards was painted by the
        // picture or its children.
        QImage img(picture->size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        picture->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
        bool drawn = false;
        // The scan stops at the first painted pixel. An empty picture (0 x 0) is never drawn and
        // fails.
        for (int y = 0; y < img.height() && !drawn; ++y)
            for (int x = 0; x < img.width() && !drawn; ++x)
                drawn = qAlpha(img.pixel(x, y)) != 0;
        QVERIFY2(drawn, qPrintable(picture->objectName() + QStringLiteral(" draws nothing")));
    }

    const QImage shot = w->grab().toImage();
    QVERIFY(!shot.isNull());
    const QByteArray folder = qgetenv("PESALIBRO_SCHERMATE");
    if (!folder.isEmpty()) {
        // The folder is created on demand; `mkpath` also succeeds when it already exists.
        QDir().mkpath(QString::fromLocal8Bit(folder));
        QVERIFY(shot.save(QDir(QString::fromLocal8Bit(folder)).filePath(file)));
    }
}

QTEST_MAIN(TestSchermate)
#include "tst_schermate.moc"
