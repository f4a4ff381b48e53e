/*
 * Helpers for the list and export tests. EditorFinto keeps one text per field, indexed by field
 * number, and counts its writes. scheda fills one record, and scriviArchivio writes such records
 * back to back, encoded as the program encodes them. contenuto reads a whole file back so a test
 * can compare bytes.
 */
#pragma once

// What the list and export window tests share: an editor stand-in and diaries written record by
// record into a temporary program folder.

#include "data/Scheda.h"
#include "ui/common/EditorScheda.h"

#include <QFile>
#include <QList>
#include <QString>

class EditorFinto : public EditorScheda
{
public:
    // The field number is used as an unchecked std::array index, so it must lie between 0 and
    // kNumeroCampi - 1.
    QString testoCampo(int campo) const override { return campi[size_t(campo)]; }
    void impostaCampo(int campo, const QString& testo) override
    {
        campi[size_t(campo)] = testo;
        // Counts every impostaCampo call, so a test can check how many fields the window wrote and
        // not just their final texts.
        ++scritture;
    }
    QString fileArchivio() const override { return file; }
    QString nomeDiario() const override { return nome; }
    void impostaPosizione(const QString& p) override { posizione = p; }

    std::array<QString, kNumeroCampi> campi;
    QString file;
    QString nome = QStringLiteral("Diario di prova");
    // It starts at "-" so a test can tell whether impostaPosizione was ever called.
    QString posizione = QStringLiteral("-");
    int scritture = 0;
};

// A sheet with the person's data and the fields the list line shows.
inline TScheda scheda(const QString& paziente, const QString& data, const QString& peso, const QString& note = {},
                      const QString& totKcal = QStringLiteral("1500"))
{
    TScheda s;
    s[Paziente] = paziente;
    s[Sesso] = QStringLiteral("M");
    s[DataNasc] = QStringLiteral("01/02/1970");
    s[Statura] = QStringLiteral("178");
    s[Peso] = peso;
    s[Data] = data;
    s[Obiettivo] = QStringLiteral("75,00");
    s[Differenza] = QStringLiteral("5,00");
    s[Colazione_G1] = QStringLiteral("latte e biscotti");
    s[ColKcal_G1] = QStringLiteral("300");
    s[TotKcal_G1] = totKcal;
    s[Girovita] = QStringLiteral("90");
    s[Note] = note;
    return s;
}

// The file is truncated first, so no records from an earlier archive remain after the new ones. It
// returns false if the file cannot be opened or if any record is written short of
// kDimensioneScheda bytes. An empty list leaves an empty file and returns true.
inline bool scriviArchivio(const QString& path, const QList<TScheda>& schede)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const TScheda& s : schede)
        if (f.write(CodificaScheda(s)) != kDimensioneScheda)
            return false;
    return true;
}

inline QByteArray contenuto(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty QByteArray, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
