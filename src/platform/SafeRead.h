#pragma once

#include <QByteArray>
#include <QString>

// Opening and reading files that another program, or another user of a shared folder, may have
// replaced with something else: a FIFO, a device, a folder, a link, a huge file. Nothing here ever
// waits on such a file or reads it without a bound.
namespace pesalibro {

// Largest small file (profile, password store) that is read: far above anything the program
// writes, far below what would strain the memory.
constexpr qint64 kMaxSmallFile = 1024 * 1024;

struct SmallFile
{
    enum class Status { Read, Missing, Unreadable };
    Status status = Status::Missing;
    QByteArray bytes;
};

// The whole content of a regular file of at most maxBytes bytes. A missing file (a link to a
// missing file included) is Missing; anything else that is not a readable regular file within the
// bound is Unreadable. Never blocks on a FIFO or a device.
SmallFile readSmallFile(const QString& path, qint64 maxBytes = kMaxSmallFile);

// Opens path with open(2) flags (O_CLOEXEC added; a mode applies with O_CREAT) and keeps the
// descriptor only when it refers to a regular file. The open itself never waits on a FIFO or a
// device. Returns the descriptor, or -1 with errno set (ENOENT for a missing file; EINVAL for
// something that is not a regular file).
int openRegularFile(const QString& path, int flags, unsigned mode = 0666);

// True when path is a symbolic link whose target is missing or lies outside the folder that holds
// the link: writing through it would change a file elsewhere.
bool linkLeavesFolder(const QString& path);

// True when path itself is a symbolic link.
bool isSymLink(const QString& path);

} // namespace pesalibro
