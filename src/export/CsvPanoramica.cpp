#include "export/CsvPanoramica.h"

#include <QIODevice>

namespace panoramica {
namespace {

QByteArray cella(const QString& testo)
{
    QByteArray b = testo.toUtf8();
    if (b.contains(';') || b.contains('"') || b.contains('\r') || b.contains('\n')) {
        b.replace("\"", "\"\"");
        b = '"' + b + '"';
    }
    return b;
}

QByteArray riga(const QStringList& celle)
{
    QByteArray b;
    for (qsizetype i = 0; i < celle.size(); ++i) {
        if (i > 0)
            b += ';';
        b += cella(celle.at(i));
    }
    return b + "\r\n";
}

} // namespace

QByteArray Csv(const QList<Riga>& righe)
{
    QByteArray out("\xEF\xBB\xBF");
    QStringList celle;
    for (int c = 0; c < kNumeroColonne; ++c)
        celle << Intestazione(c);
    out += riga(celle);
    for (const Riga& r : righe) {
        celle.clear();
        for (int c = 0; c < kNumeroColonne; ++c)
            celle << Testo(r, c);
        out += riga(celle);
    }
    return out;
}

bool ScriviCsv(QIODevice& device, const QList<Riga>& righe)
{
    const QByteArray dati = Csv(righe);
    return device.write(dati) == dati.size();
}

} // namespace panoramica
