#pragma once

// The monotonic clock in nanoseconds, shared by the start-up driver and the probe it reads.

#include <ctime>

namespace avvio {

inline long long adessoNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

} // namespace avvio
