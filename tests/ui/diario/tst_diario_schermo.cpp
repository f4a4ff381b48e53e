// The editor screen: key rules, the Return and Tab paths, leaving rules, focus colours, the two
// calculation buttons, the focus holder and the status hints.

#include "AmbienteDiario.h"

#include "common/Digita.h"
#include "ui/common/Widgets.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPushButton>
#include <QTestEventList>

namespace {

// Qt Test cases drive the diary editor window with simulated keys, pointer moves, drops,
// compositions and button clicks, then read back its field texts, focus, colours and status text.
// Before each test function and each data row, init builds a fresh editor, shows it at 1280 x 800
// and installs a dialog handler that records dialog object names in aperti; cleanup closes the
// editor and empties that list. Most bodies first seed Differenza with 9,99 and TotKcal_G1 with
// 999, so a row can show whether an action emptied those computed fields. The small helpers here
// only build QTestEventList values that the data tables store and that tasti() replays on the
// focused field.
QTestEventList testo(const QString& s)
{
    QTestEventList l;
    l.addKeyClicks(s);
    return l;
}

// Builds a list of one key press and release, with optional modifiers, so a single key such as
// Return or Shift+Backtab can be a value in a data column.
QTestEventList tasto(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTestEventList l;
    l.addKeyClick(k, m);
    return l;
}

// The pointer moving over a point of a widget, delivered by the window as a real move is: to the
// widget under the pointer.
void muoviSu(QWidget* w, QPoint pos)
{
    // A QWindow-level move is dispatched by Qt to whichever child lies under the point, with enter
    // and leave events, unlike a move sent straight to the widget; the point is mapped into window
    // coordinates first because the window handle expects them.
    QWidget* finestra = w->window();
    QTest::mouseMove(finestra->windowHandle(), w->mapTo(finestra, pos));
}

// The list is taken by value, so the caller's list stays as it was; nesting calls chains keys,
// e.g. poi(poi(tasto(Backspace), Backspace), Return) gives Backspace, Backspace, Return.
QTestEventList poi(QTestEventList l, Qt::Key k)
{
    l.addKeyClick(k);
    return l;
}

} // namespace

class TestDiarioSchermo : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and before every data row, so each row starts
    // with a new editor and no leftover text, focus or recorded dialogs.
    void init()
    {
        a.crea();
        a.mostra();
        // Larger than the panel, so that the pointer can reach every control.
        a.editor->showNormal();
        // 1280 x 800 is the size that finestraAllaCreazione uses to check the panel is centred and
        // that schermata expects of the grabbed picture.
        a.editor->resize(1280, 800);
        // Each dialog handed to the handler is recorded only by object name, which lets tasti()
        // count how many calendars a key opened and percorsoInvio/percorsoTab check that none
        // opened.
        ui::impostaGestoreModale([this](QDialog* d) { aperti << d->objectName(); });
    }
    // Runs after every row; aperti is cleared here because the handler keeps appending to the same
    // list across rows.
    void cleanup()
    {
        a.chiudi();
        aperti.clear();
    }

    void finestraAllaCreazione();
    void campiLimitiETipi();
    void tasti_data();
    void tasti();
    void testoSenzaTasti_data();
    void testoSenzaTasti();
    void percorsoInvio();
    void percorsoTab();
    void uscita_data();
    void uscita();
    void testoDiSistemaNonTagliato();
    void coloriFuoco();
    void calcolaDiff_data();
    void calcolaDiff();
    void calcolaDiffNormalizzaIlCampoLasciato();
    void calcolaTotKcal_data();
    void calcolaTotKcal();
    void btnFocusRifilaIlNome_data();
    void btnFocusRifilaIlNome();
    void suggerimenti_data();
    void suggerimenti();
    void sfondoSvuotaLaRigaDiStato_data();
    void sfondoSvuotaLaRigaDiStato();
    void schermata();

private:
    // Rebuilt by init for every row; gives the editor under test and the name and index lookups
    // used by every body.
    AmbienteDiario a;
    // Object names of the dialogs passed to the modal handler, in the order they arrived.
    QStringList aperti;
};

void TestDiarioSchermo::finestraAllaCreazione()
{
    QCOMPARE(a.editor->windowTitle(), QStringLiteral(" Pesalibro - Gestione diario"));
    // A second form built and never shown or resized gives the state at creation, since init has
    // already made the shown editor normal and resized it.
    TfrmDiario nuovo(a.finestre);
    QVERIFY(nuovo.windowState().testFlag(Qt::WindowMaximized));
    QCOMPARE(
        a.etichetta(QStringLiteral("panInfo"))->text(), QStringLiteral("Pronto per archiviare una nuova scheda..."));
    QVERIFY(!a.etichetta(QStringLiteral("lblFile"))->isVisible());
    QVERIFY(!a.etichetta(QStringLiteral("lblFileIni"))->isVisible());
    QVERIFY(a.etichetta(QStringLiteral("lblPosizione"))->isVisible());

    QWidget* pan = a.editor->findChild<QWidget*>(QStringLiteral("panContainer"));
    // The panel keeps a fixed size and sits centred: (1280 - 994) / 2 = 143 and (800 - 692) / 2 =
    // 54.
    QCOMPARE(pan->size(), QSize(994, 692));
    QCOMPARE(pan->pos(), QPoint((1280 - 994) / 2, (800 - 692) / 2));

    // The focus holder takes the focus but cannot be seen: a shape lies over it.
    auto* btnFocus = a.editor->findChild<QPushButton*>(QStringLiteral("btnFocus"));
    btnFocus->setFocus();
    QCOMPARE(a.focus(), QStringLiteral("btnFocus"));
    // childAt returns the topmost child at that point, so getting something other than the button
    // proves another widget covers its centre.
    const QPoint centro = btnFocus->geometry().center();
    QVERIFY(pan->childAt(centro) != btnFocus);

    QCOMPARE(nuovo.findChild<QLabel*>(QStringLiteral("lblNome"))->text(), QStringLiteral("Nome Diario"));
    // Defaults follow the field type: two-decimal weight fields start as 0,00, integer fields as
    // 0, and the date starts empty.
    QCOMPARE(nuovo.campo(Peso)->text(), QStringLiteral("0,00"));
    QCOMPARE(nuovo.campo(Obiettivo)->text(), QStringLiteral("0,00"));
    QCOMPARE(nuovo.campo(Girovita)->text(), QStringLiteral("0"));
    QCOMPARE(nuovo.campo(CenKcal_G1)->text(), QStringLiteral("0"));
    QCOMPARE(nuovo.campo(Data)->text(), QString());
}

