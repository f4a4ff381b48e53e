#include "data/CopieSicurezza.h"

#include "data/Archivio.h"
#include "data/Scheda.h"
#include "platform/Cp1252.h"
#include "platform/Failure.h"
#include "platform/SafeRead.h"
#include "platform/SafeWrite.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <zlib.h>

#include <algorithm>
#include <optional>

#include <unistd.h>

namespace copie {
namespace {

constexpr qint64 kBlocco = 64 * 1024;
// A profile is a few lines; anything larger is not one of ours.
constexpr qint64 kLimiteProfilo = 64 * 1024;
// Far above any diary a person keeps (a sheet a day for a lifetime is under 100 MB), low enough
// that a damaged or hostile copy cannot fill the memory or the disk.
constexpr qint64 kLimiteDiario = qint64(512) * 1024 * 1024;

const QString kSuffissoCopia = QStringLiteral(".dia.gz");

QString percorsoProfilo(const QString& fileDiario)
{
    return fileDiario.chopped(4) + QStringLiteral(".ini");
}

QString nomeDiario(const QString& fileDiario)
{
    return QFileInfo(fileDiario).fileName().chopped(4);
}

// The day a copy's file name stands for, or an invalid date for any other file.
QDate giornoDi(const QString& fileName)
{
    if (!fileName.endsWith(kSuffissoCopia))
        return {};
    return QDate::fromString(fileName.chopped(kSuffissoCopia.size()), QStringLiteral("yyyy-MM-dd"));
}

// The copies in a diary's folder, the most recent first.
QList<QDate> giorniConCopia(const QString& dir)
{
    QList<QDate> giorni;
    const QStringList names = QDir(dir).entryList({ QStringLiteral("*") + kSuffissoCopia }, QDir::Files);
    for (const QString& name : names) {
        const QDate d = giornoDi(name);
        if (d.isValid() && name == nomeCopia(d))
            giorni.append(d);
    }
    std::sort(giorni.begin(), giorni.end(), std::greater<>());
    return giorni;
}

void rimuoviVecchie(const QString& dir)
{
    const QList<QDate> giorni = giorniConCopia(dir);
    for (qsizetype i = kGiorniConservati; i < giorni.size(); ++i) {
        const QString base = dir + QLatin1Char('/') + giorni[i].toString(QStringLiteral("yyyy-MM-dd"));
        QFile::remove(base + kSuffissoCopia);
        QFile::remove(base + QStringLiteral(".ini"));
    }
}

// The bytes of a small regular file, empty when there is none, nothing when it cannot be read.
std::optional<QByteArray> leggiPiccolo(const QString& path, qint64 limite)
{
    pesalibro::SmallFile f = pesalibro::readSmallFile(path, limite);
    if (f.status == pesalibro::SmallFile::Status::Unreadable)
        return std::nullopt;
    return std::move(f.bytes);
}

// The diary compressed, or nothing when it cannot be read.
std::optional<QByteArray> diarioCompresso(const QString& fileDiario)
{
    QByteArray gz;
    QBuffer out(&gz);
    out.open(QIODevice::WriteOnly);
    const QFileInfo info(fileDiario);
    if (!info.exists()) {
        QBuffer vuoto;
        vuoto.open(QIODevice::ReadOnly);
        return comprimi(vuoto, out) ? std::optional(gz) : std::nullopt;
    }
    // Only a regular file of a diary's size is read: a device or a pipe in its place would never end,
    // and a huge (sparse) file would hold up the save for minutes.
    if (!info.isFile() || info.size() > kLimiteDiario)
        return std::nullopt;
    QFile diario(fileDiario);
    if (!diario.open(QIODevice::ReadOnly) || !comprimi(diario, out))
        return std::nullopt;
    return gz;
}

} // namespace

QString cartellaCopie(const QString& cartella, const QString& nome)
{
    return cartella + kCartellaCopie + '/' + nome;
}

QString nomeCopia(const QDate& giorno)
{
    return giorno.toString(QStringLiteral("yyyy-MM-dd")) + kSuffissoCopia;
}

bool comprimi(QIODevice& in, QIODevice& out)
{
    z_stream z {};
    // 15 window bits plus 16: a gzip header and trailer around the deflate data.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    QByteArray input(kBlocco, Qt::Uninitialized);
    QByteArray output(kBlocco, Qt::Uninitialized);
    bool ok = true;
    int flush = Z_NO_FLUSH;
    while (ok && flush != Z_FINISH) {
        const qint64 n = in.read(input.data(), kBlocco);
        if (n < 0) {
            ok = false;
            break;
        }
        flush = n == 0 ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = reinterpret_cast<Bytef*>(input.data());
        z.avail_in = uInt(n);
        do {
            z.next_out = reinterpret_cast<Bytef*>(output.data());
            z.avail_out = uInt(kBlocco);
            if (deflate(&z, flush) == Z_STREAM_ERROR) {
                ok = false;
                break;
            }
            const qint64 have = kBlocco - z.avail_out;
            if (have > 0 && out.write(output.constData(), have) != have)
                ok = false;
        } while (ok && z.avail_out == 0);
    }
    deflateEnd(&z);
    return ok;
}

bool decomprimi(QIODevice& in, const std::function<bool(const char*, qint64)>& ricevi, qint64 limite)
{
    z_stream z {};
    if (inflateInit2(&z, 15 + 16) != Z_OK)
        return false;
    QByteArray input(kBlocco, Qt::Uninitialized);
    QByteArray output(kBlocco, Qt::Uninitialized);
    qint64 totale = 0;
    int rc = Z_OK;
    bool ok = true;
    while (ok && rc != Z_STREAM_END) {
        const qint64 n = in.read(input.data(), kBlocco);
        if (n <= 0) {
            ok = false; // a read error, or the member ends too soon
            break;
        }
        z.next_in = reinterpret_cast<Bytef*>(input.data());
        z.avail_in = uInt(n);
        while (ok && rc != Z_STREAM_END && (z.avail_in > 0 || z.avail_out == 0)) {
            z.next_out = reinterpret_cast<Bytef*>(output.data());
            z.avail_out = uInt(kBlocco);
            rc = inflate(&z, Z_NO_FLUSH);
            if (rc == Z_BUF_ERROR)
                break; // everything read has been used: more input is needed
            if (rc != Z_OK && rc != Z_STREAM_END) {
                ok = false;
                break;
            }
            const qint64 have = kBlocco - z.avail_out;
            totale += have;
            if (totale > limite || (have > 0 && !ricevi(output.constData(), have)))
                ok = false;
        }
    }
    // Nothing may follow the member: a copy is exactly one.
    if (ok && (z.avail_in > 0 || !in.atEnd()))
        ok = false;
    inflateEnd(&z);
    return ok;
}

EsitoCopia CopiaDelGiorno(const QString& cartella, const QString& fileDiario, const QDate& giorno)
{
    const QString dir = cartellaCopie(cartella, nomeDiario(fileDiario));
    const QString copia = dir + QLatin1Char('/') + nomeCopia(giorno);
    if (QFileInfo::exists(copia))
        return EsitoCopia::GiaPresente;
    if (!QDir().mkpath(dir))
        return EsitoCopia::NonRiuscita;
    const std::optional<QByteArray> gz = diarioCompresso(fileDiario);
    const std::optional<QByteArray> profilo = leggiPiccolo(percorsoProfilo(fileDiario), kLimiteProfilo);
    if (!gz || !profilo)
        return EsitoCopia::NonRiuscita;
    // The profile first: the diary's copy is what marks the day as done.
    const QString copiaProfilo = dir + QLatin1Char('/') + giorno.toString(QStringLiteral("yyyy-MM-dd")) + ".ini";
    if (!profilo->isEmpty() && !pesalibro::writeFileAtomically(copiaProfilo, *profilo))
        return EsitoCopia::NonRiuscita;
    if (!pesalibro::writeFileAtomically(copia, *gz)) {
        QFile::remove(copiaProfilo);
        return EsitoCopia::NonRiuscita;
    }
    rimuoviVecchie(dir);
    return EsitoCopia::Fatta;
}

bool HaCopie(const QString& cartella, const QString& nome)
{
    return !giorniConCopia(cartellaCopie(cartella, nome)).isEmpty();
}

QList<Copia> ElencoCopie(const QString& cartella, const QString& nome)
{
    const QString dir = cartellaCopie(cartella, nome);
    QList<Copia> out;
    for (const QDate& giorno : giorniConCopia(dir)) {
        Copia c;
        c.giorno = giorno;
        c.file = dir + QLatin1Char('/') + nomeCopia(giorno);
        QFile f(c.file);
        // The last complete record is kept as the bytes go by; an unfinished record at the end is no sheet.
        QByteArray ultimo(kDimensioneScheda, Qt::Uninitialized);
        QByteArray parziale;
        qint64 totale = 0;
        const auto ricevi = [&](const char* data, qint64 n) {
            totale += n;
            parziale.append(data, n);
            if (parziale.size() >= kDimensioneScheda) {
                const qsizetype completi = parziale.size() / kDimensioneScheda * kDimensioneScheda;
                std::copy_n(parziale.constData() + completi - kDimensioneScheda, kDimensioneScheda, ultimo.data());
                parziale.remove(0, completi);
            }
            return true;
        };
        c.leggibile = QFileInfo(c.file).isFile() && f.open(QIODevice::ReadOnly) && decomprimi(f, ricevi, kLimiteDiario);
        if (c.leggibile) {
            c.schede = totale / kDimensioneScheda;
            if (c.schede > 0) {
                const auto campo = [&](int k) {
                    const std::string_view bytes = BytesCampo(ultimo.constData(), k);
                    return cp1252::decode(bytes.data(), int(bytes.size()));
                };
                c.dataUltima = campo(Data);
                c.pesoUltimo = campo(Peso);
            }
        }
        out.append(c);
    }
    return out;
}

QString NomeRipristino(const QString& cartella, const QString& nome, const QDate& giorno)
{
    const QString base = QStringLiteral("%1 (copia del %2)").arg(nome, giorno.toString(QStringLiteral("dd-MM-yyyy")));
    const auto libero = [&](const QString& n) {
        return !QFileInfo::exists(cartella + n + QStringLiteral(".dia"))
            && !QFileInfo::exists(cartella + n + QStringLiteral(".ini"));
    };
    QString candidato = base;
    for (int k = 2; !libero(candidato); ++k)
        candidato = QStringLiteral("%1 (%2)").arg(base).arg(k);
    return candidato;
}

QString RipristinaCopia(const QString& cartella, const QString& nome, const Copia& copia)
{
    const QString nuovo = NomeRipristino(cartella, nome, copia.giorno);
    const QString fileDiario = cartella + nuovo + QStringLiteral(".dia");
    const QString fileProfilo = cartella + nuovo + QStringLiteral(".ini");
    const auto fallisci
        = [&](const QString& what) { throw pesalibro::Failure(QStringLiteral("%1: %2").arg(what, fileDiario)); };
    if (fileDiario.size() > kLunghezzaMassimaPercorso)
        fallisci(QStringLiteral("Percorso troppo lungo"));

    const QString copiaProfilo = copia.file.chopped(kSuffissoCopia.size()) + QStringLiteral(".ini");
    const std::optional<QByteArray> profilo = leggiPiccolo(copiaProfilo, kLimiteProfilo);
    if (!profilo)
        fallisci(QStringLiteral("Impossibile leggere il profilo della copia"));

    QFile gz(copia.file);
    if (!QFileInfo(copia.file).isFile() || !gz.open(QIODevice::ReadOnly))
        fallisci(QStringLiteral("Impossibile leggere la copia"));
    QSaveFile out(fileDiario);
    if (!out.open(QIODevice::WriteOnly))
        fallisci(QStringLiteral("Impossibile creare il diario"));
    const auto scrivi = [&](const char* data, qint64 n) { return out.write(data, n) == n; };
    if (!decomprimi(gz, scrivi, kLimiteDiario) || !out.flush() || ::fsync(out.handle()) != 0) {
        out.cancelWriting();
        fallisci(QStringLiteral("Impossibile ripristinare la copia"));
    }
    if (!profilo->isEmpty() && !pesalibro::writeFileAtomically(fileProfilo, *profilo)) {
        out.cancelWriting();
        fallisci(QStringLiteral("Impossibile scrivere il profilo"));
    }
    // The diary last: a diary in the list always has its profile.
    if (!out.commit()) {
        QFile::remove(fileProfilo);
        fallisci(QStringLiteral("Impossibile creare il diario"));
    }
    return nuovo;
}

} // namespace copie
