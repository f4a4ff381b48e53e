#pragma once

// A fresh editor on a diary in a temporary program folder, message boxes answered by a fake,
// today fixed, and the window shown and active.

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
#include <QFile>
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
    TfrmAvvio avvio { finestre };
    pesalibro::FakeMessageBoxes messaggi;
    std::optional<SeamGuard> seams;
    std::unique_ptr<TfrmDiario> editor;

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
        messaggi.mostrati.clear();
        messaggi.risposte.clear();
        avvio.hide();
        avvio.setObjectName(QStringLiteral("frmAvvio"));
        finestre.frmAvvio = &avvio;
        seams.emplace(Sostituti { .messaggi = &messaggi, .oggi = [] { return oggi(); } });
        editor = std::make_unique<TfrmDiario>(finestre);
        finestre.frmDiario = editor.get();
        editor->impostaDiario(archivio(), profilo(), QStringLiteral("Prova"));
    }

    void mostra()
    {
        editor->show();
        QVERIFY(QTest::qWaitForWindowActive(editor.get()));
    }

    void chiudi()
    {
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
        return w ? w->objectName() : QString();
    }

    void clicca(const QString& nome)
    {
        QWidget* w = editor->findChild<QWidget*>(nome);
        QVERIFY2(w, qPrintable(nome));
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }

    // A sheet whose every field says which sheet it is.
    static TScheda scheda(int k)
    {
        TScheda s;
        s[Paziente] = QStringLiteral("Persona %1").arg(k);
        s[Sesso] = k % 2 ? QStringLiteral("F") : QStringLiteral("M");
        s[DataNasc] = QStringLiteral("01/03/1975");
        s[Statura] = QStringLiteral("17%1").arg(k);
        s[Recapito] = QStringLiteral("555-%1").arg(k);
        s[Peso] = QStringLiteral("8%1,50").arg(k);
        s[Data] = QStringLiteral("%1/11/2024").arg(10 + k);
        s[Obiettivo] = QStringLiteral("75,00");
        s[Differenza] = QStringLiteral("%1,50").arg(5 + k);
        s[Colazione_G1] = QStringLiteral("Latte %1").arg(k);
        s[ColKcal_G1] = QStringLiteral("%1").arg(100 * k);
        s[TotKcal_G1] = QStringLiteral("%1").arg(100 * k);
        s[Attivita] = QStringLiteral("Corsa %1").arg(k);
        s[Girovita] = QStringLiteral("9%1").arg(k);
        s[Note] = QStringLiteral("Nota %1").arg(k);
        return s;
    }

    void scriviArchivio(int n) const
    {
        QFile f(archivio());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (int k = 1; k <= n; ++k)
            f.write(CodificaScheda(scheda(k)));
    }

    QList<TScheda> leggiArchivio() const
    {
        QList<TScheda> out;
        QFile f(archivio());
        if (!f.open(QIODevice::ReadOnly))
            return out;
        const QByteArray all = f.readAll();
        for (qsizetype off = 0; off + kDimensioneScheda <= all.size(); off += kDimensioneScheda)
            out.append(DecodificaScheda(all.constData() + off));
        return out;
    }
};
