#pragma once

// The clocks shared by the start-up driver and the probe it reads, in nanoseconds.

#include <ctime>

namespace avvio {

inline long long adessoNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// The processor time this process has used so far: unlike the wall clock, it does not grow while
// the process waits for a processor on a busy machine.
inline long long processoreNs()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

} // namespace avvio
