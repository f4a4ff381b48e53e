// The login and the password-change windows, driven by their controls.
#include "access/Crypt.h"
#include "common/Finti.h"
#include "common/SeamGuard.h"
#include "common/Testi.h"
#include "platform/gui/MessageBoxes.h"
#include "ui/avvio/TfrmAvvio.h"
#include "ui/common/Finestre.h"
#include "ui/common/ImmaginePronta.h"
#include "ui/common/Widgets.h"
#include "ui/password/TfrmCambiaPassword.h"
#include "ui/password/TfrmPassword.h"

#include "common/Digita.h"
#include "common/Riduci.h"
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QResource>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <QTest>

#include <memory>

#include <optional>
#include <unistd.h>

using namespace pesalibro;

namespace {

// These refer to the shared texts, while the three below are spelled out in full.
const QString& kErrata = testi::kPasswordErrata;
const QString& kErroreLettura = testi::kErroreLettura;
const QString& kVecchiaErrata = testi::kVecchiaErrata;
const QString kNonConfermata = QStringLiteral(
    "Attenzione: la nuova password non è stata confermata correttamente. E' necessario reinserire entrambi i valori.");
const QString kErroreModifica = QStringLiteral(
    "Attenzione: si è verificato un errore durante la procedura di modifica della password. Si consiglia di "
    "reinstallare il software.");
const QString kModificata = QStringLiteral("Modifica della password completata con successo.");

using testsupport::digita;

} // namespace

class TestAccesso : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void okFollowsTheField_data();
    void okFollowsTheField();
    void returnInBlankFieldDoesNothing();
    void highlightOnlyWhileFocused();
    void login_data();
    void login();
    void storeProblems_data();
    void storeProblems();
    void exitEndsTheProgram();
    void logoIsDrawnFromItsReadyPicture();
    void readyPictureRefusesOtherBytes_data();
    void readyPictureRefusesOtherBytes();

    void changeWindowComesAndGoes();
    void changeOkNeedsAllThreeFields();
    void restoringTheChangeWindowKeepsTheFields();
    void returnWalksTheFieldsAndNeverConfirms();
    void changeRefusals();
    void changeSucceedsAndOldPasswordIsRefused();
    void accentedLetterKeepsItsCase();
    void changeFailsWhenStoreCannotBeRead_data();
    void changeFailsWhenStoreCannotBeRead();
    void overlongPasswordIsRefused();

private:
    // Both helpers return null when no child has that object name.
    QLineEdit* campo(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(QLatin1String(name)); }
    QPushButton* pulsante(QWidget* w, const char* name) { return w->findChild<QPushButton*>(QLatin1String(name)); }
    void mostraLogin();
    void apriCambio();
    void scriviStore(const QByteArray& content);
    void compilaCambio(const QString& old, const QString& nuova, const QString& conferma);

    // A fresh folder for each test, holding the password store written in init.
    std::unique_ptr<QTemporaryDir> m_dir;
    Finestre m_fin;
    FakeMessageBoxes m_msg;
    // Only the message boxes are substituted; what they would show is recorded in m_msg.
    std::optional<SeamGuard> m_seams;
    std::unique_ptr<TfrmPassword> m_login;
    std::unique_ptr<TfrmCambiaPassword> m_cambio;
    std::unique_ptr<TfrmAvvio> m_avvio;
};

void TestAccesso::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_fin = Finestre();
    m_fin.cartella = Finestre::cartellaConSeparatore(m_dir->path());
    // Every test starts with the stored form of "parcheggiatore", so logins and changes are
    // checked against a known password.
    ScriviPassword(m_fin.cartella, PasswordDaMemorizzare(QStringLiteral("parcheggiatore")));
    m_msg = FakeMessageBoxes();
    m_seams.emplace(Sostituti { .messaggi = &m_msg });
    m_avvio = std::make_unique<TfrmAvvio>(m_fin);
    m_fin.frmAvvio = m_avvio.get();
    m_login = std::make_unique<TfrmPassword>(m_fin);
    m_fin.frmPassword = m_login.get();
    m_cambio = std::make_unique<TfrmCambiaPassword>(m_fin);
    m_fin.frmCambiaPassword = m_cambio.get();
    // Each test begins with the login window shown and active.
    mostraLogin();
}

