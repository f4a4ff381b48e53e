#pragma once

#include "data/Scheda.h"
#include "platform/Failure.h"

#include <QFile>
#include <QString>

#include <memory>

// The diary archive file: a headerless sequence of 2180-byte records.

// Any failure of an archive operation: the file cannot be opened or created, a short read, a
// failed write or close, a path that is too long.
class ArchivioError : public pesalibro::Failure
{
public:
    using pesalibro::Failure::Failure;
};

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
    qint64 posizione = 0; // current record number
    bool scritto = false; // a write happened: the close must reach storage
    bool bloccato = false; // the write lock is held until the close

private:
    QFile m_file;
};

// Opens the archive for reading and writing, creating a missing file empty; never empties an
// existing file. Throws ArchivioError.
std::unique_ptr<FileSchede> ApriSchede(const QString& path);
qint64 NumeroSchede(FileSchede& f);
// The 2180 bytes of record k; throws when fewer are there.
QByteArray LeggiScheda(FileSchede& f, qint64 k);
// Reads record k into buffer (kDimensioneScheda bytes) without allocating.
void LeggiScheda(FileSchede& f, qint64 k, char* buffer);
// Writes record k (0 <= k <= n), replacing it or adding it when k = n. The first write of an action
// takes an advisory lock on the file, held until ChiudiSchede, so that two programs sharing a diary
// never write at the same moment; readers are never blocked.
void ScriviScheda(FileSchede& f, qint64 k, const QByteArray& record);
// Writes the record after the last complete one; returns its 1-based position. The count is taken
// under the write lock, so concurrent appends each get their own record.
qint64 AccodaScheda(FileSchede& f, const QByteArray& record);
// Closes the file. After a write the data is flushed to storage first, and a failure of that
// flush is reported: a save is never taken as done before the record is on disk.
void ChiudiSchede(FileSchede& f);
