// The INI reader on any text, and a write followed by a read.
#include "FuzzCheck.h"
#include "platform/IniFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray content(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString before = ini::value(content, QStringLiteral("Dati Personali"), QStringLiteral("Nome"));
    FUZZ_CHECK(before.size() <= ini::kMaxValueLength);

    // Whatever the file held, writing a key reads back that value and leaves the other key alone.
    const QString other = ini::value(content, QStringLiteral("Accesso"), QStringLiteral("Valore"));
    const QByteArray after = ini::withValue(
        content, QStringLiteral("Dati Personali"), QStringLiteral("Nome"), QStringLiteral("Rossi Mario"));
    FUZZ_CHECK(
        ini::value(after, QStringLiteral("dati personali"), QStringLiteral("NOME")) == QStringLiteral("Rossi Mario"));
    FUZZ_CHECK(!after.contains('\n') || after.endsWith("\r\n"));
    FUZZ_CHECK(ini::value(after, QStringLiteral("Accesso"), QStringLiteral("Valore")) == other);
    return 0;
}
