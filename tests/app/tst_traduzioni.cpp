// The toolkit speaks Italian: once the program's translations are loaded, the buttons of a real
// message box and the print dialog's texts are Italian.
#include "app/Traduzioni.h"
#include "platform/gui/MessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using pesalibro::Risposta;
using pesalibro::TipoMessaggio;

class TestTraduzioni : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all rows. Without the toolkit's Italian catalogue every comparison would
    // fail, so the whole class is skipped instead.
    void initTestCase()
    {
        const QString qm = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_it.qm");
        if (!QFileInfo::exists(qm))
            QSKIP("The toolkit's Italian translations are not installed (qt6-translations-l10n).");
        QVERIFY(app::caricaTraduzioni(*qApp));
    }

    void pulsanti_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QStringList>("testi"); // in alphabetical order, without mnemonics
        QTest::addColumn<QString>("premi");
        QTest::addColumn<int>("risposta");
        QTest::newRow("confirmation, No")
            << int(TipoMessaggio::Conferma) << QStringList { "No", "Sì" } << "No" << int(Risposta::No);
        QTest::newRow("confirmation, Yes")
            << int(TipoMessaggio::Conferma) << QStringList { "No", "Sì" } << "Sì" << int(Risposta::Si);
        QTest::newRow("warning") << int(TipoMessaggio::Avviso) << QStringList { "Annulla", "OK" } << "Annulla"
                                 << int(Risposta::Annulla);
        QTest::newRow("plain") << int(TipoMessaggio::Semplice) << QStringList { "OK" } << "OK" << int(Risposta::Ok);
    }
    void pulsanti()
    {
        QFETCH(int, tipo);
        QFETCH(QStringList, testi);
        QFETCH(QString, premi);
        QFETCH(int, risposta);

        // `visti` and `premuto` are filled from inside the box's own loop, before `mostra`
        // returns.
        QStringList visti;
        bool premuto = false;
        // The box runs its own loop: it is read and answered from within it.
        std::function<void()> rispondi = [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                QTimer::singleShot(10, rispondi);
                return;
            }
            for (QAbstractButton* b : box->buttons())
                visti << b->text().remove(QLatin1Char('&'));
            visti.sort();
            for (QAbstractButton* b : box->buttons())
                if (b->text().remove(QLatin1Char('&')) == premi) {
                    premuto = true;
                    b->click();
                    return;
                }
            // With no matching button, rejecting still closes the box, so `mostra` returns and the
            // test fails on `premuto` instead of hanging.
            box->reject();
        };
        // Queued before `mostra` blocks. The zero timeout fires once the box's loop processes
        // events.
        QTimer::singleShot(0, rispondi);
        pesalibro::QtMessageBoxes boxes;
        const Risposta r = boxes.mostra(nullptr, TipoMessaggio(tipo), QStringLiteral("Domanda di prova"));
        QCOMPARE(visti, testi);
        QVERIFY(premuto);
        QCOMPARE(int(r), risposta);
    }

    // Looks up the toolkit's own print-dialog context; it passes only if `caricaTraduzioni`
    // installed the Qt base catalogue.
    void dialogoDiStampa() { QCOMPARE(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Stampa")); }
};

QTEST_MAIN(TestTraduzioni)
#include "tst_traduzioni.moc"
