#include "platform/SafeWrite.h"

#include "platform/SafeRead.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace pesalibro {
namespace {

bool fillAndSync(QFileDevice& file, const std::function<bool(QIODevice&)>& write)
{
    // The toolkit's commit overlooks a buffered write that fails only when it is flushed (a full
    // disk) and a failed sync: it would put a cut-short file in place of the old one. Both are
    // checked here, before the rename.
    return write(file) && file.flush() && ::fsync(file.handle()) == 0;
}

// A new file in the folder of the link, renamed over the link itself.
bool replaceLink(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    const QFileInfo info(path);
    QTemporaryFile file(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!file.open())
        return false;
    // The permissions a newly created file would have, not the temporary file's owner-only ones.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(file.handle(), 0666 & ~mask) != 0 || !fillAndSync(file, write))
        return false;
    file.close();
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    file.setAutoRemove(false);
    return true;
}

bool writeAtomically(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    const QFileInfo info(path);
    if (info.exists() && (!info.isFile() || !info.isWritable()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!fillAndSync(file, write)) {
        file.cancelWriting();
        return false;
    }
    return file.commit(); // renames the new file over the old one
}

} // namespace

bool writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    return writeAtomically(path, [&bytes](QIODevice& out) { return out.write(bytes) == bytes.size(); });
}

bool replaceFileAtomically(const QString& path, const std::function<bool(QIODevice& out)>& write)
{
    if (isSymLink(path))
        return replaceLink(path, write);
    return writeAtomically(path, write);
}

} // namespace pesalibro
