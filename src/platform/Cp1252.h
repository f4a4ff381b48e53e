#pragma once

#include <QByteArray>
#include <QString>

// Windows code page 1252, one byte per character.
namespace cp1252 {

// The character of byte b; the five undefined bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to
// the control characters of the same code, as the system converter does.
QChar toUnicode(unsigned char b);
QString decode(const char* data, int length);
inline QString decode(const QByteArray& bytes)
{
    return decode(bytes.constData(), int(bytes.size()));
}

// The byte of a character: the exact byte where code page 1252 has the character, otherwise a
// similar character (a letter losing or changing its accent, a typographic variant), otherwise '?'.
// A character outside the basic plane (a surrogate pair) counts as one character.
unsigned char fromUnicode(char32_t c);
QByteArray encode(const QString& text);

// True when the character has an exact byte.
bool isExact(char32_t c);

} // namespace cp1252