void TestDiarioSchermo::campiLimitiETipi()
{
    // For every field index, the lookup by widget name and the lookup by index must give the same
    // widget, its length bound must be the capacity from kCampi, and it is read-only exactly for
    // the date and the two computed types.
    for (int c = 0; c < kNumeroCampi; ++c) {
        QLineEdit* f = a.campo(nomeEditCampo(c));
        QVERIFY2(f, qPrintable(nomeEditCampo(c)));
        QCOMPARE(f, a.editor->campo(c));
        QCOMPARE(f->maxLength(), kCampi[size_t(c)].capacita);
        const TipoCampo t = kCampi[size_t(c)].tipo;
        QCOMPARE(
            f->isReadOnly(), t == TipoCampo::Data || t == TipoCampo::PesoCalcolato || t == TipoCampo::TotaleCalcolato);
    }
    // The two computed fields share the same brown text colour; the fonts below separate the data
    // fields (14 points) from the bold notes (12 points).
    QCOMPARE(a.campo(Differenza)->palette().color(QPalette::Text), QColor(0xA5, 0x2A, 0x2A));
    QCOMPARE(a.campo(TotKcal_G1)->palette().color(QPalette::Text), QColor(0xA5, 0x2A, 0x2A));
    QCOMPARE(a.campo(Peso)->height(), 26);
    QCOMPARE(a.campo(Peso)->font().pointSize(), 14);
    QCOMPARE(a.campo(Note)->font().pointSize(), 12);
    QVERIFY(a.campo(Note)->font().bold());
}

