#include "data/Archivio.h"

#include "platform/MappedRead.h"
#include "platform/SafeRead.h"

#include <QElapsedTimer>
#include <QThread>

#include <cerrno>
#include <limits>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr unsigned long kPausaUs = 100;

[[noreturn]] void fail(const QString& what, const QString& path)
{
    throw ArchivioError(QStringLiteral("%1: %2").arg(what, path));
}

} // namespace

FileSchede::FileSchede(const QString& path)
    : m_percorso(path)
{
}

FileSchede::~FileSchede() = default;

namespace {

// The archive file at path, opened on the descriptor that `apri` gives for it (-1 with errno set
// when it cannot). A path too long for the program, or a symbolic link whose target is missing or
// lies outside the diary's folder, is refused before anything is opened.
std::unique_ptr<FileSchede> apriSchede(const QString& path, QIODevice::OpenMode modo, const std::function<int()>& apri)
{
    if (path.size() > kLunghezzaMassimaPercorso)
        throw ArchivioError(QStringLiteral("Percorso troppo lungo: %1").arg(path));
    if (pesalibro::linkLeavesFolder(path))
        fail(QStringLiteral("Impossibile aprire l'archivio"), path);
    auto f = std::make_unique<FileSchede>(path);
    const int fd = apri();
    if (fd < 0 || !f->file().open(fd, modo, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        fail(QStringLiteral("Impossibile aprire l'archivio"), path);
    }
    return f;
}

} // namespace

std::unique_ptr<FileSchede> ApriSchede(const QString& path)
{
    // Reading needs write access too: the file is never opened for reading alone. Only a missing
    // file is created, never emptied; when another program creates it at the same moment, the
    // creation fails and its file is opened instead. An existing file that cannot be opened is a
    // failure.
    return apriSchede(path, QIODevice::ReadWrite, [&path] {
        int fd = pesalibro::openRegularFile(path, O_RDWR);
        if (fd < 0 && errno == ENOENT) {
            fd = pesalibro::openRegularFile(path, O_RDWR | O_CREAT | O_EXCL);
            if (fd < 0 && errno == EEXIST)
                fd = pesalibro::openRegularFile(path, O_RDWR);
        }
        return fd;
    });
}

std::unique_ptr<FileSchede> ApriSchedeInLettura(const QString& path)
{
    // Unbuffered: whoever reads this way picks a few records here and there, not the whole file.
    return apriSchede(path, QIODevice::ReadOnly | QIODevice::Unbuffered,
        [&path] { return pesalibro::openRegularFile(path, O_RDONLY); });
}

namespace {

// Takes the lock `tipo` (LOCK_SH or LOCK_EX) unless one as strong is held. Another program's lock
// is tried again for at most f.attesaBloccoMs (kAttesaBloccoMs unless the caller set less); the
// window is never held longer than that.
void blocca(FileSchede& f, int tipo)
{
    if (f.blocco == LOCK_EX || f.blocco == tipo)
        return;
    QElapsedTimer attesa;
    attesa.start();
    for (;;) {
        if (::flock(f.file().handle(), tipo | LOCK_NB) == 0) {
            f.blocco = tipo;
            return;
        }
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK) {
            // A file system without locks still lets the single user read and save.
            f.blocco = tipo;
            return;
        }
        // A failed change from a shared lock to an exclusive one leaves none held.
        f.blocco = 0;
        if (attesa.elapsed() >= f.attesaBloccoMs)
            throw ArchivioError(QStringLiteral("Il diario è in uso da un altro programma: %1").arg(f.percorso()));
        // The other program may hold the lock for a moment and take it again at once, as
        // another copy saving many sheets does: looking again often finds the short gap.
        QThread::usleep(kPausaUs);
    }
}

} // namespace

qint64 NumeroSchede(FileSchede& f)
{
    blocca(f, LOCK_SH);
    return f.file().size() / kDimensioneScheda;
}

void ControllaMemoriaSchede(qint64 schede, qint64 bytePerScheda)
{
    qint64 limite = qint64(::sysconf(_SC_PHYS_PAGES)) * qint64(::sysconf(_SC_PAGESIZE)) / 2;
    struct rlimit spazio;
    if (::getrlimit(RLIMIT_AS, &spazio) == 0 && spazio.rlim_cur != RLIM_INFINITY)
        limite = qMin(limite, qint64(spazio.rlim_cur / 2));
    if (limite <= 0)
        limite = qint64(1) << 30;
    if (schede > std::numeric_limits<int>::max() || schede > limite / qMax<qint64>(bytePerScheda, 1))
        throw ArchivioTroppoGrande(
            QStringLiteral("Attenzione: il diario contiene troppe schede (%1) per essere letto per intero. "
                           "Il file potrebbe essere danneggiato.")
                .arg(schede));
}

