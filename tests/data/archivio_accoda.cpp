// Appends sheets to a diary the way the editor's Save does, one open-append-close per sheet. An
// append that gives up waiting for the other program's lock (a busy machine) is tried again, as a
// user would press Save again; nothing was written by it.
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
    int failures = 0;
    for (int i = 0; i < count; ++i) {
        TScheda s;
        s[Paziente] = label;
        s[Note] = QString::number(i);
        try {
            auto f = ApriSchede(path);
            AccodaScheda(*f, CodificaScheda(s));
            ChiudiSchede(*f);
        } catch (const ArchivioError& e) {
            if (++failures > 100) {
                std::fprintf(stderr, "%s\n", e.what());
                return 1;
            }
            --i;
        }
    }
    return 0;
}
