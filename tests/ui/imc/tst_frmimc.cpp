// The body-mass-index window: its scales through the buttons, the warnings, the key rules and a
// pasted text that is not a number.

#include "common/Digita.h"
#include "common/Finti.h"
#include "common/SeamGuard.h"
#include "platform/gui/MessageBoxes.h"
#include "ui/imc/TfrmImc.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTestEventList>

#include <memory>
#include <optional>

using pesalibro::TipoMessaggio;

// Each test gets a new TfrmImc, shown and active, whose message boxes go to messaggi instead of
// the screen.
class TestFrmImc : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Clears the boxes recorded by the previous test before the guard takes their address.
        messaggi = pesalibro::FakeMessageBoxes {};
        m_seams.emplace(Sostituti { .messaggi = &messaggi });
        // Built after the guard, so any box the window shows already reaches the fake.
        w = std::make_unique<TfrmImc>(nullptr);
        w->show();
        // Waiting for an active window lets the focus checks and simulated keys reach the fields.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }
    void cleanup()
    {
        // The reverse of init: the window is destroyed while the guard is still in place.
        w.reset();
        m_seams.reset();
    }

    void finestra();
    void scale_data();
    void scale();
    void cambioDiScalaSvuotaLAltroVerdetto();
    void avvisi_data();
    void avvisi();
    void tasti_data();
    void tasti();
    void testoSenzaTasti_data();
    void testoSenzaTasti();
    void testoIncollatoNonNumerico();
    void chiusura_data();
    void chiusura();
    void schermata();

private:
    // Finds a button by object name; gives null if there is none.
    QPushButton* pulsante(const char* nome) const { return w->findChild<QPushButton*>(QLatin1String(nome)); }
    QString focus() const
    {
        // Empty when no widget has the focus.
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    void mostraRisultato()
    {
        // 68 kg and 160 cm give 68 / 1.6² = 26.5625, shown with a comma and two decimals as
        // "26,56"; the tests then check whether this result and the man's verdict are kept or
        // cleared.
        w->impostaValori(QStringLiteral("68"), QStringLiteral("160"));
        QTest::mouseClick(pulsante("btnUomo"), Qt::LeftButton);
        QCOMPARE(w->txtImc()->text(), QStringLiteral("26,56"));
    }

    // Records each box shown, with its type and text, in order.
    pesalibro::FakeMessageBoxes messaggi;

    std::optional<SeamGuard> m_seams;
    // Declared after m_seams, so even without cleanup the window is destroyed before the guard.
    std::unique_ptr<TfrmImc> w;
};

