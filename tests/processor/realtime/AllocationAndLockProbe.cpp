// The replacement allocation and locking functions behind the probe. They forward to the C library
// and count only on the thread that armed the probe.
#include "AllocationAndLockProbe.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

// The C library's own allocator entry points; the replacements below call these, not malloc and
// friends, so they reach the real allocator without calling themselves again.
extern "C"
{
void* __libc_malloc (size_t);
void __libc_free (void*);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
}

namespace
{
// Per thread, so allocations and locks made by other threads while this thread is armed never show
// up in its counts.
thread_local bool armed = false;
thread_local realtime_probe::Counts countsWhileArmed;

// Each note function counts only while this thread is armed; any call made while disarmed is
// forwarded without being counted.
void noteAllocation() noexcept
{
    if (armed)
        ++countsWhileArmed.allocations;
}

void noteFree() noexcept
{
    if (armed)
        ++countsWhileArmed.frees;
}

void noteLock() noexcept
{
    if (armed)
        ++countsWhileArmed.locks;
}

// The C library's own definition, looked up on first use. The cache is constant-initialised, so the
// lookup needs no guard (which could itself lock).
template <typename Function>
Function nextDefinition (std::atomic<Function>& cache, const char* name) noexcept
{
    // The acquire load pairs with the release store below. Two threads that both find the cache
    // empty each look the name up and each store what dlsym returned.
    auto function = cache.load (std::memory_order_acquire);
    if (function == nullptr)
    {
        function = reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
        cache.store (function, std::memory_order_release);
    }
    return function;
}

using MutexFunction = int (*) (pthread_mutex_t*);
using RwLockFunction = int (*) (pthread_rwlock_t*);

// Constant-initialised to null, so they hold a usable value before any constructor runs, even if a
// lock is taken during static initialisation.
std::atomic<MutexFunction> nextMutexLock { nullptr }, nextMutexTryLock { nullptr };
std::atomic<RwLockFunction> nextReadLock { nullptr }, nextWriteLock { nullptr };
} // namespace

namespace realtime_probe
{
void arm() noexcept
{
    // Reset on every arm, so each arm and disarm pair on a thread starts counting from zero.
    countsWhileArmed = {};
    armed = true;
}

Counts disarm() noexcept
{
    // Counting stops before the copy is made; the thread's counts keep their values until the next
    // arm.
    armed = false;
    return countsWhileArmed;
}
} // namespace realtime_probe

extern "C"
{
void* malloc (size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}

void free (void* pointer)
{
    // Freeing a null pointer does nothing, so it is not counted; deleting a null pointer leaves
    // frees at zero.
    if (pointer != nullptr)
        noteFree();
    __libc_free (pointer);
}

void* calloc (size_t count, size_t size)
{
    noteAllocation();
    return __libc_calloc (count, size);
}

void* realloc (void* pointer, size_t size)
{
    // Counted as one allocation whatever realloc then does, whether it grows, shrinks or moves the
    // block.
    noteAllocation();
    return __libc_realloc (pointer, size);
}

void* memalign (size_t alignment, size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (size_t alignment, size_t size)
{
    noteAllocation();
    // Served by the same memalign entry point and counted once.
    return __libc_memalign (alignment, size);
}

// Failure is returned as ENOMEM and *result is left untouched, matching the posix_memalign
// contract.
int posix_memalign (void** result, size_t alignment, size_t size)
{
    noteAllocation();
    auto* pointer = __libc_memalign (alignment, size);
    if (pointer == nullptr)
        return ENOMEM;
    *result = pointer;
    return 0;
}

int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    noteLock();
    // Counted before forwarding, so a lock that blocks still counts, and so does a trylock that
    // fails.
    return nextDefinition (nextMutexLock, "pthread_mutex_lock") (mutex);
}

int pthread_mutex_trylock (pthread_mutex_t* mutex)
{
    noteLock();
    return nextDefinition (nextMutexTryLock, "pthread_mutex_trylock") (mutex);
}

int pthread_rwlock_rdlock (pthread_rwlock_t* lock)
{
    noteLock();
    return nextDefinition (nextReadLock, "pthread_rwlock_rdlock") (lock);
}

int pthread_rwlock_wrlock (pthread_rwlock_t* lock)
{
    noteLock();
    return nextDefinition (nextWriteLock, "pthread_rwlock_wrlock") (lock);
}
}

void* operator new (std::size_t size)
{
    // A zero size becomes 1 byte, so each call returns a distinct non-null pointer. The allocation
    // is counted once, inside the malloc replacement.
    if (auto* pointer = malloc (size == 0 ? 1 : size))
        return pointer;
    throw std::bad_alloc();
}

// The remaining forms also go through malloc, so each counts exactly one allocation.
void* operator new[] (std::size_t size) { return operator new (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return malloc (size == 0 ? 1 : size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return malloc (size == 0 ? 1 : size); }

void* operator new (std::size_t size, std::align_val_t alignment)
{
    // Counted inside the aligned_alloc replacement; a null result becomes bad_alloc.
    if (auto* pointer = aligned_alloc ((size_t) alignment, size == 0 ? 1 : size))
        return pointer;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t size, std::align_val_t alignment) { return operator new (size, alignment); }

// Every form of delete goes to free, which counts only non-null pointers; the size and alignment
// arguments are not needed to release the block.
void operator delete (void* pointer) noexcept { free (pointer); }
void operator delete[] (void* pointer) noexcept { free (pointer); }
void operator delete (void* pointer, std::size_t) noexcept { free (pointer); }
void operator delete[] (void* pointer, std::size_t) noexcept { free (pointer); }
void operator delete (void* pointer, std::align_val_t) noexcept { free (pointer); }
void operator delete[] (void* pointer, std::align_val_t) noexcept { free (pointer); }
void operator delete (void* pointer, std::size_t, std::align_val_t) noexcept { free (pointer); }
void operator delete[] (void* pointer, std::size_t, std::align_val_t) noexcept { free (pointer); }