void TestDiarioSchermo::tasti_data()
{
    // Each row gives a field, its starting text, the keys to replay, the expected text and focus
    // afterwards, the expected Differenza and TotKcal_G1 texts, and how many dialogs must have
    // been opened.
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("iniziale");
    QTest::addColumn<QTestEventList>("tasti");
    QTest::addColumn<QString>("atteso");
    QTest::addColumn<QString>("fuoco");
    QTest::addColumn<QString>("differenza"); // starts as 9,99
    QTest::addColumn<QString>("totale"); // starts as 999
    QTest::addColumn<int>("calendari");

    const QString peso = QStringLiteral("txtPeso");
    // In the weight field only digits and the comma survive; any key there empties the difference,
    // even one that is discarded, as the Home and lone Shift rows show.
    QTest::newRow("peso: lettere, spazio e punto scartati") << peso << "72" << testo("a .") << "72" << peso << ""
                                                            << "999" << 0;
    QTest::newRow("peso: cifre e virgola") << peso << "" << testo("72,5") << "72,5" << peso << ""
                                           << "999" << 0;
    QTest::newRow("peso: Backspace") << peso << "72,5" << tasto(Qt::Key_Backspace) << "72," << peso << ""
                                     << "999" << 0;
    // Return (and keypad Enter) normalises to two decimals, 72,5 becoming 72,50, moves to the date
    // and empties the difference.
    QTest::newRow("peso: Return normalizza e va alla data") << peso << "72,5" << tasto(Qt::Key_Return) << "72,50"
                                                            << "txtData"
                                                            << ""
                                                            << "999" << 0;
    QTest::newRow("peso: Enter del tastierino") << peso << "72" << tasto(Qt::Key_Enter) << "72,00"
                                                << "txtData"
                                                << ""
                                                << "999" << 0;
    // Tab normalises and moves like Return but leaves the difference as it was, so only Return and
    // typing clear it.
    QTest::newRow("peso: Tab non svuota la differenza") << peso << "72,5" << tasto(Qt::Key_Tab) << "72,50"
                                                        << "txtData"
                                                        << "9,99"
                                                        << "999" << 0;
    QTest::newRow("peso: Shift+Tab torna al recapito")
        << peso << "72" << tasto(Qt::Key_Backtab, Qt::ShiftModifier) << "72,00"
        << "txtRecapito"
        << "9,99"
        << "999" << 0;
    QTest::newRow("peso: un tasto scartato svuota comunque la differenza")
        << peso << "72" << tasto(Qt::Key_Home) << "72" << peso << ""
        << "999" << 0;
    // From the target weight, Return lands on the read-only difference field, which still takes
    // part in the Return path.
    QTest::newRow("obiettivo: Return va alla differenza") << "txtObiettivo"
                                                          << "68" << tasto(Qt::Key_Return) << "68,00"
                                                          << "txtDifferenza"
                                                          << ""
                                                          << "999" << 0;

    const QString sesso = QStringLiteral("txtSesso");
    // The sex field holds one character, upper-cases letters and accepts digits; "mf" keeps only
    // the first letter, giving "M".
    QTest::newRow("sesso: minuscola diventa maiuscola") << sesso << "" << testo("m") << "M" << sesso << "9,99"
                                                        << "999" << 0;
    QTest::newRow("sesso: cifra") << sesso << "" << testo("1") << "1" << sesso << "9,99"
                                  << "999" << 0;
    QTest::newRow("sesso: segni scartati") << sesso << "" << testo("- .") << "" << sesso << "9,99"
                                           << "999" << 0;
    QTest::newRow("sesso: un solo carattere") << sesso << "" << testo("mf") << "M" << sesso << "9,99"
                                              << "999" << 0;
    QTest::newRow("sesso: Return") << sesso << "F" << tasto(Qt::Key_Return) << "F"
                                   << "txtDataNasc"
                                   << "9,99"
                                   << "999" << 0;

    const QString statura = QStringLiteral("txtStatura");
    // Height takes digits only and at most three, so "1a7,5." gives 175 and a fourth digit is
    // refused.
    QTest::newRow("statura: solo cifre") << statura << "" << testo("1a7,5.") << "175" << statura << "9,99"
                                         << "999" << 0;
    QTest::newRow("statura: tre cifre al massimo") << statura << "" << testo("1755") << "175" << statura << "9,99"
                                                   << "999" << 0;
    // Two Backspaces empty "17"; leaving an empty integer field with Return writes 0 and moves on
    // to the contact field.
    QTest::newRow("statura: svuotata e lasciata con Return")
        << statura << "17" << poi(poi(tasto(Qt::Key_Backspace), Qt::Key_Backspace), Qt::Key_Return) << "0"
        << "txtRecapito"
        << "9,99"
        << "999" << 0;
    QTest::newRow("girovita: Return") << "txtGirovita"
                                      << "" << tasto(Qt::Key_Return) << "0"
                                      << "txtNote"
                                      << "9,99"
                                      << "999" << 0;

    const QString kcal = QStringLiteral("txtColKcal_G1");
    // Editing a kcal field empties the total, as Return from it does; Tab moves on without
    // touching the total.
    QTest::newRow("kcal: solo cifre, il totale si svuota") << kcal << "" << testo("35x0,") << "350" << kcal << "9,99"
                                                           << "" << 0;
    QTest::newRow("kcal: Return svuota il totale") << kcal << "350" << tasto(Qt::Key_Return) << "350"
                                                   << "txtSpuntino_G1"
                                                   << "9,99"
                                                   << "" << 0;
    QTest::newRow("kcal: Tab non svuota il totale") << kcal << "350" << tasto(Qt::Key_Tab) << "350"
                                                    << "txtSpuntino_G1"
                                                    << "9,99"
                                                    << "999" << 0;
    // From the dinner kcal field Return skips the read-only total and goes to the activity, while
    // Tab stops on the total.
    QTest::newRow("kcal cena: Return salta il totale") << "txtCenKcal_G1"
                                                       << "" << tasto(Qt::Key_Return) << "0"
                                                       << "txtAttivita"
                                                       << "9,99"
                                                       << "" << 0;
    QTest::newRow("kcal cena: Tab va al totale") << "txtCenKcal_G1"
                                                 << "5" << tasto(Qt::Key_Tab) << "5"
                                                 << "txtTotKcal_G1"
                                                 << "9,99"
                                                 << "999" << 0;

    // The read-only total ignores typed characters but still answers Return, moving to the
    // activity.
    QTest::newRow("totale: sola lettura, Return va all'attività") << "txtTotKcal_G1"
                                                                  << "999" << poi(testo("1a"), Qt::Key_Return) << "999"
                                                                  << "txtAttivita"
                                                                  << "9,99"
                                                                  << "999" << 0;
    QTest::newRow("differenza: sola lettura, Return va alla colazione")
        << "txtDifferenza"
        << "9,99" << poi(testo("1"), Qt::Key_Return) << "9,99"
        << "txtColazione_G1"
        << "9,99"
        << "999" << 0;

    // Notes accept every character; Return and Tab from notes wrap round to the patient name,
    // closing the circle.
    QTest::newRow("note: ogni carattere") << "txtNote"
                                          << "" << testo("a.b ,!") << "a.b ,!"
                                          << "txtNote"
                                          << "9,99"
                                          << "999" << 0;
    QTest::newRow("note: Return torna al nome") << "txtNote"
                                                << "x" << tasto(Qt::Key_Return) << "x"
                                                << "txtPaziente"
                                                << "9,99"
                                                << "999" << 0;
    QTest::newRow("note: Tab torna al nome") << "txtNote"
                                             << "x" << tasto(Qt::Key_Tab) << "x"
                                             << "txtPaziente"
                                             << "9,99"
                                             << "999" << 0;
    QTest::newRow("nome: Return") << "txtPaziente"
                                  << "Rossi" << tasto(Qt::Key_Return) << "Rossi"
                                  << "txtSesso"
                                  << "9,99"
                                  << "999" << 0;
    QTest::newRow("nome: Shift+Tab va alle note") << "txtPaziente"
                                                  << "Rossi" << tasto(Qt::Key_Tab, Qt::ShiftModifier) << "Rossi"
                                                  << "txtNote"
                                                  << "9,99"
                                                  << "999" << 0;

    const QString data = QStringLiteral("txtData");
    // Delete or Backspace empty the whole date at once rather than one character.
    QTest::newRow("data: Delete svuota") << data << "09/12/2024" << tasto(Qt::Key_Delete) << "" << data << "9,99"
                                         << "999" << 0;
    QTest::newRow("data: Backspace svuota") << data << "09/12/2024" << tasto(Qt::Key_Backspace) << "" << data << "9,99"
                                            << "999" << 0;
    QTest::newRow("data: Return va all'obiettivo") << data << "09/12/2024" << tasto(Qt::Key_Return) << "09/12/2024"
                                                   << "txtObiettivo"
                                                   << "9,99"
                                                   << "999" << 0;
    // A letter, a digit, an arrow or a lone Shift in the date field each open one dialog named
    // frmCalendario and leave the text unchanged; Tab and Shift+Tab move away without opening it.
    QTest::newRow("data: una lettera apre il calendario")
        << data << "09/12/2024" << testo("a") << "09/12/2024" << data << "9,99"
        << "999" << 1;
    QTest::newRow("data: una cifra apre il calendario") << data << "" << testo("1") << "" << data << "9,99"
                                                        << "999" << 1;
    QTest::newRow("data: una freccia apre il calendario") << data << "" << tasto(Qt::Key_Down) << "" << data << "9,99"
                                                          << "999" << 1;
    QTest::newRow("data: Maiusc apre il calendario") << data << "" << tasto(Qt::Key_Shift) << "" << data << "9,99"
                                                     << "999" << 1;
    QTest::newRow("data: Shift+Tab non apre il calendario")
        << data << "x" << tasto(Qt::Key_Backtab, Qt::ShiftModifier) << "x"
        << "txtPeso"
        << "9,99"
        << "999" << 0;
    QTest::newRow("peso: Maiusc da solo svuota la differenza")
        << peso << "72" << tasto(Qt::Key_Shift) << "72" << peso << ""
        << "999" << 0;
    QTest::newRow("data: Tab non apre il calendario") << data << "x" << tasto(Qt::Key_Tab) << "x"
                                                      << "txtObiettivo"
                                                      << "9,99"
                                                      << "999" << 0;
}

void TestDiarioSchermo::tasti()
{
    QFETCH(QString, campo);
    QFETCH(QString, iniziale);
    QFETCH(QTestEventList, tasti);
    QFETCH(QString, atteso);
    QFETCH(QString, fuoco);
    QFETCH(QString, differenza);
    QFETCH(QString, totale);
    QFETCH(int, calendari);

    // Sentinel values that no key row types, so an empty expected value can only mean the action
    // emptied them.
    a.editor->impostaCampo(Differenza, QStringLiteral("9,99"));
    a.editor->impostaCampo(TotKcal_G1, QStringLiteral("999"));
    QLineEdit* f = a.campo(campo);
    QVERIFY(f);
    // Focus is given with the mouse reason because QLineEdit selects all its text on Tab-type
    // focus; without selection, the replayed keys act at the cursor instead of replacing the text.
    f->setFocus(Qt::MouseFocusReason);
    // The widget name minus its "txt" prefix, e.g. "txtPeso" giving "Peso", is turned into the
    // field index; the text is set after the focus so the cursor can be placed at its end.
    a.editor->impostaCampo(indiceCampo(QStringView(campo).mid(3)), iniziale);
    f->setCursorPosition(int(iniziale.size()));
    QCOMPARE(a.focus(), campo);

    // Keys go to the starting field even if an earlier key in the list moved the focus, so the
    // chained rows end with the key that leaves.
    tasti.simulate(f);

    QCOMPARE(f->text(), atteso);
    QCOMPARE(a.focus(), fuoco);
    QCOMPARE(a.testo(Differenza), differenza);
    QCOMPARE(a.testo(TotKcal_G1), totale);
    // With a nonzero count, the first recorded dialog must be the calendar.
    QCOMPARE(aperti.size(), calendari);
    if (calendari)
        QCOMPARE(aperti.first(), QStringLiteral("frmCalendario"));
}

