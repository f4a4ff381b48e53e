#pragma once

#include <QByteArray>
#include <QString>

namespace pesalibro {

// Replaces the file at path with bytes so that a reader sees either the old content or the new,
// never half of it: the bytes go to a temporary file in the same folder, which is flushed to
// storage and renamed over the old file. An existing file that is read-only is not replaced.
// Returns false, leaving the old file as it was, when any step fails.
bool writeFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace pesalibro
