// Counts heap allocations, frees and mutex locks made by the current thread while the probe is armed.
// The counting functions replace malloc, free, operator new/delete and pthread mutex locking for the
// whole test program, so this program must not be built with a sanitizer that replaces them too.
#pragma once

namespace realtime_probe
{
struct Counts
{
    int allocations = 0;
    int frees = 0;
    int locks = 0;
};

void arm() noexcept;
Counts disarm() noexcept;
} // namespace realtime_probe
