/*
 * Reads and rewrites INI text held as bytes. splitLines decodes the content from code page 1252
 * into lines, findSection finds a section's body, and isKeyLine matches keys without regard to
 * case. withValue edits the line list and joinLines rebuilds the bytes with CR LF endings.
 * readValue and writeValues wrap this with a bounded, link-aware file read. writeValues applies
 * each key in turn and replaces the file in one write.
 */
#include "platform/IniFile.h"

#include "platform/Cp1252.h"
#include "platform/Failure.h"
#include "platform/SafeRead.h"
#include "platform/SafeWrite.h"

#include <QStringList>

namespace ini {
namespace {

// Accepts both LF and CR LF. For example, "a\r\nb\r\n" splits into "a", "b" and "", the CRs are
// chopped, and the trailing empty entry is dropped, leaving two lines; empty content gives no
// lines.
QStringList splitLines(const QByteArray& content)
{
    QStringList lines = cp1252::decode(content).split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the final line end
    return lines;
}

QString trimSpacesTabs(const QString& s)
{
    // Only spaces and tabs are stripped, unlike QString::trimmed, which strips every kind of
    // whitespace.
    qsizetype b = 0, e = s.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (b < e && blank(s.at(b)))
        ++b;
    while (e > b && blank(s.at(e - 1)))
        --e;
    return s.mid(b, e - b);
}

// The section name of a header line "[name]", or a null string for any other line.
QString sectionOf(const QString& line)
{
    const QString t = trimSpacesTabs(line);
    // Any text after the first ']' is ignored, so "[A] x" names section A.
    if (t.size() >= 2 && t.startsWith(QLatin1Char('['))) {
        const qsizetype close = t.indexOf(QLatin1Char(']'));
        if (close > 0)
            return trimSpacesTabs(t.mid(1, close - 1));
    }
    return QString();
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isKeyLine(const QString& line, const QString& key)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // The key is the text before the first '=', trimmed; "Key = 1" matches "KEY".
    return eq >= 0 && sameName(trimSpacesTabs(line.left(eq)), key);
}

// [first, end) lines of the section's body, or first == -1 when the section is missing.
struct Range
{
    int header = -1;
    int end = -1;
};

// The first header with a matching name wins, and its body ends at the next header of any name.
// For lines "[A]", "x=1", "[B]" and section "a", header is 0 and end is 2; a later repeat of [A]
// is never looked at.
Range findSection(const QStringList& lines, const QString& section)
{
    Range r;
    for (int i = 0; i < lines.size(); ++i) {
        const QString name = sectionOf(lines.at(i));
        if (name.isNull())
            continue;
        // A section has already been found, so this header closes its body.
        if (r.header >= 0) {
            r.end = i;
            return r;
        }
        if (sameName(name, section))
            r.header = i;
    }
    if (r.header >= 0)
        r.end = int(lines.size());
    return r;
}

QByteArray joinLines(const QStringList& lines)
{
    // Every line gets CR LF, the last one included, so LF-only input comes back with CR LF
    // endings.
    QByteArray out;
    for (const QString& line : lines) {
        out += cp1252::encode(line);
        out += "\r\n";
    }
    return out;
}

} // namespace

QString value(const QByteArray& content, const QString& section, const QString& key)
{
    const QStringList lines = splitLines(content);
    const Range r = findSection(lines, section);
    if (r.header < 0)
        return QString();
    // The first matching key line in the section wins.
    for (int i = r.header + 1; i < r.end; ++i) {
        const QString& line = lines.at(i);
        if (!isKeyLine(line, key))
            continue;
        QString v = trimSpacesTabs(line.mid(line.indexOf(QLatin1Char('=')) + 1));
        // Quotes are removed only when both ends hold the same mark, so 'x" stays as it is.
        if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        return v.left(kMaxValueLength);
    }
    return QString();
}

QByteArray withValue(const QByteArray& content, const QString& section, const QString& key, const QString& value)
{
    QStringList lines = splitLines(content);
    // The value is written as given, with no quoting and no spaces around '='.
    const QString keyLine = key + QLatin1Char('=') + value;
    const Range r = findSection(lines, section);
    if (r.header < 0) {
        lines << QLatin1Char('[') + section + QLatin1Char(']') << keyLine;
        return joinLines(lines);
    }
    for (int i = r.header + 1; i < r.end; ++i) {
        if (isKeyLine(lines.at(i), key)) {
            lines[i] = keyLine;
            return joinLines(lines);
        }
    }
    // After the section's last non-blank line, so blank separator lines stay between sections.
    int at = r.end;
    // For body lines "[A]", "x=1", "", "" with end 4, at steps back to 2, so the new key goes
    // right after "x=1".
    while (at > r.header + 1 && lines.at(at - 1).trimmed().isEmpty())
        --at;
    lines.insert(at, keyLine);
    return joinLines(lines);
}

QString readValue(const QString& path, const QString& section, const QString& key)
{
    const pesalibro::SmallFile file = pesalibro::readSmallFile(path);
    // A missing file has empty bytes, which makes value return the empty text.
    if (file.status == pesalibro::SmallFile::Status::Unreadable)
        throw pesalibro::Failure(QStringLiteral("Unable to read %1").arg(path));
    return value(file.bytes, section, key);
}

void writeValues(const QString& path, const QString& section, const KeyValues& values)
{
    const auto unableToWrite
        = [&path] { return pesalibro::Failure(QStringLiteral("Unable to write to %1").arg(path)); };
    // A link out of the folder would make the write change someone else's file.
    if (pesalibro::linkLeavesFolder(path))
        throw unableToWrite();
    // A missing file reads as empty content, so withValue appends the section.
    const pesalibro::SmallFile file = pesalibro::readSmallFile(path);
    if (file.status == pesalibro::SmallFile::Status::Unreadable)
        throw unableToWrite();
    QByteArray content = file.bytes;
    // Each key works on the content the previous one produced, so if a key is repeated, the later
    // value is the one that remains.
    for (const auto& [key, v] : values)
        content = withValue(content, section, key, v);
    if (!pesalibro::writeFileAtomically(path, content))
        throw unableToWrite();
}

} // namespace ini