void TestAccesso::cleanup()
{
    // Destroys the windows in the reverse order of creation, then the substitutes, and the folder
    // last.
    m_cambio.reset();
    m_login.reset();
    m_avvio.reset();
    m_seams.reset();
    m_dir.reset();
}

void TestAccesso::mostraLogin()
{
    m_login->show();
    // The window is made active and awaited, because the focus and highlight checks need an active
    // window.
    QApplication::setActiveWindow(m_login.get());
    QVERIFY(QTest::qWaitForWindowActive(m_login.get()));
}

void TestAccesso::apriCambio()
{
    // The button in the login swaps the windows. The change window is then activated and awaited,
    // as the login is.
    QTest::mouseClick(pulsante(m_login.get(), "btnCambiaPassword"), Qt::LeftButton);
    QApplication::setActiveWindow(m_cambio.get());
    QVERIFY(QTest::qWaitForWindowActive(m_cambio.get()));
}

void TestAccesso::scriviStore(const QByteArray& content)
{
    // Truncates the store and writes raw bytes, so a test can plant any content, including a
    // missing key or a bad value.
    QFile f(m_fin.cartella + QLatin1String(kFilePassword));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

void TestAccesso::compilaCambio(const QString& old, const QString& nuova, const QString& conferma)
{
    // Fills the three fields in order: old, new, confirmation.
    digita(campo(m_cambio.get(), "txtPasswordOld"), old);
    digita(campo(m_cambio.get(), "txtPasswordNew"), nuova);
    digita(campo(m_cambio.get(), "txtConferma"), conferma);
}

void TestAccesso::okFollowsTheField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enabled");
    // The rows show that OK is enabled only when the field holds some character other than a
    // space.
    QTest::newRow("nothing") << QString() << false;
    QTest::newRow("only spaces") << QStringLiteral("   ") << false;
    QTest::newRow("one letter") << QStringLiteral("a") << true;
    QTest::newRow("letters among spaces") << QStringLiteral("  ab ") << true;
}

void TestAccesso::okFollowsTheField()
{
    QFETCH(QString, typed);
    QFETCH(bool, enabled);
    QLineEdit* txt = campo(m_login.get(), "txtPassword");
    QVERIFY(txt);
    // The field hides what is typed.
    QCOMPARE(txt->echoMode(), QLineEdit::Password);
    QPushButton* ok = pulsante(m_login.get(), "cmdOK");
    QVERIFY(!ok->isEnabled());
    digita(txt, typed);
    QCOMPARE(ok->isEnabled(), enabled);
    // Emptying the field again disables OK.
    QTest::keyClick(txt, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(txt, Qt::Key_Backspace);
    QVERIFY(!ok->isEnabled());
}

void TestAccesso::returnInBlankFieldDoesNothing()
{
    QLineEdit* txt = campo(m_login.get(), "txtPassword");
    // Four spaces count as empty. Return neither checks the password nor shows a message, and the
    // spaces stay in the field.
    digita(txt, QStringLiteral("    "));
    QTest::keyClick(txt, Qt::Key_Return);
    QVERIFY(m_msg.mostrati.isEmpty());
    QVERIFY(m_login->isVisible());
    QCOMPARE(txt->text(), QStringLiteral("    "));
}

void TestAccesso::highlightOnlyWhileFocused()
{
    // The highlight shown beside the password field.
    auto* eff = m_login->findChild<QWidget*>(QStringLiteral("effPassword"));
    QLineEdit* txt = campo(m_login.get(), "txtPassword");
    QVERIFY(eff);
    // Polled, because the focus may arrive after the window becomes active.
    QTRY_VERIFY(txt->hasFocus());
    QVERIFY(eff->isVisible());
    pulsante(m_login.get(), "cmdEsci")->setFocus();
    QVERIFY(!eff->isVisible());
    txt->setFocus();
    QVERIFY(eff->isVisible());
}

void TestAccesso::login_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byReturn");
    QTest::addColumn<bool>("accepted");
    // The comparison ignores leading and trailing spaces and the case of plain letters. A missing
    // letter, an inner space, or an accented letter in place of a plain one is refused.
    QTest::newRow("small letters") << QStringLiteral("parcheggiatore") << false << true;
    QTest::newRow("capitals with spaces, Return") << QStringLiteral("  PARCHEGGIATORE ") << true << true;
    QTest::newRow("mixed case") << QStringLiteral("ParcheggiatorE") << false << true;
    QTest::newRow("one letter short") << QStringLiteral("parcheggiator") << false << false;
    QTest::newRow("inner space") << QStringLiteral("parcheggia tore") << true << false;
    QTest::newRow("accented letter") << QStringLiteral("parcheggiatorè") << false << false;
}

