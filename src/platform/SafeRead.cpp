/*
 * Opens paths only when they are regular files, without ever blocking on a FIFO or a device. It
 * reads such files whole within a byte bound and detects symbolic links that point outside their
 * own folder. readSmallFile builds on openRegularFile and reports missing, unreadable or read.
 * Both checks use fstat on the open descriptor, so the file that was checked is the file that gets
 * read.
 */
#include "platform/SafeRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pesalibro {

int openRegularFile(const QString& path, int flags, unsigned mode)
{
    const QByteArray name = QFile::encodeName(path);
    // Non-blocking, so that opening a FIFO returns at once; cleared again for a regular file.
    int fd;
    // The open is retried when a signal interrupts it.
    do {
        fd = ::open(name.constData(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode_t(mode));
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    const int fl = ::fcntl(fd, F_GETFL);
    // Blocking mode is restored for the caller's reads, and errno is saved so that close cannot
    // overwrite it.
    if (fl == -1 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) == -1) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return -1;
    }
    return fd;
}

SmallFile readSmallFile(const QString& path, qint64 maxBytes)
{
    SmallFile out;
    const int fd = openRegularFile(path, O_RDONLY);
    if (fd < 0) {
        // Only ENOENT counts as missing; EINVAL for a file that is not regular, or any other
        // error, counts as unreadable.
        out.status = errno == ENOENT ? SmallFile::Status::Missing : SmallFile::Status::Unreadable;
        return out;
    }
    out.status = SmallFile::Status::Unreadable;
    struct stat st;
    if (::fstat(fd, &st) == 0 && st.st_size <= maxBytes) {
        // One byte more than the bound tells a file that grew meanwhile.
        QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
        qint64 got = 0;
        bool ok = true;
        // If fstat gave 10 bytes, the buffer holds 11. Filling all 11 means the file grew, so the
        // buffer doubles to at most maxBytes + 1. Reaching maxBytes + 1 bytes ends the read as
        // Unreadable.
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                ok = false;
                break;
            }
            if (n == 0)
                break;
            got += n;
            if (got == bytes.size() && got <= maxBytes) // grown: read on, within the bound
                bytes.resize(qMin<qint64>(bytes.size() * 2, maxBytes + 1));
        }
        // A file that shrank after fstat simply yields the bytes that read returned.
        if (ok && got <= maxBytes) {
            bytes.resize(qsizetype(got));
            out.bytes = std::move(bytes);
            out.status = SmallFile::Status::Read;
        }
    }
    ::close(fd);
    return out;
}

bool isSymLink(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool linkLeavesFolder(const QString& path)
{
    if (!isSymLink(path))
        return false;
    const QFileInfo link(path);
    const QString target = link.canonicalFilePath(); // empty when the target is missing
    if (target.isEmpty())
        return true;
    const QString folder = QDir(link.absolutePath()).canonicalPath();
    // The link counts as leaving its folder when the folder of its resolved target differs from
    // the folder holding the link (both canonical), or when that folder cannot be resolved.
    return folder.isEmpty() || QFileInfo(target).absolutePath() != folder;
}

} // namespace pesalibro
