// Logs the allocations, frees and mutex locks that a thread makes while it counts, each with the
// shared object that asked for it: the loaded module or the host program. The program replaces the
// process's allocation functions and pthread_mutex_lock (CallProbe.cpp) and exports only those, so
// the module binds to them too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kesta::test::probe
{
enum class CallKind : std::uint8_t
{
    allocation,
    release,
    mutexLock
};

enum class CallOrigin : std::uint8_t
{
    module,
    host,
    // Neither the module nor the host program is on the stack: the unwinder lost track.
    unknown
};

struct ProbedCall
{
    CallKind kind;
    CallOrigin origin;
    int block;
    const void* mutex;
    // Where the module made the call, relative to its load address (for addr2line -e KESTA.so).
    std::uintptr_t moduleOffset;
    // Made by the dynamic linker on the caller's behalf: setting up a thread's block of the module's
    // thread-local variables on their first use in that thread.
    bool byDynamicLinker;
};

// Finds the loaded module by its file name (for example "KESTA.so"), the host program and the
// dynamic linker; returns false when the module is not loaded. Call again whenever the module may have been reloaded.
bool locateModule (const std::string& moduleFileName);

// Counting is per thread; calls made by other threads are never logged.
void startCounting (int block) noexcept;
void stopCounting() noexcept;

void clearLog() noexcept;
std::vector<ProbedCall> takeLog();
bool logOverflowed() noexcept;

const char* describe (CallKind kind) noexcept;
} // namespace kesta::test::probe
