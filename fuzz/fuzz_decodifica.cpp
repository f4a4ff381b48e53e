// DecodificaScheda on any 2180 bytes, length bytes above capacity included.
#include "FuzzCheck.h"
#include "data/Scheda.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    char record[kDimensioneScheda] = {};
    std::memcpy(record, data, size < sizeof record ? size : sizeof record);
    const TScheda s = DecodificaScheda(record);
    for (int i = 0; i < kNumeroCampi; ++i) {
        FUZZ_CHECK(s[i].size() <= kCampi[size_t(i)].capacita); // never over capacity
        FUZZ_CHECK(Rifila(s[i]) == s[i]); // always trimmed
    }
    // Encoding what was decoded and decoding again gives the same texts.
    const QByteArray again = CodificaScheda(s);
    FUZZ_CHECK(again.size() == kDimensioneScheda);
    FUZZ_CHECK(DecodificaScheda(again) == s);
    return 0;
}
