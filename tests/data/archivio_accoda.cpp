// Appends sheets to a diary the way the editor's Save does, one open-append-close per sheet.
//   archivio_accoda <path> <label> <count>
#include "data/Archivio.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QString label = QString::fromLocal8Bit(argv[2]);
    const int count = std::atoi(argv[3]);
    try {
        for (int i = 0; i < count; ++i) {
            TScheda s;
            s[Paziente] = label;
            s[Note] = QString::number(i);
            auto f = ApriSchede(path);
            AccodaScheda(*f, CodificaScheda(s));
            ChiudiSchede(*f);
        }
    } catch (const ArchivioError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
