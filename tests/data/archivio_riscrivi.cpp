// Overwrites record 2 of a diary again and again the way the editor's Save does, one
// open-write-close per save, alternating two records: every byte 'A', then every byte 'B'. A save
// that gives up waiting for the other program's lock (a busy machine) is tried again, as a user
// would press Save again.
//   archivio_riscrivi <path> <saves>
#include "data/Archivio.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const long saves = std::atol(argv[2]);
    const QByteArray a(kDimensioneScheda, 'A'), b(kDimensioneScheda, 'B');
    int failures = 0;
    for (long i = 0; i < saves; ++i) {
        try {
            auto f = ApriSchede(path);
            ScriviScheda(*f, 1, i % 2 ? b : a);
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