void TestAccesso::login()
{
    QFETCH(QString, typed);
    QFETCH(bool, byReturn);
    QFETCH(bool, accepted);
    QLineEdit* txt = campo(m_login.get(), "txtPassword");
    digita(txt, typed);
    if (byReturn)
        QTest::keyClick(txt, Qt::Key_Return);
    else
        QTest::mouseClick(pulsante(m_login.get(), "cmdOK"), Qt::LeftButton);

    // On acceptance there is no message, and the start window replaces the login.
    if (accepted) {
        QVERIFY(m_msg.mostrati.isEmpty());
        QVERIFY(m_avvio->isVisible());
        QVERIFY(!m_login->isVisible());
    } else {
        // On refusal there is one plain message, and the field is emptied and refocused, so OK is
        // disabled again.
        QCOMPARE(m_msg.mostrati.size(), 1);
        QCOMPARE(m_msg.mostrati.first().tipo, TipoMessaggio::Semplice);
        QCOMPARE(m_msg.mostrati.first().testo, kErrata);
        QVERIFY(txt->text().isEmpty());
        QVERIFY(txt->hasFocus());
        QVERIFY(!pulsante(m_login.get(), "cmdOK")->isEnabled());
        QVERIFY(m_login->isVisible());
        QVERIFY(!m_avvio->isVisible());
    }
}

void TestAccesso::storeProblems_data()
{
    QTest::addColumn<QByteArray>("store");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("fieldKept");
    // A missing store or a missing key gives the same message as a wrong password and empties the
    // field. A value that is not hexadecimal is a read error, and the typed text stays.
    QTest::newRow("no store") << QByteArray() << kErrata << false;
    QTest::newRow("no key") << QByteArray("[Accesso]\r\nAltro=1\r\n") << kErrata << false;
    QTest::newRow("not hexadecimal") << QByteArray("[Accesso]\r\nValore=7Z\r\n") << kErroreLettura << true;
}

void TestAccesso::storeProblems()
{
    QFETCH(QByteArray, store);
    QFETCH(QString, message);
    QFETCH(bool, fieldKept);
    // An empty row means no store at all, so the file written in init is removed.
    if (store.isEmpty())
        QVERIFY(QFile::remove(m_fin.cartella + QLatin1String(kFilePassword)));
    else
        scriviStore(store);
    QLineEdit* txt = campo(m_login.get(), "txtPassword");
    digita(txt, QStringLiteral("parcheggiatore"));
    QTest::keyClick(txt, Qt::Key_Return);
    QCOMPARE(m_msg.mostrati.size(), 1);
    QCOMPARE(m_msg.mostrati.first().testo, message);
    QCOMPARE(txt->text().isEmpty(), !fieldKept);
    QVERIFY(m_login->isVisible());
    QVERIFY(!m_avvio->isVisible());
}

void TestAccesso::exitEndsTheProgram()
{
    // The spy checks that Esci emits uscita exactly once; the login is then hidden.
    QSignalSpy uscita(m_login.get(), &TfrmPassword::uscita);
    QTest::mouseClick(pulsante(m_login.get(), "cmdEsci"), Qt::LeftButton);
    QCOMPARE(uscita.count(), 1);
    QVERIFY(!m_login->isVisible());
}