void TestDiarioSchermo::testoSenzaTasti_data()
{
    // The same input filters must hold for text that arrives without key events, either dropped on
    // the field or committed by an input method.
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("iniziale");
    QTest::addColumn<bool>("trascinato"); // dropped with the mouse, or committed by an input method
    QTest::addColumn<QString>("arriva");
    QTest::addColumn<QString>("atteso");
    QTest::addColumn<QString>("differenza"); // starts as 9,99
    QTest::addColumn<QString>("totale"); // starts as 999

    const QString peso = QStringLiteral("txtPeso");
    // A composition of several characters is filtered as a whole: of the committed text only the
    // digits and the comma stay, appended to 72 to give 72,5.
    QTest::newRow("peso: tasto morto") << peso << "72" << false << QString::fromUtf8("x\u00e9.,5") << "72,5"
                                       << ""
                                       << "999";
    QTest::newRow("peso: trascinato") << peso << "" << true << "abc72,5 kg"
                                      << "72,5"
                                      << ""
                                      << "999";
    // Accepted dropped text is cut to the field's length bound, here twelve digits to the first
    // ten.
    QTest::newRow("peso: trascinato, nel limite") << peso << "" << true << "123456789012"
                                                  << "1234567890"
                                                  << ""
                                                  << "999";
    // A drop with nothing acceptable is refused outright: the text stays 72 and, unlike an
    // accepted drop, the difference keeps 9,99.
    QTest::newRow("peso: nulla di buono, rifiutato") << peso << "72" << true << "abc"
                                                     << "72"
                                                     << "9,99"
                                                     << "999";
    const QString statura = QStringLiteral("txtStatura");
    QTest::newRow("statura: trascinato") << statura << "" << true << "abc"
                                         << ""
                                         << "9,99"
                                         << "999";
    // Integer fields keep only digits from a composition, so 1a7b5c gives 175, and a comma is
    // dropped as well, 3,5 giving 35.
    QTest::newRow("statura: composto") << statura << "" << false << "1a7b5c"
                                       << "175"
                                       << "9,99"
                                       << "999";
    QTest::newRow("statura: tre cifre al massimo") << statura << "" << true << "1755"
                                                   << "175"
                                                   << "9,99"
                                                   << "999";
    const QString sesso = QStringLiteral("txtSesso");
    // A composed sex letter is upper-cased like a typed one, while an accented letter is refused
    // and a leading space of a drop is skipped.
    QTest::newRow("sesso: composta, maiuscola") << sesso << "" << false << "x"
                                                << "X"
                                                << "9,99"
                                                << "999";
    QTest::newRow("sesso: lettera accentata") << sesso << "" << false << QString::fromUtf8("\u00e9") << ""
                                              << "9,99"
                                              << "999";
    QTest::newRow("sesso: trascinata") << sesso << "" << true << " f"
                                       << "F"
                                       << "9,99"
                                       << "999";
    // Accepted kcal text empties the total in the same way typed digits do.
    QTest::newRow("kcal: trascinate, il totale si svuota") << "txtColKcal_G1"
                                                           << "" << true << "350 kcal"
                                                           << "350"
                                                           << "9,99"
                                                           << "";
    QTest::newRow("kcal: composte") << "txtCenKcal_G1"
                                    << "" << false << "3,5"
                                    << "35"
                                    << "9,99"
                                    << "";
    QTest::newRow("girovita") << "txtGirovita"
                              << "" << false << QString::fromUtf8("9\u00b00") << "90"
                              << "9,99"
                              << "999";
    QTest::newRow("note: ogni carattere")
        << "txtNote"
        << "" << true << QString::fromUtf8("a\u00e9.,5") << QString::fromUtf8("a\u00e9.,5") << "9,99"
        << "999";
}

void TestDiarioSchermo::testoSenzaTasti()
{
    QFETCH(QString, campo);
    QFETCH(QString, iniziale);
    QFETCH(bool, trascinato);
    QFETCH(QString, arriva);
    QFETCH(QString, atteso);
    QFETCH(QString, differenza);
    QFETCH(QString, totale);

    a.editor->impostaCampo(Differenza, QStringLiteral("9,99"));
    a.editor->impostaCampo(TotKcal_G1, QStringLiteral("999"));
    QLineEdit* f = a.campo(campo);
    QVERIFY(f);
    f->setFocus(Qt::MouseFocusReason);
    a.editor->impostaCampo(indiceCampo(QStringView(campo).mid(3)), iniziale);
    f->setCursorPosition(int(iniziale.size()));

    // The drop helper reports acceptance, which must happen exactly when the filtered result
    // differs from the starting text; compositions are not checked for a return value.
    if (trascinato)
        QCOMPARE(testsupport::lascia(f, arriva), atteso != iniziale);
    else
        testsupport::componi(f, arriva);

    QCOMPARE(f->text(), atteso);
    QCOMPARE(a.testo(Differenza), differenza);
    QCOMPARE(a.testo(TotKcal_G1), totale);
}

void TestDiarioSchermo::percorsoInvio()
{
    // Starting at the patient name, kNumeroCampi - 1 presses of Return visit every field but the
    // read-only total once each, the last press wrapping back to the name.
    QStringList visti;
    a.campo(Paziente)->setFocus();
    for (int i = 0; i < kNumeroCampi - 1; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        visti << a.focus();
    }
    // The profile part of the path, from the sex to the difference, ends with the read-only
    // difference field.
    QStringList atteso = { "txtSesso", "txtDataNasc", "txtStatura", "txtRecapito", "txtPeso", "txtData", "txtObiettivo",
        "txtDifferenza" };
    const char* cibi[] = { "Colazione", "Spuntino", "Pranzo", "Merenda", "Cena" };
    const char* prefissi[] = { "Col", "Spu", "Pra", "Mer", "Cen" };
    // For each of the five meals the path visits the description and then proteins, fats,
    // carbohydrates and kcal, giving 25 names built from the meal's prefix.
    for (int r = 0; r < 5; ++r) {
        atteso << QStringLiteral("txt%1_G1").arg(QLatin1String(cibi[r]));
        for (const char* n : { "Proteine", "Grassi", "Carbo", "Kcal" })
            atteso << QStringLiteral("txt%1%2_G1").arg(QLatin1String(prefissi[r]), QLatin1String(n));
    }
    // 8 + 25 + 4 gives 37 names, one per press.
    atteso << "txtAttivita"
           << "txtGirovita"
           << "txtNote"
           << "txtPaziente";
    QCOMPARE(visti, atteso);
    QVERIFY(aperti.isEmpty());
}

