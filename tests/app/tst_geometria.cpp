// The description of the windows that the end-to-end driver reads: what it lists, the places and
// texts it gives, and the file kept up to date only when asked for.
#include "app/Geometria.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Parses the driver's JSON and returns its top object; a parse failure is only warned about and
// gives an empty object, so the checks that follow fail on missing keys rather than stopping here.
QJsonObject leggi(const QByteArray& json)
{
    QJsonParseError errore {};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &errore);
    if (errore.error != QJsonParseError::NoError)
        qWarning("not JSON: %s", qPrintable(errore.errorString()));
    return doc.object();
}

// A file that cannot be opened, such as one not written yet, reads as an empty object, which lets
// QTRY_ checks keep polling until the file appears.
QJsonObject leggiFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return leggi(f.readAll());
}

// Linear search of the "finestre" array by "nome"; an empty object means no such window, which the
// tests use to check absence.
QJsonObject trovaFinestra(const QJsonObject& doc, const QString& nome)
{
    for (const QJsonValue v : doc["finestre"].toArray()) {
        if (v["nome"].toString() == nome)
            return v.toObject();
    }
    return {};
}

QJsonObject trovaControllo(const QJsonObject& finestra, const QString& nome)
{
    for (const QJsonValue v : finestra["controlli"].toArray()) {
        if (v["nome"].toString() == nome)
            return v.toObject();
    }
    return {};
}

// Gives the widget's place as [x, y, width, height], with the origin mapped to screen coordinates,
// the same form the description uses for "rettangolo".
QJsonArray globale(const QWidget* w)
{
    const QPoint o = w->mapToGlobal(QPoint(0, 0));
    return QJsonArray { o.x(), o.y(), w->width(), w->height() };
}

} // namespace

class TestGeometria : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void descriveFinestreVisibili();
    void testoDeiControlli_data();
    void testoDeiControlli();
    void fileSegueLeFinestre();
    void clicEPuntatore();
    void spentaSenzaVariabile();

private:
    // Owned here and reset in cleanup, so each test function starts with a new window built by
    // init.
    std::unique_ptr<QWidget> m_win;
    QLineEdit* m_txtNome = nullptr;
    QLabel* m_lblInfo = nullptr;
    QPushButton* m_btnOk = nullptr;
    QListWidget* m_lstFiles = nullptr;
};

// The window sits at 40,30, the panel at 20,10 inside it and the field at 10,20 inside the panel;
// an unnamed label and a hidden named one are added to check what the description leaves out.
void TestGeometria::init()
{
    m_win = std::make_unique<QWidget>();
    m_win->setObjectName(QStringLiteral("frmProva"));
    m_win->setWindowTitle(QStringLiteral(" Prova - finestra"));
    m_win->setGeometry(40, 30, 400, 300);
    auto* pan = new QWidget(m_win.get());
    pan->setObjectName(QStringLiteral("panContainer"));
    pan->setGeometry(20, 10, 360, 280);
    m_txtNome = new QLineEdit(QStringLiteral("Rossi Mario"), pan);
    m_txtNome->setObjectName(QStringLiteral("txtNome"));
    m_txtNome->setGeometry(10, 20, 200, 22);
    m_lblInfo = new QLabel(QStringLiteral("Peso è 82,40 kg"), pan);
    m_lblInfo->setObjectName(QStringLiteral("lblInfo"));
    m_lblInfo->setGeometry(10, 50, 200, 20);
    m_btnOk = new QPushButton(QStringLiteral("Conferma"), pan);
    m_btnOk->setObjectName(QStringLiteral("btnOk"));
    m_btnOk->setGeometry(10, 80, 100, 30);
    m_btnOk->setEnabled(false);
    m_lstFiles = new QListWidget(pan);
    m_lstFiles->setObjectName(QStringLiteral("lstFiles"));
    m_lstFiles->setGeometry(10, 120, 200, 100);
    m_lstFiles->addItems({ QStringLiteral("a.dia"), QStringLiteral("b.dia"), QStringLiteral("c.dia") });
    m_lstFiles->setCurrentRow(1);
    new QLabel(QStringLiteral("senza nome"), pan);
    auto* nascosto = new QLabel(QStringLiteral("nascosto"), pan);
    nascosto->setObjectName(QStringLiteral("lblNascosto"));
    nascosto->hide();
    m_win->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_win.get()));
    // Focus is given after the window is exposed, so the description can report txtNome as the
    // focused control.
    m_txtNome->setFocus();
}

void TestGeometria::cleanup()
{
    m_win.reset();
    // The variable is cleared so that a file set by one test is not kept up to date during the
    // next.
    qunsetenv("PESALIBRO_GEOMETRIA");
}

