// The printed day sheet window: its look, and what Stampa and Annulla hand to the print seam.
#include "common/Finti.h"
#include "common/SeamGuard.h"
#include "platform/gui/MessageBoxes.h"
#include "report/Report.h"
#include "stampa/Stampa.h"
#include "ui/common/EditorScheda.h"
#include "ui/common/Modale.h"
#include "ui/stampascheda/TfrmStampaScheda.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <optional>

using namespace pesalibro;

namespace {

// The editor as the window sees it: field texts as on screen and the diary's name.
class EditorFinto : public EditorScheda
{
public:
    // The window reads the fields through this call each time. A change made to scheda after
    // show() therefore still reaches the print, as stampaConsegnaLaScheda expects.
    QString testoCampo(int campo) const override { return scheda[campo]; }
    void impostaCampo(int campo, const QString& testo) override { scheda[campo] = testo; }
    // No archive file: always an empty QString.
    QString fileArchivio() const override { return QString(); }
    QString nomeDiario() const override { return nome; }
    // Position changes are ignored; no test here checks them.
    void impostaPosizione(qint64) override { }

    TScheda scheda;
    QString nome;
};

// Looks up the named item on the first prepared page and joins its text lines with '|'.
// QList::value gives a default page when there are none. A missing item gives "<assente>", so a
// failed QCOMPARE shows the absence instead of dereferencing null.
QString stampato(const report::PreparedReport& r, const char* name)
{
    const report::PreparedItem* item = r.pages.value(0).find(QString::fromLatin1(name));
    return item ? item->text().join(QLatin1Char('|')) : QStringLiteral("<assente>");
}

} // namespace

// Qt Test runs init before and cleanup after every slot, so each test gets a new editor, new
// fakes, a new seam substitution and a new window.
class TestStampaScheda : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aspetto_data();
    void aspetto();
    void finestraEPulsanti();
    void stampaConsegnaLaScheda();
    void stampaAnnullata();
    void annulla();
    void escapeNonChiude();
    void apriMostraModaleEDistrugge();

private:
    EditorFinto m_editor;
    FakeStampante m_stampante;
    FakeMessageBoxes m_messaggi;
    // Optional, so the guard can be built in init and ended in cleanup, once per test.
    std::optional<SeamGuard> m_seams;
    QWidget* m_owner = nullptr;
    TfrmStampaScheda* m_frm = nullptr;
};

void TestStampaScheda::init()
{
    m_editor = EditorFinto();
    m_stampante = FakeStampante();
    m_messaggi = FakeMessageBoxes();
    // The guard is given the addresses of the member fakes, which outlive it because cleanup
    // resets it last.
    m_seams.emplace(Sostituti { .messaggi = &m_messaggi, .stampante = &m_stampante });
    m_owner = new QWidget;
    m_owner->resize(1000, 700);
    m_owner->show();
    // Built last, over the shown owner and the editor, once the seams are in place.
    m_frm = new TfrmStampaScheda(m_owner, &m_editor);
}

void TestStampaScheda::cleanup()
{
    delete m_owner; // owns the window
    m_owner = nullptr;
    m_frm = nullptr;
    // The substitution ends only after the owner and its window are deleted.
    m_seams.reset();
}

void TestStampaScheda::aspetto_data()
{
    // Each row holds a child's object name and its expected rectangle in the window's own
    // coordinates.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("shpSfondo") << "shpSfondo" << QRect(18, 18, 327, 215);
    QTest::newRow("imgLogo01") << "imgLogo01" << QRect(22, 28, 315, 189);
    QTest::newRow("btnAnnulla") << "btnAnnulla" << QRect(18, 243, 137, 28);
    QTest::newRow("btnStampa") << "btnStampa" << QRect(208, 243, 137, 28);
}

void TestStampaScheda::aspetto()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    m_frm->show();
    auto* w = m_frm->findChild<QWidget*>(name);
    QVERIFY(w);
    // The child's origin is mapped into window coordinates, so nesting inside other containers
    // does not change the result. For example, btnStampa must start at (208,243) and measure
    // 137x28.
    QCOMPARE(QRect(w->mapTo(m_frm, QPoint(0, 0)), w->size()), geometry);
}

void TestStampaScheda::finestraEPulsanti()
{
    QCOMPARE(m_frm->objectName(), QStringLiteral("frmStampaScheda"));
    QCOMPARE(m_frm->windowTitle(), QStringLiteral(" Stampa scheda"));
    QCOMPARE(m_frm->size(), QSize(362, 287));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(m_frm->minimumSize(), m_frm->maximumSize());
    QVERIFY(!(m_frm->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(m_frm->windowFlags() & Qt::WindowMinMaxButtonsHint));
    QCOMPARE(m_frm->parentWidget(), m_owner);

    auto* annulla = m_frm->findChild<QPushButton*>(QStringLiteral("btnAnnulla"));
    auto* stampa = m_frm->findChild<QPushButton*>(QStringLiteral("btnStampa"));
    QCOMPARE(annulla->text(), QStringLiteral("Annulla"));
    QCOMPARE(stampa->text(), QStringLiteral("Stampa"));
    for (QPushButton* b : { annulla, stampa }) {
        QCOMPARE(b->font().family(), QStringLiteral("Verdana"));
        QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
    }

    m_frm->show();
    QVERIFY(QTest::qWaitForWindowActive(m_frm));
    // Annulla has focus when the window opens, and one Tab moves it to Stampa.
    QCOMPARE(QApplication::focusWidget(), annulla);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), stampa);
    // Opening the window and moving focus must never ask the printer for anything.
    QVERIFY(m_stampante.richieste.isEmpty());
}