void TestFrmImc::finestra()
{
    QCOMPARE(w->windowTitle(), QStringLiteral(" Calcolo Indice di Massa Corporea (I.M.C.)"));
    QCOMPARE(w->size(), QSize(730, 638));
    QVERIFY(!w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QCOMPARE(w->findChild<QWidget*>(QStringLiteral("panContainer"))->geometry(), QRect(15, 15, 700, 562));
    QCOMPARE(pulsante("btnAnnulla")->mapTo(w.get(), QPoint()), QPoint(15, 590));
    QCOMPARE(pulsante("btnChiudi")->mapTo(w.get(), QPoint()), QPoint(511, 590));
    // Both fields take at most 8 characters; testoSenzaTasti relies on this limit.
    QCOMPARE(w->txtPeso()->maxLength(), 8);
    QCOMPARE(w->txtStatura()->maxLength(), 8);
    QVERIFY(w->txtImc()->isReadOnly());
    QVERIFY(w->txtImc()->text().isEmpty());
    QVERIFY(w->repDonna()->text().isEmpty());
    QVERIFY(w->repUomo()->text().isEmpty());
    // The named widgets must exist; QVERIFY2 prints the missing name.
    for (const char* nome : { "icoDonna", "icoUomo", "shpValori", "shpInfo", "shpDonna", "shpUomo", "lblIstruzioni" })
        QVERIFY2(w->findChild<QWidget*>(QLatin1String(nome)), nome);
    // The tab order: weight, height, the two buttons, the index, then the two below the panel.
    QStringList ordine;
    QWidget* x = w->txtPeso();
    // Walks the focus chain from the weight field, skipping widgets that never take focus, and
    // collects the first seven that do.
    for (int i = 0; i < 7; ++i, x = x->nextInFocusChain()) {
        while (x->focusPolicy() == Qt::NoFocus)
            x = x->nextInFocusChain();
        ordine << x->objectName();
    }
    QCOMPARE(
        ordine, (QStringList { "txtPeso", "txtStatura", "btnDonna", "btnUomo", "txtImc", "btnAnnulla", "btnChiudi" }));
}

void TestFrmImc::scale_data()
{
    QTest::addColumn<QString>("peso");
    QTest::addColumn<QString>("statura");
    QTest::addColumn<bool>("donna");
    QTest::addColumn<QString>("indice");
    QTest::addColumn<QString>("verdetto");

    // 64 / 1.6² = 25 exactly, shown without decimals.
    QTest::newRow("64/160 donna") << "64"
                                  << "160" << true << "25"
                                  << "IL TUO PESO E' NELLA NORMA!";
    QTest::newRow("68/160 donna") << "68"
                                  << "160" << true << "26,56"
                                  << "SEI LEGGERMENTE SOVRAPPESO!";
    QTest::newRow("68/160 uomo") << "68"
                                 << "160" << false << "26,56"
                                 << "SEI LEGGERMENTE SOVRAPPESO!";
    // A comma is accepted as the decimal sign: 72.5 / 1.75² = 23.67.
    QTest::newRow("72,50/175 donna") << "72,50"
                                     << "175" << true << "23,67"
                                     << "IL TUO PESO E' NELLA NORMA!";
    QTest::newRow("70/175 uomo") << "70"
                                 << "175" << false << "22,86"
                                 << "IL TUO PESO E' NELLA NORMA!";
    // The same index of 15.57 gives a verdict worded for each scale.
    QTest::newRow("45/170 donna") << "45"
                                  << "170" << true << "15,57"
                                  << "SEI ANORESSICA!";
    QTest::newRow("45/170 uomo") << "45"
                                 << "170" << false << "15,57"
                                 << "SEI ANORESSICO!";
    // 150 / 1.5² = 66.67, the highest verdict.
    QTest::newRow("150/150 uomo") << "150"
                                  << "150" << false << "66,67"
                                  << "LA TUA OBESITA' E' GRAVISSIMA!";
    // On the bounds: the unrounded double of the index decides.
    QTest::newRow("17,5 donna") << "17,50"
                                << "100" << true << "17,5"
                                << "SEI SOTTOPESO!";
    QTest::newRow("19,1 donna") << "19,10"
                                << "100" << true << "19,1"
                                << "IL TUO PESO E' NELLA NORMA!";
    QTest::newRow("32,3 donna") << "32,30"
                                << "100" << true << "32,3"
                                << "SEI SOVRAPPESO!";
    QTest::newRow("20,7 uomo") << "20,70"
                               << "100" << false << "20,7"
                               << "SEI SOTTOPESO!";
    QTest::newRow("26,4 uomo") << "26,40"
                               << "100" << false << "26,4"
                               << "IL TUO PESO E' NELLA NORMA!";
    QTest::newRow("31,1 uomo, obeso") << "31,10"
                                      << "100" << false << "31,1"
                                      << "SEI OBESO!";
    QTest::newRow("35 donna") << "35"
                              << "100" << true << "35"
                              << "SEI GRAVEMENTE OBESA!";
    QTest::newRow("40 uomo") << "40"
                             << "100" << false << "40"
                             << "SEI PATOLOGICAMENTE OBESO!";
    QTest::newRow("50 donna") << "50"
                              << "100" << true << "50"
                              << "SEI SUPER-OBESA!";
    QTest::newRow("60 donna") << "60"
                              << "100" << true << "60"
                              << "LA TUA OBESITA' E' GRAVISSIMA!";
    // 1 kg over 1 m² gives an index of 1, still the lowest verdict.
    QTest::newRow("peso di un chilo") << "1"
                                      << "100" << true << "1"
                                      << "SEI ANORESSICA!";
}

void TestFrmImc::scale()
{
    QFETCH(QString, peso);
    QFETCH(QString, statura);
    QFETCH(bool, donna);
    QFETCH(QString, indice);
    QFETCH(QString, verdetto);
    // Sets both fields directly, without the key rules.
    w->impostaValori(peso, statura);
    QTest::mouseClick(pulsante(donna ? "btnDonna" : "btnUomo"), Qt::LeftButton);
    QCOMPARE(w->txtImc()->text(), indice);
    QCOMPARE((donna ? w->repDonna() : w->repUomo())->text(), verdetto);
    // The other scale's verdict stays empty.
    QCOMPARE((donna ? w->repUomo() : w->repDonna())->text(), QString());
    // Valid inputs show no message box.
    QVERIFY(messaggi.mostrati.isEmpty());
}

void TestFrmImc::cambioDiScalaSvuotaLAltroVerdetto()
{
    w->impostaValori(QStringLiteral("45"), QStringLiteral("170"));
    // Switching scale must empty the verdict of the other scale; both directions are checked.
    QTest::mouseClick(pulsante("btnUomo"), Qt::LeftButton);
    QCOMPARE(w->repUomo()->text(), QStringLiteral("SEI ANORESSICO!"));
    QTest::mouseClick(pulsante("btnDonna"), Qt::LeftButton);
    QCOMPARE(w->repDonna()->text(), QStringLiteral("SEI ANORESSICA!"));
    QCOMPARE(w->repUomo()->text(), QString());
    QTest::mouseClick(pulsante("btnUomo"), Qt::LeftButton);
    QCOMPARE(w->repDonna()->text(), QString());
    QCOMPARE(w->repUomo()->text(), QStringLiteral("SEI ANORESSICO!"));
}

void TestFrmImc::avvisi_data()
{
    QTest::addColumn<QString>("peso");
    QTest::addColumn<QString>("statura");
    QTest::addColumn<QString>("avviso");
    QTest::addColumn<QString>("fuoco");
    const QString pesoVuoto = QStringLiteral("Attenzione: per calcolare l'I.M.C. è necessario indicare il peso in kg.");
    const QString pesoZero = QStringLiteral("Attenzione: il peso non può essere uguale a zero.");
    const QString staturaVuota
        = QStringLiteral("Attenzione: per calcolare l'I.M.C. è necessario indicare la statura in cm.");
    const QString staturaZero = QStringLiteral("Attenzione: la statura non può essere uguale a zero.");
    QTest::newRow("peso vuoto") << ""
                                << "170" << pesoVuoto << "txtPeso";
    // Spaces count as empty, and with the height also empty only the weight warning appears, so
    // the weight is checked first.
    QTest::newRow("peso di spazi") << "  "
                                   << "" << pesoVuoto << "txtPeso";
    QTest::newRow("peso 0,00 dell'editor") << "0,00"
                                           << "170" << pesoZero << "txtPeso";
    // A weight of 0,5 gets the same warning as zero.
    QTest::newRow("peso 0,5") << "0,5"
                              << "170" << pesoZero << "txtPeso";
    QTest::newRow("statura vuota") << "70"
                                   << "" << staturaVuota << "txtStatura";
    QTest::newRow("statura 0") << "70"
                               << "0" << staturaZero << "txtStatura";
}

void TestFrmImc::avvisi()
{
    QFETCH(QString, peso);
    QFETCH(QString, statura);
    QFETCH(QString, avviso);
    QFETCH(QString, fuoco);
    // A result is shown first so the test can prove that a warning leaves it in place.
    mostraRisultato();
    w->impostaValori(peso, statura);
    // Both buttons must give the same single warning.
    for (const char* b : { "btnDonna", "btnUomo" }) {
        messaggi.mostrati.clear();
        // Focus is moved away first, so the check below proves that the warning puts the focus on
        // the faulty field.
        pulsante("btnAnnulla")->setFocus();
        QTest::mouseClick(pulsante(b), Qt::LeftButton);
        QCOMPARE(messaggi.mostrati.size(), 1);
        QCOMPARE(messaggi.mostrati[0].tipo, TipoMessaggio::Avviso);
        QCOMPARE(messaggi.mostrati[0].testo, avviso);
        QCOMPARE(focus(), fuoco);
        // A warning leaves the last result as it was.
        QCOMPARE(w->txtImc()->text(), QStringLiteral("26,56"));
        QCOMPARE(w->repUomo()->text(), QStringLiteral("SEI LEGGERMENTE SOVRAPPESO!"));
    }
}

void TestFrmImc::tasti_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QTestEventList>("tasti");
    QTest::addColumn<QString>("atteso");
    QTest::addColumn<QString>("fuoco");
    QTest::addColumn<bool>("svuota");

    // testo gives one key click per character; tasto gives one key with optional modifiers.
    auto testo = [](const char* s) {
        QTestEventList l;
        l.addKeyClicks(QString::fromLatin1(s));
        return l;
    };
    auto tasto = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTestEventList l;
        l.addKeyClick(k, m);
        return l;
    };
    // Each row starts from "68" and "160" with the cursor at the end; the last two columns give
    // the focused widget afterwards and whether the result was cleared.
    QTest::newRow("peso: cifre") << "txtPeso" << testo("5") << "685"
                                 << "txtPeso" << true;
    // The comma, letter and full stop are all rejected in the weight, yet pressing them still
    // clears the result.
    QTest::newRow("peso: virgola e lettere scartate") << "txtPeso" << testo(",a.") << "68"
                                                      << "txtPeso" << true;
    // Backspace removes the last digit: "68" becomes "6".
    QTest::newRow("peso: Backspace") << "txtPeso" << tasto(Qt::Key_Backspace) << "6"
                                     << "txtPeso" << true;
    QTest::newRow("peso: Return va alla statura") << "txtPeso" << tasto(Qt::Key_Return) << "68"
                                                  << "txtStatura" << true;
    // Tab only moves to the height and keeps the result, unlike Return.
    QTest::newRow("peso: Tab non svuota") << "txtPeso" << tasto(Qt::Key_Tab) << "68"
                                          << "txtStatura" << false;
    QTest::newRow("statura: Return va all'indice") << "txtStatura" << tasto(Qt::Key_Return) << "160"
                                                   << "txtImc" << true;
    // Shift alone changes no text but still clears the result.
    QTest::newRow("statura: Maiusc da solo svuota") << "txtStatura" << tasto(Qt::Key_Shift) << "160"
                                                    << "txtStatura" << true;
    QTest::newRow("statura: lettera scartata") << "txtStatura" << testo("x") << "160"
                                               << "txtStatura" << true;
    QTest::newRow("statura: Shift+Tab non svuota") << "txtStatura" << tasto(Qt::Key_Backtab, Qt::ShiftModifier) << "160"
                                                   << "txtPeso" << false;
}

