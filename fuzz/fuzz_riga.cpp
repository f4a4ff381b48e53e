// The list line on any record.
#include "FuzzCheck.h"
#include "data/RigaElenco.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Short input is zero-padded to a full record and longer input is cut.
    char record[kDimensioneScheda] = {};
    std::memcpy(record, data, size < sizeof record ? size : sizeof record);
    const TScheda s = DecodificaScheda(record);
    const QString line = RigaElenco(s);
    // The line is fixed-width: 125 characters of labels and fields plus the whole note, so a
    // 7-character note gives 132.
    FUZZ_CHECK(line.size() == 125 + s[Note].size());
    FUZZ_CHECK(line.startsWith(QStringLiteral("Data: ")));
    FUZZ_CHECK(line.mid(16, 11) == QStringLiteral("  Peso: kg "));
    FUZZ_CHECK(line.mid(37, 11) == QStringLiteral("  Meta: kg "));
    FUZZ_CHECK(line.mid(58, 12) == QStringLiteral("  Resto: kg "));
    FUZZ_CHECK(line.mid(80, 13) == QStringLiteral("  Tot. kcal: "));
    FUZZ_CHECK(line.mid(103, 11) == QStringLiteral("  Vita: cm "));
    FUZZ_CHECK(line.mid(117, 8) == QStringLiteral("  Note: "));
    // The calorie field fills positions 93-102 with the first 10 characters of TotKcal_G1,
    // compared without surrounding spaces.
    FUZZ_CHECK(line.mid(93, 10).trimmed() == s[TotKcal_G1].left(10).trimmed());
    return 0;
}
