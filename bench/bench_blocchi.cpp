// Another program saving a sheet over and over while this one reads it: how many reads find a
// record half old and half new, with the program's shared read lock and, as the baseline, with a
// plain read that takes no lock. Then how long an action waits for a diary that another program
// holds before it gives up.
//   build/bench/bench_blocchi [seconds per reading run] [folder]   (default 10, /dev/shm)
// The folder should be in memory (tmpfs): the saves' fsync then costs nothing and the writer
// overwrites the record as often as it can, which is the hardest case for the readers.
#include "Banco.h"

#include "data/Archivio.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QByteArray kA(kDimensioneScheda, 'A');
const QByteArray kB(kDimensioneScheda, 'B');

// A second program: saves record 2 (it spans the file's first page boundary) the way the
// editor's Save does, open-write-close, alternating all-A and all-B, until it is stopped.
pid_t avviaScrittore(const QString& path)
{
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    for (long i = 0;; ++i) {
        try {
            auto f = ApriSchede(path);
            ScriviScheda(*f, 1, i % 2 ? kB : kA);
            ChiudiSchede(*f);
        } catch (const ArchivioError&) {
        }
    }
}

void ferma(pid_t pid)
{
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

struct Conteggio
{
    qint64 letture = 0;
    qint64 strappate = 0;
    double secondi = 0;
};

// Reads record 2 again and again for the given time, one whole action per read, and counts the
// reads that are neither save.
template <typename Leggi> Conteggio conta(double durata, Leggi leggi)
{
    Conteggio c;
    QByteArray record(kDimensioneScheda, Qt::Uninitialized);
    QElapsedTimer t;
    t.start();
    while (banco::secondi(t) < durata) {
        for (int i = 0; i < 500; ++i) {
            leggi(record.data());
            ++c.letture;
            if (record != kA && record != kB)
                ++c.strappate;
        }
    }
    c.secondi = banco::secondi(t);
    return c;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const double durata = argc > 1 ? std::atof(argv[1]) : 10.0;
    const QString base = argc > 2
        ? QString::fromLocal8Bit(argv[2])
        : (QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath());
    QTemporaryDir dir(base + QStringLiteral("/bench-blocchi-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("condiviso.dia"));
    {
        auto f = ApriSchede(path);
        for (int i = 0; i < 3; ++i)
            AccodaScheda(*f, kA);
        ChiudiSchede(*f);
    }
    const QByteArray nome = QFile::encodeName(path);

    // Baseline: the read as it was, no lock.
    pid_t scrittore = avviaScrittore(path);
    const Conteggio senza = conta(durata, [&](char* buffer) {
        const int fd = ::open(nome.constData(), O_RDWR | O_CLOEXEC);
        if (::pread(fd, buffer, kDimensioneScheda, kDimensioneScheda) != kDimensioneScheda)
            std::abort();
        ::close(fd);
    });
    ferma(scrittore);

    // The program's readers: ApriSchede, LeggiScheda, ChiudiSchede, under the shared lock.
    scrittore = avviaScrittore(path);
    const Conteggio con = conta(durata, [&](char* buffer) {
        auto f = ApriSchede(path);
        LeggiScheda(*f, 1, buffer);
        ChiudiSchede(*f);
    });
    ferma(scrittore);

    std::printf("torn reads while another program saves the record (%s):\n", qPrintable(base));
    std::printf("  without lock (baseline): %lld of %lld reads torn, %.0f reads/s\n", senza.strappate, senza.letture,
        double(senza.letture) / senza.secondi);
    std::printf("  with the shared lock:    %lld of %lld reads torn, %.0f reads/s (%.2f x the baseline's rate)\n",
        con.strappate, con.letture, double(con.letture) / con.secondi,
        (double(con.letture) / con.secondi) / (double(senza.letture) / senza.secondi));

    // The bounded wait: another open file description holds the diary for writing.
    const int altro = ::open(nome.constData(), O_RDWR | O_CLOEXEC);
    ::flock(altro, LOCK_EX);
    std::vector<double> scritture, letture;
    for (int i = 0; i < 5; ++i) {
        for (bool scrivi : { true, false }) {
            QElapsedTimer t;
            t.start();
            bool fallita = false;
            try {
                auto f = ApriSchede(path);
                if (scrivi)
                    ScriviScheda(*f, 0, kB);
                else
                    NumeroSchede(*f);
                ChiudiSchede(*f);
            } catch (const ArchivioError&) {
                fallita = true;
            }
            if (!fallita)
                std::abort();
            (scrivi ? scritture : letture).push_back(banco::millisecondi(t));
        }
    }
    ::close(altro);
    std::printf("giving up on a diary held by another program (5 tries each, limit %d ms):\n", kAttesaBloccoMs);
    std::printf("  save: median %.0f ms, longest %.0f ms\n", banco::mediana(scritture),
        *std::max_element(scritture.begin(), scritture.end()));
    std::printf("  read: median %.0f ms, longest %.0f ms\n", banco::mediana(letture),
        *std::max_element(letture.begin(), letture.end()));
    return 0;
}