void TestDiarioSchermo::percorsoTab()
{
    // Sentinels for the two computed fields plus texts whose leaving rules keep them as they are,
    // so a full circle of focus changes must leave the sheet unchanged.
    a.editor->impostaCampo(Differenza, QStringLiteral("9,99"));
    a.editor->impostaCampo(TotKcal_G1, QStringLiteral("999"));
    // Texts that their leaving rules keep as they are.
    a.editor->impostaCampo(Statura, QStringLiteral("170"));
    a.editor->impostaCampo(Obiettivo, QStringLiteral("75,00"));
    // Snapshot of every field text, compared after both walks.
    const TScheda prima = a.editor->schedaSulloSchermo();
    a.campo(Paziente)->setFocus();
    QStringList avanti, indietro;
    // kNumeroCampi presses of Tab include the total, so the walk returns to the name on the last
    // press.
    for (int i = 0; i < kNumeroCampi; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        avanti << a.focus();
    }
    for (int i = 0; i < kNumeroCampi; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        // Prepending turns the backward visit order into forward order; for the backward walk from
        // the name (notes, attività, ... sex, name), that gives name, sex, ..., notes.
        indietro.prepend(a.focus());
    }
    QCOMPARE(avanti.last(), QStringLiteral("txtPaziente"));
    // Tab positions: the difference is the eighth stop, the breakfast description follows at 8,
    // and the total sits at 33 between the dinner kcal field and the activity at 34.
    QCOMPARE(avanti.at(7), QStringLiteral("txtDifferenza"));
    QCOMPARE(avanti.at(8), QStringLiteral("txtColazione_G1"));
    QCOMPARE(avanti.at(33), QStringLiteral("txtTotKcal_G1"));
    QCOMPARE(avanti.at(34), QStringLiteral("txtAttivita"));
    // The set size equal to the field count proves that no field was visited twice on the forward
    // walk.
    QCOMPARE(QSet<QString>(avanti.begin(), avanti.end()).size(), kNumeroCampi);
    // Shift+Tab walks the same circle backwards.
    indietro.append(indietro.takeFirst());
    QCOMPARE(indietro, avanti);
    // Nothing was emptied, normalised or opened on the way.
    QCOMPARE(a.editor->schedaSulloSchermo(), prima);
    QVERIFY(aperti.isEmpty());
}

void TestDiarioSchermo::uscita_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("atteso");

    // Leaving the weight field writes two decimals: empty gives 0,00, leading zeros go (007 gives
    // 7,00) and unreadable text such as 1,2,3 gives 0,00.
    QTest::newRow("peso vuoto") << "txtPeso"
                                << ""
                                << "0,00";
    QTest::newRow("peso 72") << "txtPeso"
                             << "72"
                             << "72,00";
    // Rounding to cents is pinned for both halves: 72,456 gives 72,46, 72,345 gives 72,34 and
    // 0,125 gives 0,13.
    QTest::newRow("peso 72,456") << "txtPeso"
                                 << "72,456"
                                 << "72,46";
    QTest::newRow("peso 72,345") << "txtPeso"
                                 << "72,345"
                                 << "72,34";
    QTest::newRow("peso 0,125") << "txtPeso"
                                << "0,125"
                                << "0,13";
    QTest::newRow("peso 007") << "txtPeso"
                              << "007"
                              << "7,00";
    QTest::newRow("peso illeggibile") << "txtPeso"
                                      << "1,2,3"
                                      << "0,00";
    // A missing integer or decimal part is filled in: ,5 gives 0,50 and 5, gives 5,00.
    QTest::newRow("obiettivo ,5") << "txtObiettivo"
                                  << ",5"
                                  << "0,50";
    QTest::newRow("obiettivo 5,") << "txtObiettivo"
                                  << "5,"
                                  << "5,00";
    // Integer fields only change when empty, becoming 0; any other text, such as 007, stays as
    // typed.
    QTest::newRow("statura vuota") << "txtStatura"
                                   << ""
                                   << "0";
    QTest::newRow("statura 007 resta") << "txtStatura"
                                       << "007"
                                       << "007";
    QTest::newRow("girovita vuoto") << "txtGirovita"
                                    << ""
                                    << "0";
    QTest::newRow("kcal spuntino vuoto") << "txtSpuKcal_G1"
                                         << ""
                                         << "0";
    QTest::newRow("kcal cena vuoto") << "txtCenKcal_G1"
                                     << ""
                                     << "0";
    // Free-text fields and the birth date are left exactly as typed.
    QTest::newRow("testo libero vuoto resta vuoto") << "txtNote"
                                                    << ""
                                                    << "";
    QTest::newRow("data di nascita resta com'è") << "txtDataNasc"
                                                 << "1/3/75"
                                                 << "1/3/75";
}

void TestDiarioSchermo::uscita()
{
    QFETCH(QString, campo);
    QFETCH(QString, digitato);
    QFETCH(QString, atteso);
    QLineEdit* f = a.campo(campo);
    // Mouse focus keeps the text unselected; the field is cleared and typed into, and the first
    // check proves the typed text was all accepted before the leaving rule runs.
    f->setFocus(Qt::MouseFocusReason);
    f->clear();
    QTest::keyClicks(f, digitato);
    QCOMPARE(f->text(), digitato);
    // Leaving by a click on another field.
    QLineEdit* altro = campo == QLatin1String("txtAttivita") ? a.campo(Recapito) : a.campo(Attivita);
    QTest::mouseClick(altro, Qt::LeftButton);
    QCOMPARE(a.focus(), altro->objectName());
    QCOMPARE(f->text(), atteso);
}