// The fields as they stand on screen, trimmed and decorated; the window then closes.
void TestStampaScheda::stampaConsegnaLaScheda()
{
    // The inputs carry stray blanks. The expected prints show them trimmed, with each unit or
    // label added after trimming: "168 " gives "168 cm", and an empty Obiettivo still gives " kg".
    m_editor.nome = QStringLiteral("  Diario di Maria ");
    m_editor.scheda[Paziente] = QStringLiteral(" Rossi Maria ");
    m_editor.scheda[Peso] = QStringLiteral("72,40");
    m_editor.scheda[CenProteine_G1] = QStringLiteral("12");
    m_editor.scheda[Note] = QStringLiteral("[DATE] nota");
    m_frm->show();
    // Typed after the window opened and never saved: it prints all the same.
    m_editor.scheda[Statura] = QStringLiteral("168 ");

    // A single click is expected to produce exactly one report, then hide the window with Accepted
    // and show no message box.
    QTest::mouseClick(m_frm->findChild<QPushButton*>(QStringLiteral("btnStampa")), Qt::LeftButton);

    QCOMPARE(m_stampante.stampati.size(), 1);
    const report::PreparedReport& r = m_stampante.stampati.first();
    QCOMPARE(r.title, QStringLiteral("Scheda Diario Dieta"));
    QCOMPARE(r.pages.size(), 1);
    QCOMPARE(r.pages[0].orientation, QPageLayout::Portrait);
    QCOMPARE(stampato(r, "txtNome"), QStringLiteral("Diario di Maria"));
    QCOMPARE(stampato(r, "txtPaziente"), QStringLiteral("Rossi Maria"));
    QCOMPARE(stampato(r, "txtPeso"), QStringLiteral("72,40 kg"));
    QCOMPARE(stampato(r, "txtObiettivo"), QStringLiteral(" kg"));
    QCOMPARE(stampato(r, "txtStatura"), QStringLiteral("168 cm"));
    QCOMPARE(stampato(r, "txtCenProteine_G1"), QStringLiteral("Proteine: 12"));
    QCOMPARE(stampato(r, "txtColKcal_G1"), QStringLiteral("KCAL: "));
    QCOMPARE(stampato(r, "txtNote"), QStringLiteral("[DATE] nota"));
    QVERIFY(!m_frm->isVisible());
    QCOMPARE(m_frm->result(), int(QDialog::Accepted));
    QVERIFY(m_messaggi.mostrati.isEmpty());
}

void TestStampaScheda::stampaAnnullata()
{
    // With the fake set to answer false, the test expects one request, nothing printed, the window
    // closed all the same and no message box.
    m_stampante.rispondi(false);
    m_frm->show();
    QTest::mouseClick(m_frm->findChild<QPushButton*>(QStringLiteral("btnStampa")), Qt::LeftButton);
    QCOMPARE(m_stampante.richieste.size(), 1);
    QVERIFY(m_stampante.stampati.isEmpty());
    QVERIFY(!m_frm->isVisible());
    QVERIFY(m_messaggi.mostrati.isEmpty());
}

void TestStampaScheda::annulla()
{
    m_frm->show();
    // Annulla closes the window without a single request to the printer.
    QTest::mouseClick(m_frm->findChild<QPushButton*>(QStringLiteral("btnAnnulla")), Qt::LeftButton);
    QVERIFY(m_stampante.richieste.isEmpty());
    QVERIFY(!m_frm->isVisible());
}

void TestStampaScheda::escapeNonChiude()
{
    m_frm->show();
    QVERIFY(QTest::qWaitForWindowActive(m_frm));
    // Escape on the active window must leave it open.
    QTest::keyClick(m_frm, Qt::Key_Escape);
    QVERIFY(m_frm->isVisible());
}

// The editor's command: a fresh window over the editor, modal, gone once it closes.
void TestStampaScheda::apriMostraModaleEDistrugge()
{
    // QPointer becomes null once the dialog is destroyed, so visto.isNull() proves the window was
    // deleted after it closed.
    QPointer<QDialog> visto;
    bool modale = false;
    // The handler receives the open dialog. It records whether the dialog is modal and visible,
    // checks its parent, and presses Stampa from inside.
    ui::impostaGestoreModale([&](QDialog* d) {
        visto = d;
        modale = d->isModal() && d->isVisible();
        QCOMPARE(d->parentWidget(), m_owner);
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnStampa")), Qt::LeftButton);
    });
    m_editor.nome = QStringLiteral("Diario");
    apriStampaScheda(m_owner, &m_editor);
    // The handler is cleared before the checks, because a failing QVERIFY returns at once and
    // would leave it installed.
    ui::impostaGestoreModale({});
    QVERIFY(modale);
    QVERIFY(visto.isNull());
    QCOMPARE(m_stampante.stampati.size(), 1);
}

QTEST_MAIN(TestStampaScheda)
#include "tst_stampascheda.moc"
