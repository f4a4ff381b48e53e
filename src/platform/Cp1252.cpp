/*
 * Converts between code page 1252 bytes and Qt text, one byte per UTF-16 unit. Decoding maps each
 * byte on its own, sending 0x80..0x9F through the 32-entry table and every other byte to the code
 * point of the same value. Encoding tries the exact byte first (exactByte), then a similar byte
 * (similarByte), and writes '?' when neither fits. A surrogate pair is treated as one character
 * and encodes to a single '?'.
 */
#include "platform/Cp1252.h"

#include <array>

namespace cp1252 {
namespace {

// Bytes 0x80..0x9F; the rest of the page is Latin-1.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

// Code points below 0x80 and from 0xA0 to 0xFF are their own bytes. Any other code point is looked
// up by a linear search of the table, giving byte 0x80 plus its index, or -1 when it is not there.
int exactByte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return 0x80 + i;
    return -1;
}

// Similar characters for the common cases that Unicode decomposition does not cover.
struct Fit
{
    char32_t from;
    char to;
};
constexpr Fit kFits[] = {
    { 0x0110, char(0xD0) },
    { 0x0111, 'd' },
    { 0x0126, 'H' },
    { 0x0127, 'h' },
    { 0x0131, 'i' },
    { 0x0141, 'L' },
    { 0x0142, 'l' },
    { 0x0166, 'T' },
    { 0x0167, 't' },
    { 0x0180, 'b' },
    { 0x01B5, 'Z' },
    { 0x01B6, 'z' },
    { 0x0192, char(0x83) },
    { 0x02B9, '\'' },
    { 0x02BA, '"' },
    { 0x02BB, char(0x91) },
    { 0x02BC, char(0x92) },
    { 0x02C4, '^' },
    { 0x02C8, '\'' },
    { 0x02CB, '`' },
    { 0x02CD, '_' },
    { 0x02DA, char(0xB0) },
    { 0x02DD, '"' },
    { 0x0391, 'A' },
    { 0x0392, 'B' },
    { 0x0393, 'G' },
    { 0x0394, 'D' },
    { 0x0395, 'E' },
    { 0x03A0, 'P' },
    { 0x03A3, 'S' },
    { 0x03A9, 'O' },
    { 0x03B1, 'a' },
    { 0x03B2, char(0xDF) },
    { 0x03B4, 'd' },
    { 0x03B5, 'e' },
    { 0x03BC, char(0xB5) },
    { 0x03C0, 'p' },
    { 0x03C3, 's' },
    { 0x03C4, 't' },
    { 0x03C6, 'f' },
    { 0x2010, '-' },
    { 0x2011, '-' },
    { 0x2012, '-' },
    { 0x2015, char(0x97) },
    { 0x2016, '|' },
    { 0x2017, '_' },
    { 0x201B, char(0x91) },
    { 0x201F, char(0x93) },
    { 0x2024, '.' },
    { 0x2025, '.' },
    { 0x2027, char(0xB7) },
    { 0x2032, '\'' },
    { 0x2033, '"' },
    { 0x2035, '`' },
    { 0x2036, '"' },
    { 0x2043, '-' },
    { 0x2044, '/' },
    { 0x2052, '%' },
    { 0x20A4, char(0xA3) },
    { 0x2102, 'C' },
    { 0x2107, 'E' },
    { 0x210E, 'h' },
    { 0x2113, 'l' },
    { 0x2115, 'N' },
    { 0x2116, 'N' },
    { 0x2119, 'P' },
    { 0x211A, 'Q' },
    { 0x211D, 'R' },
    { 0x2124, 'Z' },
    { 0x212A, 'K' },
    { 0x212B, char(0xC5) },
    { 0x2190, '<' },
    { 0x2192, '>' },
    { 0x2212, '-' },
    { 0x2215, '/' },
    { 0x2216, '\\' },
    { 0x2217, '*' },
    { 0x2219, char(0xB7) },
    { 0x221A, 'v' },
    { 0x221E, '8' },
    { 0x2223, '|' },
    { 0x2236, ':' },
    { 0x223C, '~' },
    { 0x2260, '=' },
    { 0x2264, '<' },
    { 0x2265, '>' },
    { 0x2500, '-' },
    { 0x2502, '|' },
    { 0x3000, ' ' },
};

// The checks run in a fixed order: the fixed pairs first, then the space and full-width ranges,
// then decomposition. For example, 0xFF21 lies in the full-width range and gives 0xFF21 - 0xFF01 +
// 0x21 = 0x41.
int similarByte(char32_t c)
{
    for (const Fit& f : kFits)
        if (f.from == c)
            return static_cast<unsigned char>(f.to);
    if (c >= 0x2000 && c <= 0x200A)
        return ' '; // typographic spaces
    if (c >= 0xFF01 && c <= 0xFF5E)
        return int(c - 0xFF01 + 0x21); // full-width forms
    // A QChar holds only 16 bits, so characters above 0xFFFF skip decomposition and fall through
    // to '?'.
    if (c <= 0xFFFF) {
        // A letter with another accent: take its decomposition and keep the first character that
        // the page has (the base letter, or a pre-composed form such as o with diaeresis).
        const QString d = QChar(char16_t(c)).decomposition();
        if (!d.isEmpty()) {
            // Only the first character of the decomposition is tried; if it has no exact byte, the
            // result is '?'.
            const int whole = exactByte(d.at(0).unicode());
            // A decomposition whose first character would give a control byte below 0x20 is
            // rejected and falls through to '?'.
            if (whole >= 0x20)
                return whole;
        }
    }
    return '?';
}

} // namespace

QChar toUnicode(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F)
        return QChar(kHigh[b - 0x80]);
    return QChar(char16_t(b));
}

QString decode(const char* data, int length)
{
    // The result is as long as the input: one QChar per byte, each written in place.
    QString out(length, Qt::Uninitialized);
    QChar* dst = out.data();
    for (int i = 0; i < length; ++i)
        dst[i] = toUnicode(static_cast<unsigned char>(data[i]));
    return out;
}

bool isExact(char32_t c)
{
    return exactByte(c) >= 0;
}

unsigned char fromUnicode(char32_t c)
{
    const int b = exactByte(c);
    return static_cast<unsigned char>(b >= 0 ? b : similarByte(c));
}

QByteArray encode(const QString& text)
{
    QByteArray out;
    // One byte per UTF-16 unit at most, since a surrogate pair shrinks to one byte.
    out.reserve(text.size());
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const QChar ch = text.at(i);
        if (ch.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            out.append('?');
            ++i;
            continue;
        }
        out.append(char(fromUnicode(ch.unicode())));
    }
    return out;
}

} // namespace cp1252
