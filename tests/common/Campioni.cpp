/*
 * Builds sample diary sheets and turns them into diary bytes or files. A `Scheda` starts from a
 * full default day and each chained call overwrites fields of its array. `diario` and
 * `scriviDiario` ask a `Ricetta` for each sheet number and append the sheets' `CodificaScheda`
 * records back to back. `schedeDi` cuts such bytes into `kDimensioneScheda` records again.
 */
#include "common/Campioni.h"

#include <QFile>

#include <unistd.h>

namespace campioni {

Scheda::Scheda()
{
    m_scheda[Paziente] = QStringLiteral("Rossi Mario");
    m_scheda[Sesso] = QStringLiteral("M");
    m_scheda[DataNasc] = QStringLiteral("01/03/1975");
    m_scheda[Statura] = QStringLiteral("175");
    m_scheda[Recapito] = QStringLiteral("0461 123456");
    m_scheda[Obiettivo] = QStringLiteral("75,00");
    pasto(Colazione_G1, QStringLiteral("Caffè, due fette biscottate con marmellata, una spremuta d'arancia"),
        QStringLiteral("350"));
    pasto(Spuntino_G1, {}, QStringLiteral("0"));
    pasto(Pranzo_G1, QStringLiteral("Risotto alla milanese, insalata mista, una mela"), QStringLiteral("700"));
    pasto(Merenda_G1, {}, QStringLiteral("0"));
    pasto(Cena_G1, QStringLiteral("Orata alla griglia con verdure, pane integrale"), QStringLiteral("600"));
    m_scheda[TotKcal_G1] = QStringLiteral("1650");
    m_scheda[Attivita] = QStringLiteral("Camminata di 40 minuti");
    giorno(0);
}

Scheda& Scheda::con(int campo, const QString& testo)
{
    m_scheda[campo] = testo;
    return *this;
}

Scheda& Scheda::senza(std::initializer_list<int> campi)
{
    for (int campo : campi)
        m_scheda[campo].clear();
    return *this;
}

Scheda& Scheda::pasto(int pasto, const QString& testo, const QString& kcal)
{
    m_scheda[pasto] = testo;
    // Relies on the kcal fields being laid out in the same order as the meals, so a meal's offset
    // from `Colazione_G1` picks its kcal field.
    m_scheda[ColKcal_G1 + (pasto - Colazione_G1)] = kcal;
    return *this;
}

Scheda& Scheda::senzaPasti()
{
    // Clears the whole range from `Colazione_G1` through `TotKcal_G1`, inclusive, so the day's
    // total goes as well.
    for (int campo = Colazione_G1; campo <= TotKcal_G1; ++campo)
        m_scheda[campo].clear();
    return *this;
}

Scheda& Scheda::giorno(int i)
{
    const QLatin1Char zero('0');
    // For i = 30, the weight is 80,30, the date 03/02/1990, the difference 5,30 and the waist 85.
    // For i = 3, the difference is -2,03.
    m_scheda[Peso] = QStringLiteral("%1,%2").arg(70 + i % 20).arg(i % 100, 2, 10, zero);
    m_scheda[Data] = QStringLiteral("%1/%2/%3")
                         .arg(1 + i % 28, 2, 10, zero)
                         .arg(1 + (i / 28) % 12, 2, 10, zero)
                         .arg(1990 + i / 336);
    m_scheda[Differenza] = QStringLiteral("%1,%2").arg(i % 20 - 5).arg(i % 100, 2, 10, zero);
    m_scheda[Girovita] = QString::number(85 + i % 10);
    m_scheda[Note] = QStringLiteral("Nota del giorno %1").arg(i);
    return *this;
}

Scheda& Scheda::data(const QDate& giorno)
{
    m_scheda[Data] = giorno.toString(QStringLiteral("dd/MM/yyyy"));
    return *this;
}

Scheda& Scheda::peso(double kg)
{
    // 82.5 becomes "82,50": two decimals, with a comma as separator.
    m_scheda[Peso] = QString::number(kg, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    return *this;
}

QByteArray diario(int primo, int ultimo, const Ricetta& ricetta)
{
    QByteArray bytes;
    for (int k = primo; k <= ultimo; ++k)
        bytes += CodificaScheda(ricetta(k));
    return bytes;
}

bool scriviDiario(const QString& path, int primo, int ultimo, const Ricetta& ricetta, Scrittura scrittura)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    constexpr int kPerBlocco = 512;
    QByteArray blocco;
    for (int k = primo; k <= ultimo; ++k) {
        blocco += CodificaScheda(ricetta(k));
        // Flushes every 512 records and at the last sheet. For 0..1000 it writes at k = 511 and k
        // = 1000. When ultimo < primo the file is left truncated to empty.
        if ((k - primo + 1) % kPerBlocco == 0 || k == ultimo) {
            if (f.write(blocco) != blocco.size())
                return false;
            blocco.clear();
        }
    }
    if (!f.flush())
        return false;
    // Semplice short-circuits. Durevole also needs fsync on the open descriptor to succeed.
    return scrittura == Scrittura::Semplice || ::fsync(f.handle()) == 0;
}

bool scriviDiario(const QString& path, const QList<TScheda>& schede, Scrittura scrittura)
{
    // An empty list gives ultimo = -1 and so an empty file.
    return scriviDiario(
        path, 0, int(schede.size()) - 1, [&](int k) { return schede[k]; }, scrittura);
}

QList<TScheda> schedeDi(const QByteArray& diario)
{
    QList<TScheda> out;
    // Stops when a full record no longer fits, so trailing bytes are ignored.
    for (qsizetype off = 0; off + kDimensioneScheda <= diario.size(); off += kDimensioneScheda)
        out.append(DecodificaScheda(diario.constData() + off));
    return out;
}

} // namespace campioni

QByteArray contenuto(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool scriviFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}
