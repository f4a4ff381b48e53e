// Every edit field, list, calendar, text area and clickable picture of every window has a name a
// screen reader can say, in Italian, distinct within its window.
#include "app/Programma.h"
#include "common/Finti.h"
#include "common/SeamGuard.h"
#include "data/Scheda.h"
#include "platform/gui/MessageBoxes.h"
#include "ui/andamento/TfrmAndamento.h"
#include "ui/apriarchivio/TfrmApriArchivio.h"
#include "ui/avvio/TfrmAvvio.h"
#include "ui/calendario/TfrmCalendario.h"
#include "ui/common/EditorScheda.h"
#include "ui/common/NomiAccessibili.h"
#include "ui/common/Widgets.h"
#include "ui/creaarchivio/TfrmCreaArchivio.h"
#include "ui/diario/TfrmDiario.h"
#include "ui/expdiario/TfrmExpDiario.h"
#include "ui/guida/TfrmGuida.h"
#include "ui/imc/TfrmImc.h"
#include "ui/info/TfrmInfo.h"
#include "ui/info/TfrmSplash.h"
#include "ui/password/TfrmCambiaPassword.h"
#include "ui/password/TfrmPassword.h"
#include "ui/riepdiario/TfrmRiepDiario.h"
#include "ui/stampadiario/TfrmStampaDiario.h"
#include "ui/stampascheda/TfrmStampaScheda.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// A minimal editor: every field reads empty, writes are dropped, the file is set to a path in the
// temporary folder by initTestCase, and the diary is called "Prova".
class EditorVuoto : public EditorScheda
{
public:
    QString testoCampo(int) const override { return {}; }
    void impostaCampo(int, const QString&) override { }
    QString fileArchivio() const override { return file; }
    QString nomeDiario() const override { return QStringLiteral("Prova"); }
    void impostaPosizione(qint64) override { }
    QString file;
};

// The controls that need a name: those that show no text of their own.
QList<QWidget*> daNominare(QWidget* finestra)
{
    // Unnamed widgets and those named with the qt_ prefix are skipped. Header views are skipped as
    // well, since they are item views and would otherwise be picked up by the QAbstractItemView
    // test.
    QList<QWidget*> out;
    for (QWidget* w : finestra->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))
            || qobject_cast<QHeaderView*>(w))
            continue;
        auto* img = qobject_cast<ui::Immagine*>(w);
        if ((img && img->cliccabile()) || qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractItemView*>(w)
            || qobject_cast<QCalendarWidget*>(w) || qobject_cast<QPlainTextEdit*>(w))
            out << w;
    }
    return out;
}

} // namespace

class TestAccessibilita : public QObject
{
    Q_OBJECT

private:
    // Created in initTestCase so the folder lasts for the whole run and is removed when the test
    // object goes.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<app::Programma> m_prog;
    pesalibro::FakeMessageBoxes m_messaggi;
    std::optional<SeamGuard> m_seams;
    EditorVuoto m_editor;
    QList<QWidget*> m_finestre;
    // Owns the ten windows that are built here rather than by the program; m_finestre holds plain
    // pointers to these and to the program's own six windows.
    std::vector<std::unique_ptr<QWidget>> m_suRichiesta;

