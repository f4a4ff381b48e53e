/*
 * A test fixture that builds a fresh diary editor over a temporary program folder, with message
 * boxes sent to a fake and today's date fixed by oggi(). crea() must run first, and mostra() only
 * after it. crea() rebuilds the Finestre, points its frmAvvio and frmDiario at this fixture's
 * start screen and editor, installs the substitutes, and sets the diary to Prova.dia and Prova.ini
 * in the folder. chiudi() destroys the editor first, then the folder, then the substitutes.
 * scheda(k) and scriviArchivio(n) give tests a known archive of sheets 1..n to compare against.
 */
#pragma once

// A fresh editor on a diary in a temporary program folder, message boxes answered by a fake,
// today fixed, and the window shown and active.

#include "common/Campioni.h"
#include "common/Finti.h"
#include "common/SeamGuard.h"
#include "data/Archivio.h"
#include "data/Impostazioni.h"
#include "data/Scheda.h"
#include "platform/gui/MessageBoxes.h"
#include "ui/avvio/TfrmAvvio.h"
#include "ui/common/Aperture.h"
#include "ui/common/Finestre.h"
#include "ui/common/Modale.h"
#include "ui/diario/TfrmDiario.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

struct AmbienteDiario
{
    std::unique_ptr<QTemporaryDir> cartella;
    Finestre finestre;
    // Built once with the fixture, so crea() hides it and points the fresh Finestre at it rather
    // than making a new one.
    TfrmAvvio avvio { finestre };
    pesalibro::FakeMessageBoxes messaggi;
    std::optional<SeamGuard> seams;
    std::unique_ptr<TfrmDiario> editor;

    // Fed to the substitutes in crea(), so every "today" the editor reads is 9 December 2024.
    static QDate oggi() { return QDate(2024, 12, 9); }

    QString percorso(const QString& nome) const { return cartella->filePath(nome); }
    QString archivio() const { return percorso(QStringLiteral("Prova.dia")); }
    QString profilo() const { return percorso(QStringLiteral("Prova.ini")); }

    // Builds the editor; the window is shown by mostra().
    void crea()
    {
        cartella = std::make_unique<QTemporaryDir>();
        QVERIFY(cartella->isValid());
        finestre = Finestre {};
        finestre.cartella = Finestre::cartellaConSeparatore(cartella->path());
        // The fake's records and queued answers are cleared, because the fake outlives each test.
        messaggi.mostrati.clear();
        messaggi.risposte.clear();
        avvio.hide();
        avvio.setObjectName(QStringLiteral("frmAvvio"));
        finestre.frmAvvio = &avvio;
        // The substitutes are installed before the editor is constructed, so its constructor
        // already sees the fake messages and the fixed date.
        seams.emplace(Sostituti { .messaggi = &messaggi, .oggi = [] { return oggi(); } });
        editor = std::make_unique<TfrmDiario>(finestre);
        finestre.frmDiario = editor.get();
        // This only sets the paths: mostraSenzaProfilo shows that neither file exists until
        // something writes it.
        editor->impostaDiario(archivio(), profilo(), QStringLiteral("Prova"));
    }

    void mostra()
    {
        editor->show();
        QVERIFY(QTest::qWaitForWindowActive(editor.get()));
    }

    void chiudi()
    {
        // The editor goes first so it is destroyed while its folder and substitutes still exist.
        editor.reset();
        cartella.reset();
        seams.reset();
    }

    QLineEdit* campo(const QString& nome) const { return editor->findChild<QLineEdit*>(nome); }
    QLineEdit* campo(int c) const { return editor->campo(c); }
    QString testo(int c) const { return editor->campo(c)->text(); }
    QLabel* etichetta(const QString& nome) const { return editor->findChild<QLabel*>(nome); }
    QString posizione() const { return etichetta(QStringLiteral("lblPosizione"))->text(); }
    QString focus() const
    {
        QWidget* w = QApplication::focusWidget();
        // Returns an empty string when no widget has focus, so tests compare against an object
        // name without a null check.
        return w ? w->objectName() : QString();
    }

    void clicca(const QString& nome)
    {
        QWidget* w = editor->findChild<QWidget*>(nome);
        QVERIFY2(w, qPrintable(nome));
        // Clicks the widget's centre; QVERIFY2 reports the missing name and returns before the
        // null widget is used.
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }

    // A sheet whose every field says which sheet it is.
    static TScheda scheda(int k)
    {
        // Every field carries k, so a mismatch shows which sheet was read; for example k = 3 gives
        // Sesso "F", Peso "83,50", Data "13/11/2024" and Differenza "8,50".
        return campioni::Scheda()
            .con(Paziente, QStringLiteral("Persona %1").arg(k))
            .con(Sesso, k % 2 ? QStringLiteral("F") : QStringLiteral("M"))
            .con(Statura, QStringLiteral("17%1").arg(k))
            .con(Recapito, QStringLiteral("555-%1").arg(k))
            .con(Peso, QStringLiteral("8%1,50").arg(k))
            .con(Data, QStringLiteral("%1/11/2024").arg(10 + k))
            .con(Differenza, QStringLiteral("%1,50").arg(5 + k))
            .senzaPasti()
            .pasto(Colazione_G1, QStringLiteral("Latte %1").arg(k), QString::number(100 * k))
            .con(TotKcal_G1, QString::number(100 * k))
            .con(Attivita, QStringLiteral("Corsa %1").arg(k))
            .con(Girovita, QStringLiteral("9%1").arg(k))
            .con(Note, QStringLiteral("Nota %1").arg(k));
    }

    // The diary of sheets 1..n.
    void scriviArchivio(int n) const { QVERIFY(campioni::scriviDiario(archivio(), 1, n, scheda)); }
    // Reads the whole archive back into sheets, for comparison with scheda(k) or with the screen.
    QList<TScheda> leggiArchivio() const { return campioni::schedeDi(contenuto(archivio())); }
};
