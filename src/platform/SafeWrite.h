#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

namespace pesalibro {

// Replaces the file at path with bytes so that a reader sees either the old content or the new,
// never half of it: the bytes go to a temporary file in the same folder, which is flushed to
// storage and renamed over the old file. An existing file that is read-only, or that is not a
// regular file (a folder, a FIFO, a device), is not replaced. A symbolic link is written through
// to its target. Returns false, leaving the old file as it was, when any step fails.
bool writeFileAtomically(const QString& path, const QByteArray& bytes);

// The same, with the content written by `write` into the temporary file (streaming, for files too
// large to hold twice); `write` returns false when it could not write everything. A symbolic link
// at path, wherever it points, is replaced by the new file: nothing is written through it.
bool replaceFileAtomically(const QString& path, const std::function<bool(QIODevice& out)>& write);

} // namespace pesalibro
