// The spreadsheet writer on any record: one line, the cells' texts readable back as written.
#include "FuzzCheck.h"
#include "data/Scheda.h"
#include "export/FoglioExcel.h"
#include "platform/Cp1252.h"

#include <QBuffer>

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    char record[kDimensioneScheda] = {};
    std::memcpy(record, data, size < sizeof record ? size : sizeof record);
    const TScheda s = DecodificaScheda(record);
    QStringList cells;
    for (int i = 0; i < esportazione::kColonne; ++i)
        cells << s[(i * 5) % kNumeroCampi];

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    FUZZ_CHECK(esportazione::ScriviFoglio(&buffer, { cells }));
    const QByteArray out = buffer.data();
    const QString all = cells.join(QString());
    FUZZ_CHECK(!out.contains('\r') || all.contains(QLatin1Char('\r')));
    FUZZ_CHECK(!out.contains('\n') || all.contains(QLatin1Char('\n')));
    FUZZ_CHECK(out.startsWith("<html "));
    FUZZ_CHECK(out.endsWith("</table></body></html>"));
    // No cell can open or close a tag: the row has exactly 23 data cells.
    const QByteArray rows = out.mid(out.indexOf("</tr>") + 5);
    FUZZ_CHECK(rows.count("<td") == esportazione::kColonne);
    FUZZ_CHECK(rows.count("</td>") == esportazione::kColonne);
    return 0;
}
