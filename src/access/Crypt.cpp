/*
 * Enciphers passwords as hexadecimal text and keeps them as key "Valore" of section "Accesso" in a
 * store file in the program folder. Encrypt and Decrypt share a 16-bit key that starts at
 * kStartKey and, after each character, is advanced by nextKey from the enciphered byte, so
 * decoding retraces the same keys. ConfrontaPassword and PasswordDaMemorizzare both raise a-z and
 * trim the typed text, so a password stored through one matches when checked through the other.
 */
#include "access/Crypt.h"

#include "platform/IniFile.h"
#include "platform/Testo.h"

#include <QDir>

namespace {

constexpr quint16 kStartKey = 9173;
constexpr quint16 kMultiplier = 89098 & 0xFFFF; // the 16-bit constant: the multiplier wraps too
constexpr quint16 kAdd = 39406;

quint16 nextKey(quint16 key, quint8 b)
{
    // The sum and product run in 32 bits and the cast keeps the low 16, so the key wraps.
    return quint16((quint32(b) + key) * kMultiplier + kAdd);
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

QString storePath(const QString& folder)
{
    return QDir(folder).filePath(QString::fromLatin1(kFilePassword));
}

} // namespace

QString Encrypt(const QString& password)
{
    static const char kHex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(password.size() * 2);
    quint16 key = kStartKey;
    for (const QChar ch : password) {
        // Only the low 8 bits of the character are kept, then XORed with the key's high byte.
        const quint8 b = quint8((ch.unicode() & 0xFF) ^ (key >> 8));
        out += QLatin1Char(kHex[b >> 4]);
        out += QLatin1Char(kHex[b & 0xF]);
        // The key advances from the enciphered byte, the one Decrypt reads back, so both sides
        // stay in step.
        key = nextKey(key, b);
    }
    return out;
}

std::optional<QString> Decrypt(const QString& stored)
{
    QString out;
    quint16 key = kStartKey;
    // Integer division drops an odd last digit.
    const qsizetype pairs = stored.size() / 2;
    for (qsizetype i = 0; i < pairs; ++i) {
        const int hi = hexValue(stored.at(2 * i));
        const int lo = hexValue(stored.at(2 * i + 1));
        if (hi < 0 || lo < 0)
            return std::nullopt;
        const quint8 b = quint8(hi * 16 + lo);
        // The inverse of Encrypt's step: the same high byte XORed back.
        out += QChar(char16_t(b ^ (key >> 8)));
        key = nextKey(key, b);
    }
    return out;
}

QString LeggiPassword(const QString& programFolder)
{
    return ini::readValue(storePath(programFolder), QStringLiteral("Accesso"), QStringLiteral("Valore"));
}

void ScriviPassword(const QString& programFolder, const QString& stored)
{
    ini::writeValues(storePath(programFolder), QStringLiteral("Accesso"), { { QStringLiteral("Valore"), stored } });
}

bool ConfrontaPassword(const QString& stored, const QString& typed)
{
    const std::optional<QString> plain = Decrypt(stored);
    if (!plain)
        throw pesalibro::Failure(QStringLiteral("Valore della password non valido"));
    // The typed text is raised and trimmed, the deciphered one only trimmed, since
    // PasswordDaMemorizzare raises before enciphering.
    return Rifila(*plain) == Rifila(MaiuscoloAscii(typed));
}

QString PasswordDaMemorizzare(const QString& typed)
{
    return Encrypt(Rifila(MaiuscoloAscii(typed)));
}
