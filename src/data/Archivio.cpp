#include "data/Archivio.h"

#include <cerrno>

#include <sys/file.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const QString& what, const QFile& file)
{
    throw ArchivioError(QStringLiteral("%1: %2").arg(what, file.fileName()));
}

} // namespace

FileSchede::FileSchede(const QString& path)
    : m_file(path)
{
}

FileSchede::~FileSchede() = default;

std::unique_ptr<FileSchede> ApriSchede(const QString& path)
{
    if (path.size() > kLunghezzaMassimaPercorso)
        throw ArchivioError(QStringLiteral("Percorso troppo lungo: %1").arg(path));
    auto f = std::make_unique<FileSchede>(path);
    // Reading needs write access too: the file is never opened for reading alone. Only a missing
    // file is created, never emptied; when another program creates it at the same moment, the
    // creation fails and its file is opened instead. An existing file that cannot be opened is a
    // failure.
    QFile& file = f->file();
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)
        && !file.open(QIODevice::ReadWrite | QIODevice::NewOnly)
        && !file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        fail(QStringLiteral("Impossibile aprire l'archivio"), file);
    f->posizione = 0;
    return f;
}

qint64 NumeroSchede(FileSchede& f) { return f.file().size() / kDimensioneScheda; }

void LeggiScheda(FileSchede& f, qint64 k, char* buffer)
{
    // Reading the records in order finds the file already in place: no seek, so a whole diary is
    // read without a system call per record.
    const qint64 at = k * kDimensioneScheda;
    if (k < 0 || (f.file().pos() != at && !f.file().seek(at))
        || f.file().read(buffer, kDimensioneScheda) != kDimensioneScheda)
        fail(QStringLiteral("Lettura non riuscita"), f.file());
    f.posizione = k + 1;
}

QByteArray LeggiScheda(FileSchede& f, qint64 k)
{
    QByteArray record(kDimensioneScheda, Qt::Uninitialized);
    LeggiScheda(f, k, record.data());
    return record;
}

namespace {

void bloccaScrittura(FileSchede& f)
{
    if (f.bloccato)
        return;
    int rc;
    do {
        rc = ::flock(f.file().handle(), LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    // A file system without locks still lets the single user save.
    f.bloccato = rc == 0;
}

} // namespace

void ScriviScheda(FileSchede& f, qint64 k, const QByteArray& record)
{
    bloccaScrittura(f);
    if (record.size() != kDimensioneScheda || k < 0 || k > NumeroSchede(f))
        fail(QStringLiteral("Scrittura non valida"), f.file());
    f.scritto = true;
    if (!f.file().seek(k * kDimensioneScheda) || f.file().write(record) != kDimensioneScheda)
        fail(QStringLiteral("Scrittura non riuscita"), f.file());
    f.posizione = k + 1;
}

qint64 AccodaScheda(FileSchede& f, const QByteArray& record)
{
    bloccaScrittura(f);
    const qint64 n = NumeroSchede(f);
    ScriviScheda(f, n, record);
    return n + 1;
}

void ChiudiSchede(FileSchede& f)
{
    QFile& file = f.file();
    if (!file.isOpen())
        return;
    bool ok = true;
    if (f.scritto)
        ok = file.flush() && ::fsync(file.handle()) == 0;
    if (f.bloccato)
        ::flock(file.handle(), LOCK_UN);
    f.bloccato = false;
    file.close();
    if (!ok)
        fail(QStringLiteral("Scrittura non riuscita"), file);
}