namespace {

// The largest difference of one channel between two pictures of the same size.
int differenza(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Pictures of different sizes return 256, above any real channel difference of 0 to 255, so
    // every threshold check fails for them.
    if (x.size() != y.size())
        return 256;
    int peggiore = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c) {
            const QRgb p = x.pixel(c, r), q = y.pixel(c, r);
            // Compares red, green, blue and alpha separately and keeps the largest. For example,
            // pixels that differ by 3 in red and 1 in alpha give 3.
            peggiore = std::max({ peggiore, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q)) });
        }
    return peggiore;
}

} // namespace

void TestAccesso::logoIsDrawnFromItsReadyPicture()
{
    // The login's logo is shipped rendered at both scales, the same pixels the SVG gives, and the
    // window draws those.
    const QString svg = QStringLiteral(":/accesso/logo_login.svg");
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    for (int scala : { 1, 2 }) {
        // For each scale, the ready resource must exist and decode to the SVG's default size times
        // the scale.
        const QString nome = ui::pronta::risorsa(svg, scala);
        QVERIFY2(QFile::exists(nome), qPrintable(nome));
        const QImage pronta = ui::pronta::decodifica(QResource(nome).uncompressedData()).copy();
        QCOMPARE(pronta.size(), renderer.defaultSize() * scala);
        QImage attesa(pronta.size(), QImage::Format_ARGB32_Premultiplied);
        attesa.fill(Qt::transparent);
        {
            QPainter p(&attesa);
            p.setRenderHint(QPainter::Antialiasing);
            renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(attesa.size())));
        }
        // A difference of one level is tolerated for rounding between the rendered SVG and the
        // shipped pixels.
        QVERIFY(differenza(pronta, attesa) <= 1);
    }

    mostraLogin();
    auto* logo = m_login->findChild<ui::Immagine*>(QStringLiteral("imgLogo"));
    QVERIFY(logo);
    QCOMPARE(logo->size(), renderer.defaultSize());
    // The logo at its own size is drawn at the screen's rounded device pixel ratio. It must match
    // the ready picture for that scale exactly, with dallaPronta confirming that picture was used.
    const int scala = qRound(logo->devicePixelRatioF());
    QImage disegnata(logo->size() * scala, QImage::Format_ARGB32_Premultiplied);
    disegnata.setDevicePixelRatio(scala);
    disegnata.fill(Qt::transparent);
    logo->render(&disegnata, QPoint(), QRegion(), QWidget::DrawChildren);
    QVERIFY(logo->dallaPronta());
    const QImage pronta = ui::pronta::decodifica(QResource(ui::pronta::risorsa(svg, scala)).uncompressedData()).copy();
    QCOMPARE(differenza(disegnata, pronta), 0);

    // At any other size the SVG is drawn, scaled to the place as before.
    logo->resize(164, 80);
    QImage piccola(logo->size(), QImage::Format_ARGB32_Premultiplied);
    piccola.fill(Qt::transparent);
    logo->render(&piccola, QPoint(), QRegion(), QWidget::DrawChildren);
    // After the resize, the ready picture is no longer used.
    QVERIFY(!logo->dallaPronta());
    QImage vuota(logo->size(), QImage::Format_ARGB32_Premultiplied);
    vuota.fill(Qt::transparent);
    // A difference of more than 200 from a fully transparent picture shows that the SVG was
    // actually drawn.
    QVERIFY(differenza(piccola, vuota) > 200);
}

void TestAccesso::readyPictureRefusesOtherBytes_data()
{
    // The encoded 3 by 2 picture of one colour is the valid sample. Each other row changes its
    // length or one field named by the row.
    QImage img(3, 2, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(10, 20, 30, 255));
    const QByteArray buona = ui::pronta::codifica(img);
    QTest::addColumn<QByteArray>("dati");
    QTest::addColumn<bool>("valida");
    QTest::newRow("as written") << buona << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("header only") << buona.left(16) << false;
    QTest::newRow("one byte short") << buona.chopped(1) << false;
    QTest::newRow("one byte more") << buona + 'x' << false;
    QByteArray firma = buona;
    firma[0] = 'X';
    QTest::newRow("another signature") << firma << false;
    QByteArray zero = buona;
    zero[8] = zero[9] = zero[10] = zero[11] = 0;
    QTest::newRow("no width") << zero << false;
    QByteArray enorme = buona;
    enorme[11] = char(0x7F);
    QTest::newRow("width beyond any picture") << enorme << false;
}