void TestDiarioSchermo::testoDiSistemaNonTagliato()
{
    // The bound limits typing only: the normalised form of ten nines keeps its decimals on screen.
    QLineEdit* peso = a.campo(Peso);
    peso->setFocus(Qt::MouseFocusReason);
    peso->clear();
    // Eleven nines are typed but the length bound of ten keeps ten of them.
    QTest::keyClicks(peso, QStringLiteral("99999999999"));
    QCOMPARE(peso->text(), QStringLiteral("9999999999"));
    // Return normalises to 9999999999,00, thirteen characters, shown whole even though the bound
    // is ten.
    QTest::keyClick(peso, Qt::Key_Return);
    QCOMPARE(peso->text(), QStringLiteral("9999999999,00"));
    // Typing cannot make it longer; once shortened, the bound of ten is back.
    peso->setFocus(Qt::MouseFocusReason);
    // With the cursor at the end, a further typed digit is refused because the text is already
    // longer than the bound.
    peso->end(false);
    QTest::keyClicks(peso, QStringLiteral("9"));
    QCOMPARE(peso->text(), QStringLiteral("9999999999,00"));
    // Shortened, it may not be filled up again: a longer text of the program's only shrinks.
    QTest::keyClick(peso, Qt::Key_Backspace);
    QTest::keyClicks(peso, QStringLiteral("55"));
    QCOMPARE(peso->text(), QStringLiteral("9999999999,0"));
    // Deleting the first character leaves 999999999,0, eleven characters; the 1 typed at the start
    // is still refused and the cursor stays at 0.
    peso->home(false);
    QTest::keyClick(peso, Qt::Key_Delete);
    QTest::keyClicks(peso, QStringLiteral("1"));
    QCOMPARE(peso->text(), QStringLiteral("999999999,0"));
    QCOMPARE(peso->cursorPosition(), 0);
    // Typing over a full selection replaces the text, and the new text is cut to ten characters by
    // the bound, which is still 10.
    peso->selectAll();
    QTest::keyClicks(peso, QStringLiteral("12345678901"));
    QCOMPARE(peso->text(), QStringLiteral("1234567890"));
    QCOMPARE(peso->maxLength(), 10);

    // A profile value longer than its field is shown whole as well.
    a.editor->impostaCampo(Sesso, QStringLiteral("MF"));
    QCOMPARE(a.testo(Sesso), QStringLiteral("MF"));
}

void TestDiarioSchermo::coloriFuoco()
{
    // fondo samples the grabbed field two pixels below its top edge at mid width, inside the
    // background; bordo samples the leftmost column at mid height, where the border is drawn.
    auto fondo = [](QLineEdit* f) { return f->grab().toImage().pixelColor(f->width() / 2, 2); };
    auto bordo = [](QLineEdit* f) { return f->grab().toImage().pixelColor(0, f->height() / 2); };
    // Yellow marks the field holding focus, F0F8FF is the background otherwise, and 87CEEB is the
    // border either way.
    const QColor giallo(0xFF, 0xFF, 0x00), chiaro(0xF0, 0xF8, 0xFF), cielo(0x87, 0xCE, 0xEB);

    QLineEdit* peso = a.campo(Peso);
    QLineEdit* diff = a.campo(Differenza);
    QLineEdit* data = a.campo(Data);
    // Starting from the notes, the weight field is unfocused, so it shows the light background
    // with the sky-blue border.
    a.campo(Note)->setFocus();
    QCOMPARE(fondo(peso), chiaro);
    QCOMPARE(bordo(peso), cielo);
    peso->setFocus();
    QCOMPARE(fondo(peso), giallo);
    QCOMPARE(bordo(peso), cielo);
    data->setFocus();
    QCOMPARE(fondo(peso), chiaro);
    // The date takes the focus colour despite being read-only, while the difference, also
    // read-only, keeps the light background when focused.
    QCOMPARE(fondo(data), giallo); // read-only, but it turns yellow
    diff->setFocus();
    QCOMPARE(a.focus(), QStringLiteral("txtDifferenza"));
    QCOMPARE(fondo(diff), chiaro); // the computed fields never change colour

    // Another window in front (a message, the date picker, another program) takes no colour away:
    // the field that holds the editor's focus stays yellow, and the colour follows the editor's
    // focus even while the editor is not active.
    peso->setFocus();
    // A new top-level widget is made the active window so the editor loses activation while its
    // focus widget stays the weight field.
    QWidget davanti;
    davanti.show();
    QApplication::setActiveWindow(&davanti);
    QVERIFY(QTest::qWaitForWindowActive(&davanti));
    // hasFocus is false because the editor is not the active window, yet the weight field keeps
    // yellow.
    QVERIFY(!peso->hasFocus());
    QCOMPARE(fondo(peso), giallo);
    // Moving the editor's focus while it is inactive still moves the colour; after clearFocus no
    // field is yellow.
    a.campo(Note)->setFocus();
    QCOMPARE(fondo(peso), chiaro);
    QCOMPARE(fondo(a.campo(Note)), giallo);
    a.campo(Note)->clearFocus();
    QCOMPARE(fondo(a.campo(Note)), chiaro);
    peso->setFocus();
    // Reactivating the editor gives the real focus back to the weight field, and only it is
    // yellow.
    QApplication::setActiveWindow(a.editor.get());
    QVERIFY(QTest::qWaitForWindowActive(a.editor.get()));
    QVERIFY(peso->hasFocus());
    QCOMPARE(fondo(peso), giallo);
    QCOMPARE(fondo(a.campo(Note)), chiaro);
}

void TestDiarioSchermo::calcolaDiff_data()
{
    // Each row gives the weight and target before the click, the texts expected in both afterwards
    // and the expected difference.
    QTest::addColumn<QString>("peso");
    QTest::addColumn<QString>("obiettivo");
    QTest::addColumn<QString>("pesoDopo");
    QTest::addColumn<QString>("obiettivoDopo");
    QTest::addColumn<QString>("differenza");

    // The difference is weight minus target in two decimals: 82,40 - 75,00 = 7,40 and 74,99 -
    // 75,00 = -0,01.
    QTest::newRow("sopra l'obiettivo") << "82,40"
                                       << "75,00"
                                       << "82,40"
                                       << "75,00"
                                       << "7,40";
    QTest::newRow("sotto l'obiettivo") << "70,00"
                                       << "75,00"
                                       << "70,00"
                                       << "75,00"
                                       << "-5,00";
    QTest::newRow("un centesimo") << "74,99"
                                  << "75,00"
                                  << "74,99"
                                  << "75,00"
                                  << "-0,01";
    // Unnormalised inputs are read but left as they are on screen: 68,5 - 70 gives -1,50.
    QTest::newRow("cifre non normalizzate") << "68,5"
                                            << "70"
                                            << "68,5"
                                            << "70"
                                            << "-1,50";
    // Empty or blank inputs are written as 0,00 and give a difference of 0,00.
    QTest::newRow("entrambi vuoti") << ""
                                    << " "
                                    << "0,00"
                                    << "0,00"
                                    << "0,00";
    // An unreadable weight leaves both inputs untouched and the difference empty.
    QTest::newRow("peso illeggibile") << "1,2,3"
                                      << "70,00"
                                      << "1,2,3"
                                      << "70,00"
                                      << "";
}

