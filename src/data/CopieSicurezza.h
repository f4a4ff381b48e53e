#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

class QIODevice;

// The daily copies of the diaries: before the first write of a day a diary is stored, as it was,
// gzip-compressed, in "Copie di sicurezza/<name>/<yyyy-mm-dd>.dia.gz" in the program folder, its
// profile beside it as "<yyyy-mm-dd>.ini". The most recent days are kept, the older ones removed.
namespace copie {

inline const QString kCartellaCopie = QStringLiteral("Copie di sicurezza");
inline constexpr int kGiorniConservati = 14;

// "<program folder>/Copie di sicurezza/<name>"; the program folder ends with '/'.
QString cartellaCopie(const QString& cartella, const QString& nome);
// "2024-12-09.dia.gz"
QString nomeCopia(const QDate& giorno);

// Compresses everything `in` gives into one gzip member written to `out`, which a plain gunzip
// turns back into the same bytes. False when reading, compressing or writing fails.
bool comprimi(QIODevice& in, QIODevice& out);
// Decompresses one whole gzip member from `in`, handing the bytes to `ricevi` as they come, at
// most `limite` of them. False for anything but a complete, intact member with nothing after it,
// when the bytes would pass the limit, or when `ricevi` says stop.
bool decomprimi(QIODevice& in, const std::function<bool(const char*, qint64)>& ricevi, qint64 limite);

enum class EsitoCopia {
    Fatta, // the day's copy has been written now
    GiaPresente, // the diary already has a copy of this day
    NonRiuscita, // no copy could be written; nothing half-written is left
};

// Stores the diary at `fileDiario` (with its profile, the same path ending in ".ini") as the copy
// of `giorno`, unless that day already has one, then removes the copies beyond the most recent
// kGiorniConservati days. A missing diary is stored as an empty one.
EsitoCopia CopiaDelGiorno(const QString& cartella, const QString& fileDiario, const QDate& giorno);

// One copy of a diary as the list of copies shows it.
struct Copia
{
    QDate giorno;
    QString file; // the .dia.gz
    bool leggibile = false;
    qint64 schede = 0;
    QString dataUltima; // the date and the weight of the last sheet, trimmed
    QString pesoUltimo;
};

// Whether the diary has at least one copy; cheap enough for every change of selection.
bool HaCopie(const QString& cartella, const QString& nome);
// The diary's copies, the most recent first; a copy that cannot be decompressed whole is listed
// as not readable.
QList<Copia> ElencoCopie(const QString& cartella, const QString& nome);

// The name a restored copy takes: "<name> (copia del dd-mm-yyyy)", with " (2)", " (3)"... added
// while a diary or a profile of that name exists. (A file name cannot hold the '/' of a date.)
QString NomeRipristino(const QString& cartella, const QString& nome, const QDate& giorno);
// Writes the copy as a new diary, with the profile stored beside it, and returns the new diary's
// name. Never touches an existing diary. Throws pesalibro::Failure when the copy cannot be read or
// the new files cannot be written; nothing is then left behind.
QString RipristinaCopia(const QString& cartella, const QString& nome, const Copia& copia);

} // namespace copie