void TestAccesso::readyPictureRefusesOtherBytes()
{
    QFETCH(QByteArray, dati);
    QFETCH(bool, valida);
    const QImage img = ui::pronta::decodifica(dati);
    // Every altered buffer must decode to a null image. The valid one gives back its size and
    // colour, checked at the last pixel (2, 1).
    QCOMPARE(!img.isNull(), valida);
    if (valida) {
        QCOMPARE(img.size(), QSize(3, 2));
        QCOMPARE(img.pixel(2, 1), qRgba(10, 20, 30, 255));
    }
}

void TestAccesso::changeWindowComesAndGoes()
{
    QCOMPARE(m_cambio->windowTitle(), QStringLiteral(" Cambia password"));
    // Text typed in the login before switching must be gone on return.
    digita(campo(m_login.get(), "txtPassword"), QStringLiteral("abc"));
    apriCambio();
    QVERIFY(m_cambio->isVisible());
    QVERIFY(!m_login->isVisible());
    QVERIFY(campo(m_cambio.get(), "txtPasswordOld")->hasFocus());
    // Only the focused field's highlight is shown.
    QVERIFY(m_cambio->findChild<QWidget*>(QStringLiteral("effPasswordOld"))->isVisible());
    QVERIFY(!m_cambio->findChild<QWidget*>(QStringLiteral("effPasswordNew"))->isVisible());

    compilaCambio(QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"));
    // Esci closes the change window without a message and brings back the login with an empty
    // field.
    QTest::mouseClick(pulsante(m_cambio.get(), "cmdEsci"), Qt::LeftButton);
    QVERIFY(!m_cambio->isVisible());
    QVERIFY(m_login->isVisible());
    QVERIFY(campo(m_login.get(), "txtPassword")->text().isEmpty());
    QVERIFY(m_msg.mostrati.isEmpty());

    // Every showing starts with three empty fields.
    apriCambio();
    for (const char* name : { "txtPasswordOld", "txtPasswordNew", "txtConferma" })
        QVERIFY(campo(m_cambio.get(), name)->text().isEmpty());
}

void TestAccesso::restoringTheChangeWindowKeepsTheFields()
{
    apriCambio();
    compilaCambio(QStringLiteral("parcheggiatore"), QStringLiteral("nuova"), QString());
    campo(m_cambio.get(), "txtPasswordNew")->setFocus();
    // Minimizing and restoring is not a new showing, so the typed fields and the focused field
    // survive.
    testsupport::riduciERipristina(m_cambio.get());
    QVERIFY(m_cambio->isVisible());
    QCOMPARE(campo(m_cambio.get(), "txtPasswordOld")->text(), QStringLiteral("parcheggiatore"));
    QCOMPARE(campo(m_cambio.get(), "txtPasswordNew")->text(), QStringLiteral("nuova"));
    QCOMPARE(m_cambio->focusWidget(), campo(m_cambio.get(), "txtPasswordNew"));
}

void TestAccesso::changeOkNeedsAllThreeFields()
{
    apriCambio();
    QPushButton* ok = pulsante(m_cambio.get(), "cmdOK");
    // OK needs text in all three fields, and spaces alone do not count. Erasing the only character
    // of the new password disables it again.
    QVERIFY(!ok->isEnabled());
    digita(campo(m_cambio.get(), "txtPasswordOld"), QStringLiteral("a"));
    digita(campo(m_cambio.get(), "txtPasswordNew"), QStringLiteral("b"));
    QVERIFY(!ok->isEnabled());
    digita(campo(m_cambio.get(), "txtConferma"), QStringLiteral("  "));
    QVERIFY(!ok->isEnabled());
    digita(campo(m_cambio.get(), "txtConferma"), QStringLiteral("b"));
    QVERIFY(ok->isEnabled());
    QTest::keyClick(campo(m_cambio.get(), "txtPasswordNew"), Qt::Key_Backspace);
    QVERIFY(!ok->isEnabled());
}

void TestAccesso::returnWalksTheFieldsAndNeverConfirms()
{
    apriCambio();
    // The stored value is kept to prove that Return never saves.
    const QByteArray before = LeggiPassword(m_fin.cartella).toLatin1();
    compilaCambio(QStringLiteral("parcheggiatore"), QStringLiteral("nuova"), QStringLiteral("nuova"));
    QLineEdit* old = campo(m_cambio.get(), "txtPasswordOld");
    old->setFocus();
    // Return moves the focus from Old to New to Conferma and back to Old, each time showing that
    // field's highlight. For example, "txtConferma".mid(3) gives "Conferma", so effConferma is
    // looked up.
    const char* order[] = { "txtPasswordNew", "txtConferma", "txtPasswordOld", "txtPasswordNew" };
    for (const char* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QLatin1String(next));
        QVERIFY(m_cambio->findChild<QWidget*>(QStringLiteral("eff") + QLatin1String(next).mid(3))->isVisible());
    }
    QVERIFY(m_msg.mostrati.isEmpty());
    QCOMPARE(LeggiPassword(m_fin.cartella).toLatin1(), before);
}

