#include "platform/SafeWrite.h"

#include <QFileInfo>
#include <QSaveFile>

#include <unistd.h>

namespace pesalibro {

bool writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    if (info.exists() && (!info.isFile() || !info.isWritable()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The toolkit's commit overlooks a buffered write that fails only when it is flushed (a full
    // disk) and a failed sync: it would put a cut-short file in place of the old one. Both are
    // checked here, before the rename.
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0) {
        file.cancelWriting();
        return false;
    }
    return file.commit(); // renames the new file over the old one
}

} // namespace pesalibro