void LeggiSchede(FileSchede& f, qint64 k, qint64 quante, char* buffer)
{
    blocca(f, LOCK_SH);
    // Reading the records in order finds the file already in place: no seek, so a whole diary is
    // read without a system call per record.
    const qint64 at = k * kDimensioneScheda;
    const qint64 byte = quante * kDimensioneScheda;
    if (k < 0 || quante < 0 || (f.file().pos() != at && !f.file().seek(at)) || f.file().read(buffer, byte) != byte)
        fail(QStringLiteral("Lettura non riuscita"), f.percorso());
    f.posizione = k + quante;
}

void LeggiCampiSchede(FileSchede& f, qint64 k, qint64 quante, std::span<const Campo> campi, char* buffer,
    qint64 perBlocco, const std::function<void(qint64 primo, qint64 n)>& consuma)
{
    blocca(f, LOCK_SH);
    if (k < 0 || quante < 0 || perBlocco <= 0)
        fail(QStringLiteral("Lettura non riuscita"), f.percorso());
    std::vector<pesalibro::ByteRange> tratti;
    tratti.reserve(campi.size());
    for (const Campo c : campi) {
        const CampoScheda& campo = kCampi[size_t(c)];
        tratti.push_back({ campo.offset, campo.capacita + 1 }); // the length byte and the characters
    }
    switch (pesalibro::copyRecordRanges(f.file().handle(), k * kDimensioneScheda, quante, kDimensioneScheda, tratti,
        buffer, perBlocco, [&](qint64 primo, qint64 n) { consuma(k + primo, n); })) {
    case pesalibro::MappedCopy::Copied:
        return;
    case pesalibro::MappedCopy::Short:
        fail(QStringLiteral("Lettura non riuscita"), f.percorso());
    case pesalibro::MappedCopy::Unmappable:
        break;
    }
    // A file that cannot be mapped is read whole, block by block at its place: no shared file
    // position is moved.
    for (qint64 primo = k; primo < k + quante; primo += perBlocco) {
        const qint64 n = std::min(perBlocco, k + quante - primo);
        char* dove = buffer;
        qint64 resta = n * kDimensioneScheda;
        for (qint64 da = primo * kDimensioneScheda; resta > 0;) {
            const ssize_t letti = ::pread(f.file().handle(), dove, size_t(resta), off_t(da));
            if (letti < 0 && errno == EINTR)
                continue;
            if (letti <= 0)
                fail(QStringLiteral("Lettura non riuscita"), f.percorso());
            dove += letti;
            da += letti;
            resta -= letti;
        }
        consuma(primo, n);
    }
}

void LeggiScheda(FileSchede& f, qint64 k, char* buffer)
{
    LeggiSchede(f, k, 1, buffer);
}

QByteArray LeggiScheda(FileSchede& f, qint64 k)
{
    QByteArray record(kDimensioneScheda, Qt::Uninitialized);
    LeggiScheda(f, k, record.data());
    return record;
}

namespace {

// A file opened for reading alone is never locked for writing: that would keep every other
// program off the diary for nothing.
void controllaScrivibile(FileSchede& f)
{
    if (!f.file().isWritable())
        fail(QStringLiteral("Scrittura non valida"), f.percorso());
}

} // namespace

void ScriviScheda(FileSchede& f, qint64 k, const QByteArray& record)
{
    controllaScrivibile(f);
    blocca(f, LOCK_EX);
    if (record.size() != kDimensioneScheda || k < 0 || k > NumeroSchede(f))
        fail(QStringLiteral("Scrittura non valida"), f.percorso());
    f.scritto = true;
    if (!f.file().seek(k * kDimensioneScheda) || f.file().write(record) != kDimensioneScheda)
        fail(QStringLiteral("Scrittura non riuscita"), f.percorso());
    f.posizione = k + 1;
}

qint64 AccodaScheda(FileSchede& f, const QByteArray& record)
{
    controllaScrivibile(f);
    blocca(f, LOCK_EX);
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
    if (f.blocco != 0)
        ::flock(file.handle(), LOCK_UN);
    f.blocco = 0;
    file.close();
    if (!ok)
        fail(QStringLiteral("Scrittura non riuscita"), f.percorso());
}
