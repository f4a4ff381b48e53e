#pragma once

#include "data/Scheda.h"
#include "platform/Failure.h"

#include <QFile>
#include <QString>

#include <functional>
#include <memory>
#include <span>

// The diary archive file: a headerless sequence of 2180-byte records.

// Any failure of an archive operation: the file cannot be opened or created, a short read, a
// failed write or close, a path that is too long.
class ArchivioError : public pesalibro::Failure
{
public:
    using pesalibro::Failure::Failure;
};

// A diary with more records than the memory could hold once read: refused before anything is
// allocated, with a message for the user.
class ArchivioTroppoGrande : public ArchivioError
{
public:
    using ArchivioError::ArchivioError;
};

// How long an action waits for another program to release the diary before giving up.
constexpr int kAttesaBloccoMs = 2000;

constexpr int kLunghezzaMassimaPercorso = 259;

// An open archive file. Opened and closed within one user action.
class FileSchede
{
public:
    explicit FileSchede(const QString& path);
    ~FileSchede();
    FileSchede(const FileSchede&) = delete;
    FileSchede& operator=(const FileSchede&) = delete;

    QFile& file() { return m_file; }
    const QString& percorso() const { return m_percorso; }
    qint64 posizione = 0; // current record number
    bool scritto = false; // a write happened: the close must reach storage
    int blocco = 0; // the lock held until the close: 0, LOCK_SH (reading) or LOCK_EX (writing)
    int attesaBloccoMs = kAttesaBloccoMs; // how long another program's lock is waited for

private:
    QString m_percorso;
    QFile m_file;
};

// Opens the archive for reading and writing, creating a missing file empty; never empties an
// existing file. Only a regular file is opened: a folder, a FIFO or a device in its place is a
// failure, found without waiting; so is a symbolic link whose target is missing or lies outside
// the diary's folder, which the program never writes through. Throws ArchivioError.
std::unique_ptr<FileSchede> ApriSchede(const QString& path);
// Opens an existing archive for reading alone, for a look that must leave the file as it is: a
// missing file is a failure and is never created; otherwise the same refusals as ApriSchede. The
// reads take the same shared lock; a write to a file opened this way fails before any lock is
// taken. Throws ArchivioError.
std::unique_ptr<FileSchede> ApriSchedeInLettura(const QString& path);
// The number of complete records. The first read of an action (this or LeggiScheda) takes a
// shared lock on the file, held until ChiudiSchede: a reader never sees a record half-way through
// another program's overwrite. A lock held by another program is waited for at most
// kAttesaBloccoMs, then the read fails with ArchivioError.
qint64 NumeroSchede(FileSchede& f);
// Throws ArchivioTroppoGrande when `schede` records, taking `bytePerScheda` bytes of memory each
// once read, could not all be held: more than half of the physical memory (or of the address
// space the process may use), or more rows than a list can show. Costs nothing else.
void ControllaMemoriaSchede(qint64 schede, qint64 bytePerScheda);
// The 2180 bytes of record k; throws when fewer are there.
QByteArray LeggiScheda(FileSchede& f, qint64 k);
// Reads record k into buffer (kDimensioneScheda bytes) without allocating.
void LeggiScheda(FileSchede& f, qint64 k, char* buffer);
// Reads the `quante` records from k on into buffer (quante * kDimensioneScheda bytes) in one read,
// under the same shared lock: a long diary is read in large blocks instead of record by record.
// Throws when fewer are there.
void LeggiSchede(FileSchede& f, qint64 k, qint64 quante, char* buffer);
// The `quante` records from k on with only the listed fields read, `perBlocco` records at a time:
// each block is read into buffer (perBlocco * kDimensioneScheda bytes), every field at its place in
// its record and the other bytes left as they are, then handed to consuma(primo, n) with its first
// record number and its number of records. The file is mapped instead of copied whole, so a long
// diary costs the bytes of these fields, not of its records. Throws like LeggiSchede, also when
// another program shortens the file while it is read, after the blocks read before. Once the
// shared lock is held (after NumeroSchede), several threads may call it at once on one file.
void LeggiCampiSchede(FileSchede& f, qint64 k, qint64 quante, std::span<const Campo> campi, char* buffer,
    qint64 perBlocco, const std::function<void(qint64 primo, qint64 n)>& consuma);
// Writes record k (0 <= k <= n), replacing it or adding it when k = n. The first write of an action
// takes an exclusive advisory lock on the file, held until ChiudiSchede, so that two programs
// sharing a diary never write at the same moment, nor read while the other writes. A lock held by
// another program is waited for at most kAttesaBloccoMs; then the write fails with ArchivioError
// and nothing is written.
void ScriviScheda(FileSchede& f, qint64 k, const QByteArray& record);
// Writes the record after the last complete one; returns its 1-based position. The count is taken
// under the write lock, so concurrent appends each get their own record.
qint64 AccodaScheda(FileSchede& f, const QByteArray& record);
// Closes the file. After a write the data is flushed to storage first, and a failure of that
// flush is reported: a save is never taken as done before the record is on disk.
void ChiudiSchede(FileSchede& f);