void TestFrmImc::tasti()
{
    QFETCH(QString, campo);
    QFETCH(QTestEventList, tasti);
    QFETCH(QString, atteso);
    QFETCH(QString, fuoco);
    QFETCH(bool, svuota);
    mostraRisultato();
    auto* f = w->findChild<QLineEdit*>(campo);
    // A mouse focus reason keeps QLineEdit from selecting the whole text, as it does on Tab focus;
    // end(false) then puts the cursor after the last character with no selection, so keys append.
    f->setFocus(Qt::MouseFocusReason);
    f->end(false);
    tasti.simulate(f);
    QCOMPARE(f->text(), atteso);
    QCOMPARE(focus(), fuoco);
    QCOMPARE(w->txtImc()->text().isEmpty(), svuota);
    QCOMPARE(w->repUomo()->text().isEmpty(), svuota);
    // mostraRisultato filled only the man's verdict, so the woman's stays empty in every row.
    QVERIFY(w->repDonna()->text().isEmpty());
}

void TestFrmImc::testoSenzaTasti_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<bool>("trascinato"); // dropped with the mouse, or committed by an input method
    QTest::addColumn<QString>("arriva");
    QTest::addColumn<QString>("atteso");

    // Composed text keeps only digits: of "xé.,5" only 5 is added, giving "685".
    QTest::newRow("peso: tasto morto") << "txtPeso" << false << QString::fromUtf8("x\u00e9.,5") << "685";
    // Of "5 kg" only the digit is kept.
    QTest::newRow("peso: trascinato") << "txtPeso" << true << "5 kg"
                                      << "685";
    // Text with no digits is refused whole, the field stays "160" and the result stays.
    QTest::newRow("statura: solo lettere, rifiutate") << "txtStatura" << true << "abc"
                                                      << "160";
    // Ten digits arrive but the field holds 8 characters: "160" plus "12345".
    QTest::newRow("statura: nel limite") << "txtStatura" << true << "1234567890"
                                         << "16012345";
    QTest::newRow("statura: composta") << "txtStatura" << false << "a1"
                                       << "1601";
}

