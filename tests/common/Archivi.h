#pragma once

// What the list and export window tests share: the editor stand-in and the sheets their diaries
// are written from (with campioni::scriviDiario, into a temporary program folder).

#include "common/Campioni.h"
#include "common/EditorFinto.h"
#include "data/Scheda.h"

#include <QString>

// A sheet with the person's data and the fields the list line shows.
inline TScheda scheda(const QString& paziente, const QString& data, const QString& peso, const QString& note = {},
    const QString& totKcal = QStringLiteral("1500"))
{
    return campioni::Scheda()
        .con(Paziente, paziente)
        .con(DataNasc, QStringLiteral("01/02/1970"))
        .con(Statura, QStringLiteral("178"))
        .senza({ Recapito, Attivita })
        .con(Peso, peso)
        .con(Data, data)
        .con(Differenza, QStringLiteral("5,00"))
        .senzaPasti()
        .pasto(Colazione_G1, QStringLiteral("latte e biscotti"), QStringLiteral("300"))
        .con(TotKcal_G1, totKcal)
        .con(Girovita, QStringLiteral("90"))
        .con(Note, note);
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
