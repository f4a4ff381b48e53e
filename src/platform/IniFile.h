#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// INI files in code page 1252 with CR LF line ends, read and written the way the profile file and
// the password store need: case-insensitive lookup, every line we do not write left as it was.
namespace ini {

// Longest value a read returns.
constexpr int kMaxValueLength = 2047;

// The value of key in section of the given file content, or the empty text when the section or the
// key is missing. Spaces and tabs around the value are removed, then one pair of matching quotation
// marks (double or single) around it.
QString value(const QByteArray& content, const QString& section, const QString& key);

// The content after writing key=value into section: an existing key line is replaced in place, a
// missing key is added at the end of its section, a missing section at the end of the content.
QByteArray withValue(const QByteArray& content, const QString& section, const QString& key, const QString& value);

// Reads a value from a file; a missing file gives the empty text. Throws pesalibro::Failure when
// the file is there but cannot be read: not a regular file, larger than pesalibro::kMaxSmallFile,
// no permission.
QString readValue(const QString& path, const QString& section, const QString& key);

using KeyValues = QList<QPair<QString, QString>>;

// Writes the keys, in order, into section of the file, creating the file when it is missing.
// The whole new content replaces the old one at once. Throws pesalibro::Failure with the text
// "Unable to write to <path>" when the file cannot be written, when what is there cannot be read
// (see readValue) and when it is a symbolic link out of its folder; the file is then unchanged.
void writeValues(const QString& path, const QString& section, const KeyValues& values);

} // namespace ini