void TestFrmImc::testoSenzaTasti()
{
    QFETCH(QString, campo);
    QFETCH(bool, trascinato);
    QFETCH(QString, arriva);
    QFETCH(QString, atteso);
    mostraRisultato();
    auto* f = w->findChild<QLineEdit*>(campo);
    f->setFocus(Qt::MouseFocusReason);
    f->end(false);
    if (trascinato)
        testsupport::lascia(f, arriva);
    else
        testsupport::componi(f, arriva);
    QCOMPARE(f->text(), atteso);
    // Whatever changed the values also took the result away.
    const bool cambiato = atteso != QLatin1String(campo == QLatin1String("txtPeso") ? "68" : "160");
    QCOMPARE(w->txtImc()->text().isEmpty(), cambiato);
    QCOMPARE(w->repUomo()->text().isEmpty(), cambiato);
}

void TestFrmImc::testoIncollatoNonNumerico()
{
    mostraRisultato();
    // setText bypasses the key rules; the second character is the letter O, not a zero.
    w->txtPeso()->setText(QStringLiteral("7O"));
    QTest::mouseClick(pulsante("btnDonna"), Qt::LeftButton);
    QCOMPARE(messaggi.mostrati.size(), 1);
    // A failed conversion gives a plain box with the conversion error, not a warning, and leaves
    // the window and the last result unchanged.
    QCOMPARE(messaggi.mostrati[0].tipo, TipoMessaggio::Semplice);
    QCOMPARE(messaggi.mostrati[0].testo, QStringLiteral("'7O' is not a valid floating point value."));
    QVERIFY(w->isVisible());
    QCOMPARE(w->txtImc()->text(), QStringLiteral("26,56"));
    QCOMPARE(w->repUomo()->text(), QStringLiteral("SEI LEGGERMENTE SOVRAPPESO!"));
    QCOMPARE(w->repDonna()->text(), QString());
}