    // A linear search by object name; it returns nullptr when no window has that name.
    QWidget* finestra(const QString& nome) const
    {
        for (QWidget* w : m_finestre)
            if (w->objectName() == nome)
                return w;
        return nullptr;
    }
    QString nome(const QString& finestraNome, const QString& controllo) const
    {
        QWidget* w = finestra(finestraNome);
        QWidget* c = w ? w->findChild<QWidget*>(controllo) : nullptr;
        // A missing window or control gives a placeholder naming the control, so the row fails
        // with a readable mismatch instead of a null dereference.
        return c ? c->accessibleName() : QStringLiteral("<%1 manca>").arg(controllo);
    }

private slots:
    void initTestCase()
    {
        // Installed before any window is shown, since windows are named when they are first shown.
        ui::installaNomiAccessibili(*qApp);
        // Message boxes are faked so that building the program cannot stop the run on a real
        // dialog.
        m_seams.emplace(Sostituti { .messaggi = &m_messaggi });
        m_dir = std::make_unique<QTemporaryDir>();
        m_editor.file = m_dir->filePath(QStringLiteral("Prova.dia"));
        m_prog = std::make_unique<app::Programma>(m_dir->path(), [] {});
        const Finestre& f = m_prog->finestre();
        // The six windows the program builds itself; the ten added below make the 16 that
        // ogniFinestra expects.
        m_finestre
            = { f.frmPassword, f.frmApriArchivio, f.frmAvvio, f.frmCambiaPassword, f.frmCreaArchivio, f.frmDiario };
        m_suRichiesta.emplace_back(new TfrmRiepDiario(nullptr, &m_editor));
        m_suRichiesta.emplace_back(new TfrmStampaDiario(nullptr, &m_editor));
        m_suRichiesta.emplace_back(new TfrmStampaScheda(nullptr, &m_editor));
        m_suRichiesta.emplace_back(new TfrmExpDiario(nullptr, &m_editor, m_dir->path()));
        m_suRichiesta.emplace_back(new TfrmImc(nullptr));
        m_suRichiesta.emplace_back(new TfrmCalendario(nullptr, &m_editor, TfrmCalendario::Modo::DataRilevamento));
        m_suRichiesta.emplace_back(new TfrmGuida(nullptr, m_dir->path()));
        m_suRichiesta.emplace_back(new TfrmInfo(nullptr));
        m_suRichiesta.emplace_back(new TfrmSplash(nullptr));
        m_suRichiesta.emplace_back(new TfrmAndamento(nullptr, &m_editor));
        // Only after both groups are in the list is every window shown, which is when they get
        // their names.
        for (const auto& w : m_suRichiesta)
            m_finestre << w.get();
        // Named as they are first shown.
        for (QWidget* w : m_finestre)
            w->show();
    }
    void cleanupTestCase()
    {
        // The on-demand windows, which hold the address of m_editor, go first, then the program,
        // then the seams.
        m_suRichiesta.clear();
        m_prog.reset();
        m_seams.reset();
    }

    // The editor: its 38 fields named after their labels, its command pictures after their hints.
    void editor()
    {
        QWidget* diario = finestra(QStringLiteral("frmDiario"));
        QVERIFY(diario);
        QStringList nomi;
        // Every field from 0 up to kNumeroCampi is looked up by the object name nomeEditCampo
        // gives it and must have a non-empty name.
        for (int c = 0; c < kNumeroCampi; ++c) {
            auto* f = diario->findChild<QLineEdit*>(nomeEditCampo(c));
            QVERIFY2(f, qPrintable(nomeEditCampo(c)));
            QVERIFY2(!f->accessibleName().isEmpty(), qPrintable(nomeEditCampo(c)));
            nomi << f->accessibleName();
        }
        int comandi = 0;
        for (ui::Immagine* img : diario->findChildren<ui::Immagine*>()) {
            if (!img->cliccabile())
                continue;
            ++comandi;
            QVERIFY2(!img->accessibleName().isEmpty(), qPrintable(img->objectName()));
            // A command picture's name is exactly its hint property.
            QCOMPARE(img->accessibleName(), img->property("hint").toString());
            nomi << img->accessibleName();
        }
        // The editor must have exactly 14 clickable pictures.
        QCOMPARE(comandi, 14);
        // Field names and picture names together must be distinct: a set of them as large as the
        // list means no repeats.
        QCOMPARE(QSet<QString>(nomi.begin(), nomi.end()).size(), nomi.size());
        // A button keeps its text as its name; the hint tells what it does.
        auto* calcola = diario->findChild<QPushButton*>(QStringLiteral("btnCalcolaDiff"));
        QCOMPARE(calcola->accessibleName(), QString());
        QCOMPARE(calcola->accessibleDescription(),
            QStringLiteral("Calcola la differenza fra il peso obiettivo e il peso rilevato."));
    }