void TestAccesso::changeRefusals()
{
    apriCambio();
    const QString before = LeggiPassword(m_fin.cartella);
    QLineEdit* old = campo(m_cambio.get(), "txtPasswordOld");
    QLineEdit* nuova = campo(m_cambio.get(), "txtPasswordNew");
    QLineEdit* conferma = campo(m_cambio.get(), "txtConferma");

    // Small letters against capitals: both would be stored alike, still the confirmation differs.
    compilaCambio(QStringLiteral("parcheggiatore"), QStringLiteral("dieta"), QStringLiteral("DIETA"));
    QTest::mouseClick(pulsante(m_cambio.get(), "cmdOK"), Qt::LeftButton);
    QCOMPARE(m_msg.mostrati.size(), 1);
    QCOMPARE(m_msg.mostrati.last().tipo, TipoMessaggio::Semplice);
    // The mismatch keeps the old password, empties both new fields and puts the focus on the new
    // one.
    QCOMPARE(m_msg.mostrati.last().testo, kNonConfermata);
    QCOMPARE(old->text(), QStringLiteral("parcheggiatore"));
    QVERIFY(nuova->text().isEmpty());
    QVERIFY(conferma->text().isEmpty());
    QVERIFY(nuova->hasFocus());

    old->clear();
    // A wrong old password does the reverse: only the old field is emptied and focused, and the
    // new ones stay.
    compilaCambio(QStringLiteral("sbagliata"), QStringLiteral("dieta"), QStringLiteral("dieta"));
    QTest::mouseClick(pulsante(m_cambio.get(), "cmdOK"), Qt::LeftButton);
    QCOMPARE(m_msg.mostrati.size(), 2);
    QCOMPARE(m_msg.mostrati.last().testo, kVecchiaErrata);
    QVERIFY(old->text().isEmpty());
    QCOMPARE(nuova->text(), QStringLiteral("dieta"));
    QCOMPARE(conferma->text(), QStringLiteral("dieta"));
    QVERIFY(old->hasFocus());

    // Neither refusal touched the store, and the window stays open.
    QCOMPARE(LeggiPassword(m_fin.cartella), before);
    QVERIFY(m_cambio->isVisible());
}

void TestAccesso::changeSucceedsAndOldPasswordIsRefused()
{
    apriCambio();
    // The old password matches despite the leading space and the capital. The new one is stored
    // trimmed and in capitals, as Encrypt("BILANCIA"), even though the confirmation lacks the
    // spaces.
    compilaCambio(QStringLiteral(" Parcheggiatore"), QStringLiteral("  bilancia "), QStringLiteral("bilancia"));
    QTest::mouseClick(pulsante(m_cambio.get(), "cmdOK"), Qt::LeftButton);
    QCOMPARE(m_msg.mostrati.size(), 1);
    QCOMPARE(m_msg.mostrati.last().tipo, TipoMessaggio::Semplice);
    QCOMPARE(m_msg.mostrati.last().testo, kModificata);
    QCOMPARE(LeggiPassword(m_fin.cartella), Encrypt(QStringLiteral("BILANCIA")));
    QVERIFY(!m_cambio->isVisible());
    QVERIFY(m_login->isVisible());
    QLineEdit* txt = campo(m_login.get(), "txtPassword");
    QVERIFY(txt->text().isEmpty());
    QTRY_VERIFY(txt->hasFocus());

    digita(txt, QStringLiteral("parcheggiatore"));
    QTest::keyClick(txt, Qt::Key_Return);
    // The previous password is now refused.
    QCOMPARE(m_msg.mostrati.last().testo, kErrata);
    QVERIFY(!m_avvio->isVisible());

    digita(txt, QStringLiteral("BiLaNcIa"));
    QTest::keyClick(txt, Qt::Key_Return);
    // The successful login adds no message, so the count stays at 2.
    QCOMPARE(m_msg.mostrati.size(), 2);
    QVERIFY(m_avvio->isVisible());
    QVERIFY(!m_login->isVisible());
}

