#include "platform/MappedRead.h"

#include <algorithm>
#include <csetjmp>
#include <csignal>
#include <cstring>
#include <mutex>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pesalibro {
namespace {

// The bus-error handler is the process's: it is put in place when the first copy starts and the
// one it replaced is put back when the last copy ends, copies on several threads sharing it.
std::mutex g_gestore;
int g_copieInCorso = 0;
struct sigaction g_gestorePrecedente;
// Where a bus error of the copy under way on this thread goes back to; none outside a copy.
thread_local sigjmp_buf* t_ritorno = nullptr;

void suErroreBus(int, siginfo_t*, void*)
{
    if (sigjmp_buf* ritorno = t_ritorno) {
        t_ritorno = nullptr;
        siglongjmp(*ritorno, 1);
    }
    // Not a page of a copy: the handler there was before takes the fault, which happens again as
    // soon as this returns.
    ::sigaction(SIGBUS, &g_gestorePrecedente, nullptr);
}

class GestoreErroreBus
{
public:
    GestoreErroreBus()
    {
        const std::lock_guard<std::mutex> uno(g_gestore);
        if (g_copieInCorso++ > 0)
            return;
        struct sigaction gestore
        {
        };
        gestore.sa_sigaction = suErroreBus;
        gestore.sa_flags = SA_SIGINFO;
        sigemptyset(&gestore.sa_mask);
        ::sigaction(SIGBUS, &gestore, &g_gestorePrecedente);
    }
    ~GestoreErroreBus()
    {
        const std::lock_guard<std::mutex> uno(g_gestore);
        if (--g_copieInCorso == 0)
            ::sigaction(SIGBUS, &g_gestorePrecedente, nullptr);
    }
    GestoreErroreBus(const GestoreErroreBus&) = delete;
    GestoreErroreBus& operator=(const GestoreErroreBus&) = delete;
};

// Only memcpy between the jump point and a possible bus error: nothing that allocates or owns
// anything is left half-way when the copy jumps back.
void copia(const char* base, qint64 count, int recordSize, std::span<const ByteRange> ranges, char* out)
{
    for (qint64 r = 0; r < count; ++r) {
        const char* record = base + r * recordSize;
        char* destinazione = out + r * recordSize;
        for (const ByteRange& t : ranges)
            std::memcpy(destinazione + t.offset, record + t.offset, size_t(t.size));
    }
}

// The copy, with the way back from a bus error: true when it was cut short by one.
bool copiaInterrotta(const char* base, qint64 count, int recordSize, std::span<const ByteRange> ranges, char* out)
{
    sigjmp_buf ritorno;
    if (sigsetjmp(ritorno, 1) != 0)
        return true; // the file was shortened under the map
    t_ritorno = &ritorno;
    copia(base, count, recordSize, ranges, out);
    t_ritorno = nullptr;
    return false;
}

// The map of part of a file, undone when it goes.
class Mappa
{
public:
    Mappa(int fd, qint64 inizio, size_t lunghezza)
        : m_lunghezza(lunghezza)
        , m_dati(::mmap(nullptr, lunghezza, PROT_READ, MAP_SHARED, fd, off_t(inizio)))
    {
        if (m_dati != MAP_FAILED)
            ::madvise(m_dati, lunghezza, MADV_SEQUENTIAL);
    }
    ~Mappa()
    {
        if (m_dati != MAP_FAILED)
            ::munmap(m_dati, m_lunghezza);
    }
    Mappa(const Mappa&) = delete;
    Mappa& operator=(const Mappa&) = delete;
    bool valida() const { return m_dati != MAP_FAILED; }
    const char* dati() const { return static_cast<const char*>(m_dati); }

private:
    size_t m_lunghezza;
    void* m_dati;
};

} // namespace

MappedCopy copyRecordRanges(int fd, qint64 start, qint64 count, int recordSize, std::span<const ByteRange> ranges,
    char* out, qint64 chunk, const std::function<void(qint64 first, qint64 n)>& consume)
{
    if (count <= 0)
        return MappedCopy::Copied;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || start < 0 || recordSize <= 0 || chunk <= 0)
        return MappedCopy::Unmappable;
    const qint64 fine = start + count * recordSize;
    if (st.st_size < fine)
        return MappedCopy::Short;
    // One map for the whole run: mapping and unmapping chunk by chunk would cost more than the
    // copy when several threads read at once.
    const qint64 pagina = ::sysconf(_SC_PAGESIZE);
    const qint64 inizioMappa = start / pagina * pagina;
    const Mappa mappa(fd, inizioMappa, size_t(fine - inizioMappa));
    if (!mappa.valida())
        return MappedCopy::Unmappable;
    const char* base = mappa.dati() + (start - inizioMappa);
    for (qint64 primo = 0; primo < count; primo += chunk) {
        const qint64 n = std::min(chunk, count - primo);
        bool corto = false;
        {
            const GestoreErroreBus gestore;
            corto = copiaInterrotta(base + primo * recordSize, n, recordSize, ranges, out);
        }
        if (corto)
            return MappedCopy::Short;
        consume(primo, n);
    }
    return MappedCopy::Copied;
}

} // namespace pesalibro
