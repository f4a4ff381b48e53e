#include "data/Panoramica.h"

#include "data/Andamento.h"
#include "data/Archivio.h"
#include "data/Imc.h"
#include "data/Impostazioni.h"
#include "data/Scheda.h"
#include "data/Valori.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace panoramica {
namespace {

// Records read in one go from the end of a diary: a month of daily sheets and a few more.
constexpr qint64 kRecordInCoda = 33;

template <class T> int confrontaValori(const std::optional<T>& a, const std::optional<T>& b)
{
    if (!a || !b)
        return int(!a) - int(!b); // the known value first
    return *a < *b ? -1 : (*b < *a ? 1 : 0);
}

// Fills the row from the open diary, every read under the one shared lock the first read takes.
// Throws ArchivioError.
void leggi(FileSchede& f, Riga& r, const QDate& oggi)
{
    r.schede = NumeroSchede(f);
    if (r.schede == 0)
        return;
    char record[kDimensioneScheda];
    LeggiScheda(f, 0, record);
    r.primaData = impostazioni::leggiData(BytesCampo(record, Data));
    // The last records in one read: the last one, and in a daily diary the one 30 days before it.
    const qint64 inizioCoda = std::max<qint64>(0, r.schede - kRecordInCoda);
    QByteArray coda(qsizetype(r.schede - inizioCoda) * kDimensioneScheda, Qt::Uninitialized);
    LeggiSchede(f, inizioCoda, r.schede - inizioCoda, coda.data());
    auto inCoda = [&](qint64 k) { return coda.constData() + (k - inizioCoda) * kDimensioneScheda; };
    const char* ultimo = inCoda(r.schede - 1);
    r.ultimaData = impostazioni::leggiData(BytesCampo(ultimo, Data));
    r.ultimoPeso = andamento::NumeroPositivo(ultimo, Peso);
    r.obiettivo = andamento::NumeroPositivo(ultimo, Obiettivo);
    if (r.ultimoPeso && r.obiettivo)
        r.differenza = *r.ultimoPeso - *r.obiettivo;
    const std::optional<double> statura = andamento::LeggiStatura(ultimo);
    if (r.ultimoPeso && statura)
        r.imc = IndiceImc(*r.ultimoPeso, *statura);
    if (!r.ultimaData)
        return;
    r.giorniDallUltima = r.ultimaData->daysTo(oggi);
    if (!r.ultimoPeso)
        return;
    // Back from the last record to the first one old enough: within the block read, then, for a
    // diary with more than one sheet a day, record by record. On the way, the earliest weighing
    // within the days, for a diary younger than them.
    const QDate limite = r.ultimaData->addDays(-kGiorniVariazione);
    std::optional<double> primoRecente;
    QDate dataPrimoRecente;
    for (qint64 k = r.schede - 2; k >= 0; --k) {
        const char* rec = record;
        if (k >= inizioCoda)
            rec = inCoda(k);
        else
            LeggiScheda(f, k, record);
        const std::optional<QDate> d = impostazioni::leggiData(BytesCampo(rec, Data));
        if (!d || *d >= *r.ultimaData || (*d > limite && primoRecente && *d > dataPrimoRecente))
            continue;
        const std::optional<double> p = andamento::NumeroPositivo(rec, Peso);
        if (!p)
            continue;
        if (*d <= limite) {
            r.variazione30 = *r.ultimoPeso - *p;
            return;
        }
        primoRecente = p;
        dataPrimoRecente = *d;
    }
    if (primoRecente)
        r.variazione30 = *r.ultimoPeso - *primoRecente;
}

} // namespace

Riga LeggiRiga(const QString& percorso, const QDate& oggi, int attesaMs)
{
    Riga r;
    r.nome = QFileInfo(percorso).fileName();
    if (r.nome.endsWith(QLatin1String(".dia"), Qt::CaseInsensitive))
        r.nome.chop(4);
    try {
        const std::unique_ptr<FileSchede> f = ApriSchedeInLettura(percorso);
        f->attesaBloccoMs = std::clamp(attesaMs, 0, kAttesaBloccoMs);
        leggi(*f, r, oggi);
        ChiudiSchede(*f);
    } catch (const ArchivioError&) {
        // Nothing read before the failure is shown: only the name is known for sure.
        Riga illeggibile;
        illeggibile.nome = r.nome;
        illeggibile.leggibile = false;
        return illeggibile;
    }
    return r;
}

QString Intestazione(int colonna)
{
    static const char* const nomi[kNumeroColonne]
        = { "Diario", "Schede", "Prima scheda", "Ultima scheda", "Ultimo peso (kg)", "Peso obiettivo (kg)",
              "Differenza (kg)", "Ultimi 30 giorni (kg)", "I.M.C.", "Giorni dall'ultima" };
    return colonna >= 0 && colonna < kNumeroColonne ? QString::fromUtf8(nomi[colonna]) : QString();
}

QString Testo(const Riga& r, int colonna)
{
    if (colonna == ColDiario)
        return r.nome;
    if (!r.leggibile)
        return colonna == ColSchede ? QStringLiteral("illeggibile") : QString();
    auto data = [](const std::optional<QDate>& d) { return d ? d->toString(QStringLiteral("dd/MM/yyyy")) : QString(); };
    auto numero = [](const std::optional<double>& v) { return v ? TestoDueDecimali(*v) : QString(); };
    switch (colonna) {
    case ColSchede:
        return QString::number(r.schede);
    case ColPrima:
        return data(r.primaData);
    case ColUltima:
        return data(r.ultimaData);
    case ColPeso:
        return numero(r.ultimoPeso);
    case ColObiettivo:
        return numero(r.obiettivo);
    case ColDifferenza:
        return numero(r.differenza);
    case ColVariazione:
        if (!r.variazione30)
            return QString();
        return (std::round(*r.variazione30 * 100) > 0 ? QStringLiteral("+") : QString())
            + TestoDueDecimali(std::round(*r.variazione30 * 100) == 0 ? 0.0 : *r.variazione30);
    case ColImc:
        return numero(r.imc);
    case ColGiorni:
        return r.giorniDallUltima ? QString::number(*r.giorniDallUltima) : QString();
    }
    return QString();
}

int Confronta(const Riga& a, const Riga& b, int colonna)
{
    auto schede = [](const Riga& r) { return r.leggibile ? std::optional<qint64>(r.schede) : std::nullopt; };
    switch (colonna) {
    case ColDiario:
        return ConfrontaNomi(a.nome, b.nome);
    case ColSchede:
        return confrontaValori(schede(a), schede(b));
    case ColPrima:
        return confrontaValori(a.primaData, b.primaData);
    case ColUltima:
        return confrontaValori(a.ultimaData, b.ultimaData);
    case ColPeso:
        return confrontaValori(a.ultimoPeso, b.ultimoPeso);
    case ColObiettivo:
        return confrontaValori(a.obiettivo, b.obiettivo);
    case ColDifferenza:
        return confrontaValori(a.differenza, b.differenza);
    case ColVariazione:
        return confrontaValori(a.variazione30, b.variazione30);
    case ColImc:
        return confrontaValori(a.imc, b.imc);
    case ColGiorni:
        return confrontaValori(a.giorniDallUltima, b.giorniDallUltima);
    }
    return 0;
}

bool Passa(const Riga& riga, const QString& filtro)
{
    const QString f = Rifila(filtro);
    return f.isEmpty() || MaiuscoloAscii(riga.nome).contains(MaiuscoloAscii(f));
}

} // namespace panoramica