void TestFrmImc::chiusura_data()
{
    QTest::addColumn<QString>("pulsante");
    QTest::newRow("Annulla") << "btnAnnulla";
    QTest::newRow("Chiudi") << "btnChiudi";
}

void TestFrmImc::chiusura()
{
    QFETCH(QString, pulsante);
    // Both Annulla and Chiudi hide the window.
    QTest::mouseClick(w->findChild<QPushButton*>(pulsante), Qt::LeftButton);
    QVERIFY(!w->isVisible());
}

// A computed index; with PESALIBRO_SCHERMATE set, the picture is saved in that folder.
void TestFrmImc::schermata()
{
    // 68.4 / 1.65² ≈ 25.12, normal for a woman.
    w->impostaValori(QStringLiteral("68,40"), QStringLiteral("165"));
    QTest::mouseClick(pulsante("btnDonna"), Qt::LeftButton);
    QCOMPARE(w->repDonna()->text(), QStringLiteral("IL TUO PESO E' NELLA NORMA!"));
    // The rendered picture has the window's own size.
    const QImage img = w->grab().toImage();
    QCOMPARE(img.size(), QSize(730, 638));
    const QByteArray cartella = qgetenv("PESALIBRO_SCHERMATE");
    // The picture is saved only when the variable is set, and the test fails if saving fails.
    if (!cartella.isEmpty())
        QVERIFY(img.save(QDir(QString::fromLocal8Bit(cartella)).filePath(QStringLiteral("imc.png"))));
}

QTEST_MAIN(TestFrmImc)
#include "tst_frmimc.moc"