void TestDiarioSchermo::calcolaDiff()
{
    QFETCH(QString, peso);
    QFETCH(QString, obiettivo);
    // The focus is parked on the notes so that no weight field is being edited when the button is
    // clicked.
    a.campo(Note)->setFocus();
    a.editor->impostaCampo(Peso, peso);
    a.editor->impostaCampo(Obiettivo, obiettivo);
    a.clicca(QStringLiteral("btnCalcolaDiff"));
    QTEST(a.testo(Peso), "pesoDopo");
    QTEST(a.testo(Obiettivo), "obiettivoDopo");
    QTEST(a.testo(Differenza), "differenza");
    // After the calculation the focus ends on the focus holder.
    QCOMPARE(a.focus(), QStringLiteral("btnFocus"));
}

void TestDiarioSchermo::calcolaDiffNormalizzaIlCampoLasciato()
{
    // The target is left while still being typed into: the click must first normalise it to 68,00
    // and only then compute 72,5 - 68,00 = 4,50.
    QLineEdit* obiettivo = a.campo(Obiettivo);
    a.editor->impostaCampo(Peso, QStringLiteral("72,5"));
    obiettivo->setFocus(Qt::MouseFocusReason);
    obiettivo->clear();
    QTest::keyClicks(obiettivo, QStringLiteral("68"));
    a.clicca(QStringLiteral("btnCalcolaDiff"));
    QCOMPARE(obiettivo->text(), QStringLiteral("68,00"));
    QCOMPARE(a.testo(Differenza), QStringLiteral("4,50"));
    QCOMPARE(a.focus(), QStringLiteral("btnFocus"));
}

void TestDiarioSchermo::calcolaTotKcal_data()
{
    QTest::addColumn<QStringList>("kcal");
    QTest::addColumn<QStringList>("kcalDopo");
    QTest::addColumn<QString>("totale");

    // The five kcal texts for the meals, those expected after the click, and the total: 350 + 120
    // + 700 + 150 + 600 = 1920.
    QTest::newRow("giornata intera") << QStringList { "350", "120", "700", "150", "600" }
                                     << QStringList { "350", "120", "700", "150", "600" } << "1920";
    // Empty or blank kcal fields become 0, while non-empty ones such as 00120 keep their text yet
    // count by value, totalling 120.
    QTest::newRow("tutti vuoti") << QStringList { "", " ", "", "", "" } << QStringList { "0", "0", "0", "0", "0" }
                                 << "0";
    QTest::newRow("zeri davanti") << QStringList { "0", "00120", "", "0", "0" }
                                  << QStringList { "0", "00120", "0", "0", "0" } << "120";
    // One unreadable text leaves the total empty, though the empty field is still written as 0.
    QTest::newRow("testo incollato") << QStringList { "12a", "", "5", "5", "5" }
                                     << QStringList { "12a", "0", "5", "5", "5" } << "";
}

void TestDiarioSchermo::calcolaTotKcal()
{
    QFETCH(QStringList, kcal);
    QFETCH(QStringList, kcalDopo);
    a.campo(Note)->setFocus();
    // The five kcal field indices are consecutive from the breakfast one, so ColKcal_G1 + i walks
    // breakfast to dinner.
    for (int i = 0; i < 5; ++i)
        a.editor->impostaCampo(ColKcal_G1 + i, kcal[i]);
    a.clicca(QStringLiteral("btnCalcolaTotKcal_G1"));
    QStringList dopo;
    for (int i = 0; i < 5; ++i)
        dopo << a.testo(ColKcal_G1 + i);
    QCOMPARE(dopo, kcalDopo);
    QTEST(a.testo(TotKcal_G1), "totale");
    QCOMPARE(a.focus(), QStringLiteral("btnFocus"));
}

void TestDiarioSchermo::btnFocusRifilaIlNome_data()
{
    QTest::addColumn<int>("tasto");
    QTest::newRow("spazio") << int(Qt::Key_Space);
    QTest::newRow("Return") << int(Qt::Key_Return);
}

void TestDiarioSchermo::btnFocusRifilaIlNome()
{
    QFETCH(int, tasto);
    // A kcal field left empty: the click of the focus holder must not be what fills it.
    a.editor->impostaCampo(Paziente, QStringLiteral("  Rossi Anna \t"));
    // The click fills the empty kcal fields with 0 and leaves the focus on the holder, so the
    // snapshot already holds those zeros and pressing the holder must add nothing of its own.
    a.clicca(QStringLiteral("btnCalcolaTotKcal_G1"));
    // The note's own blanks must survive: only the name is trimmed.
    a.editor->impostaCampo(Note, QStringLiteral(" nota "));
    const TScheda prima = a.editor->schedaSulloSchermo();
    QCOMPARE(a.focus(), QStringLiteral("btnFocus"));
    // Space and Return both press the focused button; the expected sheet differs from the snapshot
    // only in the name, "Rossi Anna" without the blanks.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(tasto));
    TScheda atteso = prima;
    atteso[Paziente] = QStringLiteral("Rossi Anna");
    QCOMPARE(a.editor->schedaSulloSchermo(), atteso);
}

void TestDiarioSchermo::suggerimenti_data()
{
    // Each command or button paired with the hint the status text must show while the pointer is
    // over it.
    QTest::addColumn<QString>("controllo");
    QTest::addColumn<QString>("suggerimento");
    QTest::newRow("cmdNuovo") << "cmdNuovo"
                              << "Prepara la schermata per l'inserimento di una nuova scheda.";
    QTest::newRow("cmdSalva") << "cmdSalva"
                              << "Salva la scheda corrente.";
    QTest::newRow("cmdTrova") << "cmdTrova"
                              << "Trova schede in archivio.";
    QTest::newRow("cmdStampaScheda") << "cmdStampaScheda"
                                     << "Stampa la scheda corrente.";
    QTest::newRow("cmdStampaDiario") << "cmdStampaDiario"
                                     << "Stampa il diario corrente.";
    QTest::newRow("cmdPrimo") << "cmdPrimo"
                              << "Visualizza la prima scheda in archivio.";
    QTest::newRow("cmdIndietro") << "cmdIndietro"
                                 << "Visualizza la scheda precedente in archivio.";
    QTest::newRow("cmdAvanti") << "cmdAvanti"
                               << "Visualizza la scheda successiva in archivio.";
    QTest::newRow("cmdUltimo") << "cmdUltimo"
                               << "Visualizza l'ultima scheda in archivio.";
    QTest::newRow("cmdExcel") << "cmdExcel"
                              << "Esporta l'archivio in un file di Excel.";
    QTest::newRow("cmdIMC") << "cmdIMC"
                            << "Calcola l'Indice di Massa Corporea (I.M.C.).";
    QTest::newRow("cmdGuida") << "cmdGuida"
                              << "Visualizza la guida.";
    QTest::newRow("cmdEsci") << "cmdEsci"
                             << "Esci da questa schermata.";
    QTest::newRow("impDataNasc") << "impDataNasc"
                                 << "Importa una data dal calendario.";
    QTest::newRow("btnCalcolaDiff") << "btnCalcolaDiff"
                                    << "Calcola la differenza fra il peso obiettivo e il peso rilevato.";
    QTest::newRow("btnCalcolaTotKcal_G1") << "btnCalcolaTotKcal_G1"
                                          << "Calcola il totale delle chilocalorie.";
}