    void nomi_data()
    {
        // Each row gives a window's object name, a control's object name and the exact name a
        // screen reader should say for it.
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<QString>("controllo");
        QTest::addColumn<QString>("nome");
        QTest::newRow("weight") << "frmDiario"
                                << "txtPeso"
                                << "Peso rilevato";
        QTest::newRow("activity") << "frmDiario"
                                  << "txtAttivita"
                                  << "Attività fisica praticata";
        QTest::newRow("meal column") << "frmDiario"
                                     << "txtMerCarbo_G1"
                                     << "Merenda, carboidrati";
        // cmdSalva is a command picture, so its expected name is its hint sentence, full stop
        // included.
        QTest::newRow("save") << "frmDiario"
                              << "cmdSalva"
                              << "Salva la scheda corrente.";
        QTest::newRow("calculator weight") << "frmImc"
                                           << "txtPeso"
                                           << "Peso in kg";
        QTest::newRow("record list") << "frmRiepDiario"
                                     << "lstRecords"
                                     << "Elenco delle schede";
        QTest::newRow("search") << "frmRiepDiario"
                                << "txtTrova"
                                << "Testo da cercare";
        QTest::newRow("password") << "frmPassword"
                                  << "txtPassword"
                                  << "Password";
        QTest::newRow("new password") << "frmCambiaPassword"
                                      << "txtPasswordNew"
                                      << "Nuova password";
        QTest::newRow("diaries") << "frmApriArchivio"
                                 << "lstFiles"
                                 << "Elenco dei diari";
        QTest::newRow("delete") << "frmApriArchivio"
                                << "btnElimina"
                                << "Elimina il diario selezionato";
        QTest::newRow("exit") << "frmAvvio"
                              << "imgEsci"
                              << "Esci da Pesalibro";
        QTest::newRow("new diary name") << "frmCreaArchivio"
                                        << "txtFile"
                                        << "Nome del nuovo diario";
        QTest::newRow("export") << "frmExpDiario"
                                << "cmdEsporta"
                                << "Esporta l'archivio in formato Microsoft Excel.";
        QTest::newRow("calendar") << "frmCalendario"
                                  << "calAppuntamenti"
                                  << "Calendario";
        QTest::newRow("weight chart") << "frmAndamento"
                                      << "grfPeso"
                                      << "Grafico del peso e del girovita";
    }
    void nomi()
    {
        QFETCH(QString, finestra);
        QFETCH(QString, controllo);
        QFETCH(QString, nome);
        // this-> is needed because the fetched QString nome hides the method of the same name.
        QCOMPARE(this->nome(finestra, controllo), nome);
    }

    // No window leaves a control without a name, and no two controls of a window share one.
    void ogniFinestra()
    {
        // 6 program windows plus 10 on-demand windows.
        QCOMPARE(m_finestre.size(), 16);
        for (QWidget* w : m_finestre) {
            QStringList nomi;
            for (QWidget* c : daNominare(w)) {
                // trimmed makes a name made only of spaces count as empty.
                QVERIFY2(!c->accessibleName().trimmed().isEmpty(),
                    qPrintable(w->objectName() + QLatin1Char('/') + c->objectName()));
                nomi << c->accessibleName();
            }
            // On failure the message lists all the window's names, joined with " | ", so the
            // duplicate can be seen.
            QVERIFY2(QSet<QString>(nomi.begin(), nomi.end()).size() == nomi.size(),
                qPrintable(w->objectName() + QLatin1String(": ") + nomi.join(QLatin1String(" | "))));
        }
    }
};

QTEST_MAIN(TestAccessibilita)
#include "tst_accessibilita.moc"
