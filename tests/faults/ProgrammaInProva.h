#pragma once

// The whole program on a temporary program folder, driven through its real windows: login, start
// screen, open-diary window, editor, and the windows the editor opens. Message boxes and the shell
// are fakes that record what was shown; the windows opened on demand are handed to a hook.

#include "access/Crypt.h"
#include "app/Programma.h"
#include "common/Campioni.h"
#include "common/Finti.h"
#include "common/SeamGuard.h"
#include "common/Testi.h"
#include "data/Scheda.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/Shell.h"
#include "ui/apriarchivio/TfrmApriArchivio.h"
#include "ui/avvio/TfrmAvvio.h"
#include "ui/common/EditorScheda.h"
#include "ui/common/Modale.h"
#include "ui/creaarchivio/TfrmCreaArchivio.h"
#include "ui/diario/TfrmDiario.h"
#include "ui/password/TfrmCambiaPassword.h"
#include "ui/password/TfrmPassword.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

inline const QString kPassword = QStringLiteral("PARCHEGGIATORE");
using testi::kAccesso;
using testi::kArchivioVuoto;
using testi::kErroreEsportazione;
using testi::kErroreLettura;
using testi::kInserita;
using testi::kPasswordErrata;
using testi::kVecchiaErrata;
inline const QString kErroreModifica = QStringLiteral(
    "Attenzione: si è verificato un errore durante la procedura di modifica della password. Si consiglia di "
    "reinstallare il software.");

// A sheet whose every field says which sheet it is; its difference and kilocalorie total are the
// ones Save computes, so saving it changes none of its fields.
inline TScheda schedaDiProva(int k)
{
    return campioni::Scheda()
        .con(Paziente, QStringLiteral("Rossi Maria"))
        .con(Sesso, QStringLiteral("F"))
        .con(DataNasc, QStringLiteral("02/05/1968"))
        .con(Statura, QStringLiteral("16%1").arg(k))
        .con(Recapito, QStringLiteral("333-%1").arg(k))
        .con(Peso, QStringLiteral("7%1,40").arg(k))
        .con(Data, QStringLiteral("%1/03/2024").arg(10 + k))
        .con(Obiettivo, QStringLiteral("65,00"))
        .con(Differenza, QStringLiteral("%1,40").arg(5 + k))
        .pasto(Colazione_G1, QStringLiteral("caffè e fette biscottate %1").arg(k), QString::number(200 + k))
        .pasto(Pranzo_G1, QStringLiteral("pasta al pomodoro %1").arg(k), QString::number(600 + k))
        .pasto(Cena_G1, {}, QStringLiteral("0"))
        .con(TotKcal_G1, QString::number(800 + 2 * k))
        .con(Attivita, QStringLiteral("camminata %1").arg(k))
        .con(Girovita, QStringLiteral("8%1").arg(k))
        .con(Note, QStringLiteral("nota del giorno %1").arg(k));
}

// The bytes of sheets 1..n as the program stores them.
inline QByteArray archivioDiProva(int n)
{
    return campioni::diario(1, n, schedaDiProva);
}

struct ProgrammaInProva
{
    std::unique_ptr<QTemporaryDir> dir;
    pesalibro::FakeMessageBoxes messaggi;
    pesalibro::FakeShell shell;
    std::optional<SeamGuard> seams;
    std::unique_ptr<app::Programma> programma;

    // The program folder, with the password store in it; the program is started by avvia().
    void prepara()
    {
        dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/pesalibro-guasti-XXXXXX"));
        QVERIFY(dir->isValid());
        ScriviPassword(dir->path(), Encrypt(kPassword));
        messaggi = pesalibro::FakeMessageBoxes();
        shell = pesalibro::FakeShell();
        seams.emplace(Sostituti { .messaggi = &messaggi, .shell = &shell });
    }

    void avvia()
    {
        programma = std::make_unique<app::Programma>(dir->path(), [] {});
        programma->avvia();
    }

    void chiudi()
    {
        programma.reset();
        seams.reset();
        dir.reset();
    }

    QString percorso(const QString& name) const { return dir->filePath(name); }
    Finestre& fin() { return programma->finestre(); }
    EditorScheda* editor() { return fin().frmDiario; }
    QString posizione() { return fin().frmDiario->posizione(); }

    QStringList finestreVisibili() const
    {
        QStringList names;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                names << w->objectName();
        names.sort();
        return names;
    }

    static void clicca(QWidget* window, const QString& name)
    {
        QWidget* w = window->findChild<QWidget*>(name);
        QVERIFY2(w, qPrintable(name));
        QVERIFY2(w->isEnabled(), qPrintable(name));
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }

    static void digita(QWidget* window, const QString& field, const QString& text)
    {
        auto* f = window->findChild<QLineEdit*>(field);
        QVERIFY2(f, qPrintable(field));
        f->setFocus();
        QTest::keyClicks(f, text);
    }

    // Replaces the text of a field the way a user does: everything selected, then typed over.
    static void riscrivi(QWidget* window, const QString& field, const QString& text)
    {
        auto* f = window->findChild<QLineEdit*>(field);
        QVERIFY2(f, qPrintable(field));
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, text);
    }

    // Login with the password given; the start screen follows when it is right.
    void accedi(const QString& password = kPassword.toLower())
    {
        digita(fin().frmPassword, QStringLiteral("txtPassword"), password);
        clicca(fin().frmPassword, QStringLiteral("cmdOK"));
    }

    // From the start screen through the open-diary window into the editor.
    void apriDiario(const QString& entry)
    {
        clicca(fin().frmAvvio, QStringLiteral("btnApri"));
        QCOMPARE(finestreVisibili(), QStringList { QStringLiteral("frmApriArchivio") });
        auto* list = fin().frmApriArchivio->findChild<QListWidget*>(QStringLiteral("lstFiles"));
        const QList<QListWidgetItem*> found = list->findItems(entry, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        list->setCurrentItem(found.first());
        clicca(fin().frmApriArchivio, QStringLiteral("btnApri"));
        QCOMPARE(finestreVisibili(), QStringList { QStringLiteral("frmDiario") });
    }

    // Login and the diary open in the editor, the way a user gets there.
    void finoAllEditor(const QString& entry)
    {
        accedi();
        QCOMPARE(finestreVisibili(), QStringList { QStringLiteral("frmAvvio") });
        apriDiario(entry);
    }

    // Clicks an editor command that opens a window on demand, and lets `drive` work that window
    // before it is closed. Gives the class name of the window that opened.
    QString apriDaEditor(const QString& command, const std::function<void(QDialog*)>& drive)
    {
        QString opened;
        ui::impostaGestoreModale([&](QDialog* d) {
            opened = QString::fromLatin1(d->metaObject()->className());
            if (drive)
                drive(d);
        });
        clicca(fin().frmDiario, command);
        ui::impostaGestoreModale({});
        return opened;
    }
};