void TestDiarioSchermo::suggerimenti()
{
    QFETCH(QString, controllo);
    QFETCH(QString, suggerimento);
    QLabel* info = a.etichetta(QStringLiteral("panInfo"));
    // Finds the control by object name, failing with that name when it is missing, and moves the
    // pointer to its centre.
    auto sopra = [this](const QString& nome) {
        QWidget* w = a.editor->findChild<QWidget*>(nome);
        QVERIFY2(w, qPrintable(nome));
        muoviSu(w, w->rect().center());
    };
    sopra(controllo);
    QCOMPARE(info->text(), suggerimento);
    // The status label must be at least as wide as its size hint so the hint is not cut.
    QVERIFY(info->width() >= info->sizeHint().width()); // sized to its text
    // Over an edit field, or the status text itself, the hint stays.
    sopra(QStringLiteral("txtPeso"));
    QCOMPARE(info->text(), suggerimento);
    sopra(QStringLiteral("panInfo"));
    QCOMPARE(info->text(), suggerimento);
    // Over a label it goes.
    sopra(QStringLiteral("lblCampo002"));
    QCOMPARE(info->text(), QString());
}

void TestDiarioSchermo::sfondoSvuotaLaRigaDiStato_data()
{
    QTest::addColumn<QString>("controllo");
    // Background items of several kinds: the form itself, containers, shapes, a separator line,
    // icons, an image and two labels.
    for (const char* nome :
        { "frmDiario", "panContainer", "shpContainer", "shpSfondo01", "shpPulsanti04", "bkgNome", "shpInfo", "panPasti",
            "bkgGiorno01", "linSepara_G1", "icoBilancia", "icoCena_G1", "Image2", "lblNome", "lblPosizione" })
        QTest::newRow(nome) << QString::fromLatin1(nome);
}

void TestDiarioSchermo::sfondoSvuotaLaRigaDiStato()
{
    QFETCH(QString, controllo);
    QLabel* info = a.etichetta(QStringLiteral("panInfo"));
    // A hint is shown first, from the save command, so that clearing it can be seen.
    QWidget* salva = a.editor->findChild<QWidget*>(QStringLiteral("cmdSalva"));
    muoviSu(salva, salva->rect().center());
    QCOMPARE(info->text(), QStringLiteral("Salva la scheda corrente."));
    // The form is the editor itself, which findChild does not return, so that name is mapped to
    // the editor.
    QWidget* w = controllo == QLatin1String("frmDiario") ? a.editor.get() : a.editor->findChild<QWidget*>(controllo);
    QVERIFY(w);
    // Point (2, 2) is near the item's corner, where it is expected to lie uppermost rather than
    // under one of its controls.
    muoviSu(w, QPoint(2, 2));
    QCOMPARE(info->text(), QString());
}

// A filled sheet at 1280 x 800; with PESALIBRO_SCHERMATE set, the picture is saved in that folder.
void TestDiarioSchermo::schermata()
{
    // Fills the sheet with a diary name, then one realistic text per field in field-index order.
    a.editor->impostaDiario(a.archivio(), a.profilo(), QStringLiteral("Dieta mediterranea - Rossi Anna"));
    const QStringList testi = { "Rossi Anna", "F", "01/03/1975", "165", "333 1234567", "68,40", "09/12/2024", "62,00",
        "6,40", "Latte parzialmente scremato, due fette biscottate e marmellata", "Una mela",
        "Pasta al pomodoro, insalata mista e un frutto", "Yogurt magro", "Merluzzo al forno con verdure grigliate",
        "12", "1", "14", "6", "30", "4", "0", "8", "2", "12", "48", "20", "75", "16", "25", "280", "80", "520", "110",
        "390", "1380", "Camminata veloce, 40 minuti", "84", "Bere almeno due litri d'acqua" };
    // The list must hold one text for each field, 38 entries.
    QCOMPARE(testi.size(), kNumeroCampi);
    for (int c = 0; c < kNumeroCampi; ++c)
        a.editor->impostaCampo(c, testi[c]);
    // The record position and the focus on the weight field give the shot a status position and a
    // yellow field.
    a.editor->impostaPosizione(3);
    a.campo(Peso)->setFocus();
    QWidget* salva = a.editor->findChild<QWidget*>(QStringLiteral("cmdSalva"));
    // Hovering the save command puts its hint on the status line before the grab.
    muoviSu(salva, salva->rect().center());
    const QImage img = a.editor->grab().toImage();
    QCOMPARE(img.size(), QSize(1280, 800));
    // The pictures are drawn: the save command is not a blank white box.
    const QImage comando = salva->grab().toImage();
    // Counts pixels of the save command that are neither white nor fully transparent; more than a
    // tenth of its area must be coloured.
    int colorati = 0;
    for (int y = 0; y < comando.height(); ++y)
        for (int x = 0; x < comando.width(); ++x)
            colorati += comando.pixelColor(x, y) != QColor(Qt::white) && comando.pixelColor(x, y).alpha() > 0;
    QVERIFY(colorati > comando.width() * comando.height() / 10);
    // An unset or empty variable skips saving; otherwise the picture is written as editor.png in
    // that folder and saving must succeed.
    const QByteArray cartella = qgetenv("PESALIBRO_SCHERMATE");
    if (!cartella.isEmpty())
        QVERIFY(img.save(QDir(QString::fromLocal8Bit(cartella)).filePath(QStringLiteral("editor.png"))));
}

// Creates the application object needed by the widgets and runs every private slot as a test,
// calling init and cleanup around each row.
QTEST_MAIN(TestDiarioSchermo)
#include "tst_diario_schermo.moc"
