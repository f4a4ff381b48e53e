#pragma once

// What the list and export window tests share: the editor stand-in and diaries written record by
// record into a temporary program folder.

#include "common/EditorFinto.h"
#include "data/Scheda.h"

#include <QFile>
#include <QList>
#include <QString>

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
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

#include "report/PreparedReport.h"

#include <QStringList>

// Prepared pages as comparable text: every item of every page with its place, style and lines.
inline QStringList descriviStampa(const report::PreparedReport& r)
{
    QStringList out { r.title };
    for (const report::PreparedPage& page : r.pages) {
        out << QStringLiteral("page %1x%2 %3")
                   .arg(page.paperMm.width())
                   .arg(page.paperMm.height())
                   .arg(int(page.orientation));
        for (const report::PreparedItem& item : page.items) {
            out << QStringLiteral("%1 %2 [%3 %4 %5 %6] %7 %8 %9 %10 top %11")
                       .arg(int(item.kind))
                       .arg(item.name)
                       .arg(item.box.x())
                       .arg(item.box.y())
                       .arg(item.box.width())
                       .arg(item.box.height())
                       .arg(item.fill.name(), item.frame.name(), item.style.family)
                       .arg(item.style.pointSize)
                       .arg(item.firstLineTop);
            out << item.text();
        }
    }
    return out;
}

// All the list lines a prepared list report prints, page after page.
inline QStringList righeStampate(const report::PreparedReport& r)
{
    QStringList lines;
    for (const report::PreparedPage& page : r.pages)
        for (const report::PreparedItem& item : page.items)
            if (item.name == QLatin1String("txtRiepilogo"))
                lines << item.text();
    return lines;
}
