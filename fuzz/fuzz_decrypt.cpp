// Decrypt on any text; Encrypt then Decrypt gives every password of codes 1-255 back.
#include "FuzzCheck.h"
#include "access/Crypt.h"

#include <cstdint>

// Latin-1 gives one character per input byte, so a decoded text must hold half as many characters
// as the input has bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QString> plain = Decrypt(text);
    if (plain)
        FUZZ_CHECK(plain->size() == text.size() / 2);

    QString password;
    // Zero bytes become code 1 and at most 255 characters are taken, so each code is 1-255 and
    // survives Encrypt's modulo-256 step.
    for (size_t i = 0; i < size && i < 255; ++i)
        password += QChar(char16_t(data[i] == 0 ? 1 : data[i]));
    const QString stored = Encrypt(password);
    FUZZ_CHECK(stored.size() == 2 * password.size());
    FUZZ_CHECK(Decrypt(stored) == password);
    // hexValue accepts a-f as well as A-F, so lower-case digits must decode the same.
    FUZZ_CHECK(Decrypt(stored.toLower()) == password);
    return 0;
}