void TestGeometria::descriveFinestreVisibili()
{
    // A window that is never shown must not appear among the described windows.
    QWidget chiusa;
    chiusa.setObjectName(QStringLiteral("frmChiusa"));
    const QJsonObject doc = leggi(app::descriviFinestre());
    QVERIFY(trovaFinestra(doc, QStringLiteral("frmChiusa")).isEmpty());

    const QJsonObject f = trovaFinestra(doc, QStringLiteral("frmProva"));
    QCOMPARE(f["titolo"].toString(), QStringLiteral(" Prova - finestra"));
    QCOMPARE(f["rettangolo"].toArray(), globale(m_win.get()));
    QCOMPARE(f["esposta"].toBool(), true);
    QCOMPARE(f["fuoco"].toString(), QStringLiteral("txtNome"));
    QVERIFY(f["id"].toInteger() != 0);

    // Every visible named control with its place on screen, nothing unnamed or hidden.
    // (the toolkit's own parts, named qt_..., are described too: a message box's text is one)
    QStringList nomi;
    for (const QJsonValue v : f["controlli"].toArray()) {
        if (!v["nome"].toString().startsWith(QLatin1String("qt_")))
            nomi << v["nome"].toString();
    }
    nomi.sort();
    QCOMPARE(nomi, QStringList({ "btnOk", "lblInfo", "lstFiles", "panContainer", "txtNome" }));
    QCOMPARE(trovaControllo(f, QStringLiteral("txtNome"))["rettangolo"].toArray(), globale(m_txtNome));
    // Nested offsets add up: 40 + 20 + 10 = 70 and 30 + 10 + 20 = 60, so the field's screen place
    // is 70,60 with its own size.
    QCOMPARE(trovaControllo(f, QStringLiteral("txtNome"))["rettangolo"].toArray(), QJsonArray({ 70, 60, 200, 22 }));
    QCOMPARE(trovaControllo(f, QStringLiteral("btnOk"))["abilitato"].toBool(), false);
    QCOMPARE(trovaControllo(f, QStringLiteral("txtNome"))["abilitato"].toBool(), true);
    const QJsonObject lista = trovaControllo(f, QStringLiteral("lstFiles"));
    // For a list, "righe" is the item count (three files) and "riga" is the current row set in
    // init.
    QCOMPARE(lista["righe"].toInt(), 3);
    QCOMPARE(lista["riga"].toInt(), 1);
}

void TestGeometria::testoDeiControlli_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("testo");
    QTest::newRow("campo") << "txtNome"
                           << "Rossi Mario";
    QTest::newRow("etichetta, non ASCII") << "lblInfo"
                                          << "Peso è 82,40 kg";
    QTest::newRow("pulsante") << "btnOk"
                              << "Conferma";
}

void TestGeometria::testoDeiControlli()
{
    QFETCH(QString, nome);
    QFETCH(QString, testo);
    const QJsonObject f = trovaFinestra(leggi(app::descriviFinestre()), QStringLiteral("frmProva"));
    QCOMPARE(trovaControllo(f, nome)["testo"].toString(), testo);
}

void TestGeometria::fileSegueLeFinestre()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("geometria.json"));
    qputenv("PESALIBRO_GEOMETRIA", path.toLocal8Bit());
    QObject proprietario;
    // With the variable pointing at a path, installing succeeds; the file is written in the
    // background, so every check on it polls with QTRY_.
    QVERIFY(app::installaGeometria(&proprietario));

    auto testo = [&] {
        return trovaControllo(
            trovaFinestra(leggiFile(path), QStringLiteral("frmProva")), QStringLiteral("txtNome"))["testo"]
            .toString();
    };
    QTRY_COMPARE(testo(), QStringLiteral("Rossi Mario"));
    // Typing changes what the file says, without anything else happening.
    QTest::keyClicks(m_txtNome, QStringLiteral(" jr"));
    QTRY_COMPARE(testo(), QStringLiteral("Rossi Mario jr"));
    m_win->move(90, 70);
    QTRY_COMPARE(
        trovaFinestra(leggiFile(path), QStringLiteral("frmProva"))["rettangolo"].toArray(), globale(m_win.get()));
    m_win->hide();
    // A hidden window leaves the list, but the file itself stays and still has its "finestre" key.
    QTRY_VERIFY(trovaFinestra(leggiFile(path), QStringLiteral("frmProva")).isEmpty());
    QVERIFY(leggiFile(path).contains("finestre"));
}

void TestGeometria::clicEPuntatore()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("geometria.json"));
    QObject proprietario;
    // Here the path is passed directly, without the environment variable.
    app::installaGeometria(&proprietario, path);
    auto finestra = [&] { return trovaFinestra(leggiFile(path), QStringLiteral("frmProva")); };
    QTRY_VERIFY(!finestra().isEmpty());
    QCOMPARE(finestra()["clic"].toInt(), 0);

    // Each click the window takes in is counted, with the place where it landed.
    const QPoint dentro(100, 70);
    QTest::mouseClick(m_win->windowHandle(), Qt::LeftButton, {}, dentro);
    QTRY_COMPARE(finestra()["clic"].toInt(), 1);
    QTest::mouseClick(m_win->windowHandle(), Qt::LeftButton, {}, dentro);
    QTRY_COMPARE(finestra()["clic"].toInt(), 2);
    // The pointer is recorded in screen coordinates, so the window-relative click point is mapped
    // before comparing.
    const QPoint g = m_win->mapToGlobal(dentro);
    QCOMPARE(finestra()["puntatore"].toArray(), QJsonArray({ g.x(), g.y() }));
    // The pointer gone from the window: no place, so a driver knows no hover is left.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(m_win->windowHandle(), &leave);
    QTRY_VERIFY(finestra()["puntatore"].isNull());
    // The test also expects the installation to have set the cursor flash time to zero.
    QCOMPARE(QApplication::cursorFlashTime(), 0);
}

void TestGeometria::spentaSenzaVariabile()
{
    qunsetenv("PESALIBRO_GEOMETRIA");
    QObject proprietario;
    // Without the variable and without a path, nothing is installed and nothing is attached to the
    // owner.
    QVERIFY(!app::installaGeometria(&proprietario));
    QVERIFY(proprietario.children().isEmpty());
}

// QTEST_MAIN creates a QApplication, which the widgets need.
QTEST_MAIN(TestGeometria)
#include "tst_geometria.moc"