void TestAccesso::accentedLetterKeepsItsCase()
{
    apriCambio();
    compilaCambio(QStringLiteral("parcheggiatore"), QStringLiteral("perché"), QStringLiteral("perché"));
    QTest::mouseClick(pulsante(m_cambio.get(), "cmdOK"), Qt::LeftButton);
    QCOMPARE(m_msg.mostrati.last().testo, kModificata);
    // Only plain letters are put in capitals: "perché" is stored as "PERCHé". So "PERCHÉ" is
    // refused at login, and "perché" is accepted.
    QCOMPARE(Decrypt(LeggiPassword(m_fin.cartella)), std::optional<QString>(QStringLiteral("PERCHé")));

    QLineEdit* txt = campo(m_login.get(), "txtPassword");
    digita(txt, QStringLiteral("PERCHÉ"));
    QTest::keyClick(txt, Qt::Key_Return);
    QCOMPARE(m_msg.mostrati.last().testo, kErrata);
    digita(txt, QStringLiteral("perché"));
    QTest::keyClick(txt, Qt::Key_Return);
    QVERIFY(m_avvio->isVisible());
}

void TestAccesso::changeFailsWhenStoreCannotBeRead_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("value not hexadecimal") << false;
    QTest::newRow("store read-only") << true;
}

void TestAccesso::changeFailsWhenStoreCannotBeRead()
{
    QFETCH(bool, readOnly);
    const QString path = m_fin.cartella + QLatin1String(kFilePassword);
    // Read-only permissions do not stop the superuser from writing, so that row is skipped for it.
    if (readOnly && ::geteuid() == 0)
        QSKIP("the superuser may write a read-only file");
    if (readOnly)
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    else
        scriviStore("[Accesso]\r\nValore=GG\r\n");
    // The store's bytes are read before the attempt, to show that the failed change left them
    // untouched.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    apriCambio();
    compilaCambio(QStringLiteral("parcheggiatore"), QStringLiteral("nuova"), QStringLiteral("nuova"));
    QTest::mouseClick(pulsante(m_cambio.get(), "cmdOK"), Qt::LeftButton);
    QCOMPARE(m_msg.mostrati.size(), 1);
    QCOMPARE(m_msg.mostrati.last().testo, kErroreModifica);
    QVERIFY(m_cambio->isVisible());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    // Restores owner write access, which the read-only row took away.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

void TestAccesso::overlongPasswordIsRefused()
{
    apriCambio();
    // 256 characters is more than the new password may hold. The result is one warning, the store
    // still holds "parcheggiatore", and the window stays open.
    const QString lunga(256, QLatin1Char('x'));
    compilaCambio(QStringLiteral("parcheggiatore"), lunga, lunga);
    QTest::mouseClick(pulsante(m_cambio.get(), "cmdOK"), Qt::LeftButton);
    QCOMPARE(m_msg.mostrati.size(), 1);
    QVERIFY(m_msg.mostrati.last().testo.startsWith(QStringLiteral("Attenzione: la nuova password può contenere")));
    QCOMPARE(LeggiPassword(m_fin.cartella), PasswordDaMemorizzare(QStringLiteral("parcheggiatore")));
    QVERIFY(m_cambio->isVisible());
}

QTEST_MAIN(TestAccesso)
#include "tst_accesso.moc"
