// The process's allocation functions and pthread_mutex_lock, replaced by thin forwards to the C
// library that log the calls of a counting thread. Nothing here may allocate or lock while logging.
#include "host_realtime/CallProbe.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

#include <dlfcn.h>
#include <link.h>
#include <pthread.h>
#include <unwind.h>

// The replacements below forward to these C library entry points, because calling malloc or free
// from inside the replaced malloc or free would re-enter the replacement itself.
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
void __libc_free (void*);
}

namespace kesta::test::probe
{
namespace
{
struct AddressRange
{
    // A half-open span: begin is inside it, end is not.
    std::uintptr_t begin = 0, end = 0;
};

// Keeps at most 16 loadable segments of one shared object; recordSegments drops any beyond that,
// so addresses in those segments count as elsewhere.
struct LoadedObject
{
    static constexpr int maxRanges = 16;
    AddressRange ranges[maxRanges];
    int numRanges = 0;
    // The object's load base. note subtracts it from a module frame address, so module loaded at
    // 0x7f0000000000 with a call from 0x7f0000012345 logs moduleOffset 0x12345.
    std::uintptr_t loadAddress = 0;

    bool contains (std::uintptr_t address) const noexcept
    {
        for (int i = 0; i < numRanges; ++i)
            if (ranges[i].begin <= address && address < ranges[i].end)
                return true;
        return false;
    }
};

// Written by locateModule while no thread counts; read by the counting thread.
LoadedObject moduleObject, hostObject, dynamicLinkerObject;

// The log is a fixed array of 65536 entries, so logging never has to allocate.
constexpr std::size_t logCapacity = 1 << 16;
ProbedCall callLog[logCapacity];
// Keeps growing past logCapacity; takeLog clamps it, and overflowed records that entries were
// dropped.
std::atomic<std::size_t> logLength { 0 };
std::atomic<bool> overflowed { false };

// Counting is per thread, so only calls made by a thread between startCounting and stopCounting
// are logged.
thread_local bool counting = false;
// Set while note runs, so an allocation or lock made by the unwinder during note is not logged and
// does not recurse.
thread_local bool insideProbe = false;
thread_local int currentBlock = 0;

enum class Place
{
    module,
    host,
    elsewhere
};

Place placeOf (std::uintptr_t address) noexcept
{
    if (moduleObject.contains (address))
        return Place::module;
    if (hostObject.contains (address))
        return Place::host;
    return Place::elsewhere;
}

struct StackWalk
{
    static constexpr int maxFrames = 64;
    std::uintptr_t frames[maxFrames];
    int numFrames = 0;
};

// Called by _Unwind_Backtrace once per frame, innermost first; stops the walk after 64 frames, so
// a deeper call chain may lose the frames that would attribute it.
_Unwind_Reason_Code collectFrame (_Unwind_Context* context, void* state)
{
    auto& walk = *static_cast<StackWalk*> (state);
    if (walk.numFrames == StackWalk::maxFrames)
        return _URC_END_OF_STACK;
    walk.frames[walk.numFrames++] = (std::uintptr_t) _Unwind_GetIP (context);
    return _URC_NO_REASON;
}

// The caller is whoever called the replaced function; when that is a system library (the C++ or C
// runtime, the dynamic linker) the call is charged to the first module or host frame above it.
void attribute (std::uintptr_t caller, CallOrigin& origin, std::uintptr_t& moduleAddress) noexcept
{
    // These stay as set here when neither the caller nor any frame above it lies in the module or
    // the host.
    origin = CallOrigin::unknown;
    moduleAddress = 0;

    auto charge = [&] (std::uintptr_t address, Place place)
    {
        origin = place == Place::module ? CallOrigin::module : CallOrigin::host;
        if (place == Place::module)
            moduleAddress = address;
    };

    if (const auto place = placeOf (caller); place != Place::elsewhere)
    {
        charge (caller, place);
        return;
    }

    StackWalk walk;
    _Unwind_Backtrace (collectFrame, &walk);

    // Frames up to and including the caller belong to the probe and the replaced function; they
    // are skipped until a frame's address equals the caller. If none does, the call stays unknown.
    bool aboveCaller = false;
    for (int i = 0; i < walk.numFrames; ++i)
    {
        if (! aboveCaller)
        {
            aboveCaller = walk.frames[i] == caller;
            continue;
        }
        if (const auto place = placeOf (walk.frames[i]); place != Place::elsewhere)
        {
            charge (walk.frames[i], place);
            return;
        }
    }
}

void note (CallKind kind, const void* mutex, void* returnAddress) noexcept
{
    // Returns at once on threads that do not count, so those threads pay only two thread-local
    // reads.
    if (! counting || insideProbe)
        return;
    insideProbe = true;

    ProbedCall call {};
    call.kind = kind;
    call.block = currentBlock;
    call.mutex = mutex;
    // Judged from the immediate caller, before attribution looks further up the stack.
    call.byDynamicLinker = dynamicLinkerObject.contains ((std::uintptr_t) returnAddress);
    std::uintptr_t moduleAddress = 0;
    attribute ((std::uintptr_t) returnAddress, call.origin, moduleAddress);
    if (call.origin == CallOrigin::module)
        call.moduleOffset = moduleAddress - moduleObject.loadAddress;

    // fetch_add gives each call its own slot, even across several counting threads; a slot past
    // capacity is not written and only the flag is set.
    const auto index = logLength.fetch_add (1, std::memory_order_relaxed);
    if (index < logCapacity)
        callLog[index] = call;
    else
        overflowed.store (true, std::memory_order_relaxed);

    insideProbe = false;
}

using MutexLockFunction = int (*) (pthread_mutex_t*);
// Cached pointer to the next pthread_mutex_lock in lookup order, found with dlsym(RTLD_NEXT) so
// the replacement does not call itself; the process aborts if none is found, since it then cannot
// lock at all.
std::atomic<MutexLockFunction> realMutexLock { nullptr };

MutexLockFunction resolveMutexLock() noexcept
{
    auto function = realMutexLock.load (std::memory_order_acquire);
    if (function == nullptr)
    {
        function = reinterpret_cast<MutexLockFunction> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
        if (function == nullptr)
            std::abort();
        realMutexLock.store (function, std::memory_order_release);
    }
    return function;
}

// Runs before main, so the lookup is already done when a counting thread first locks a mutex.
[[gnu::constructor]] void resolveBeforeMain()
{
    resolveMutexLock();
}

// State carried through dl_iterate_phdr: the host's entry fills interpreter, which later entries
// are compared with.
struct ObjectSearch
{
    const std::string* moduleFileName;
    std::string interpreter;
    bool foundModule = false;
};

// Each PT_LOAD segment becomes one range of p_memsz bytes at load base plus p_vaddr; base 0x1000,
// p_vaddr 0x200 and p_memsz 0x50 give [0x1200, 0x1250).
void recordSegments (const dl_phdr_info& info, LoadedObject& object)
{
    object.numRanges = 0;
    object.loadAddress = (std::uintptr_t) info.dlpi_addr;
    for (int i = 0; i < info.dlpi_phnum && object.numRanges < LoadedObject::maxRanges; ++i)
    {
        const auto& segment = info.dlpi_phdr[i];
        if (segment.p_type != PT_LOAD)
            continue;
        const auto begin = (std::uintptr_t) info.dlpi_addr + segment.p_vaddr;
        object.ranges[object.numRanges++] = { begin, begin + segment.p_memsz };
    }
}

int visitObject (dl_phdr_info* info, std::size_t, void* state)
{
    auto& search = *static_cast<ObjectSearch*> (state);
    const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";

    // The program itself comes first, with an empty name; it names the dynamic linker.
    if (name.empty() && hostObject.numRanges == 0)
    {
        recordSegments (*info, hostObject);
        for (int i = 0; i < info->dlpi_phnum; ++i)
            if (info->dlpi_phdr[i].p_type == PT_INTERP)
                search.interpreter = reinterpret_cast<const char*> (info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
    }

    // True when the path ends in a slash followed by fileName: "/x/KESTA.so" matches "KESTA.so",
    // while "/x/NOTKESTA.so" and a bare "KESTA.so" do not.
    auto hasFileName = [&name] (const std::string& fileName)
    {
        return name.size() > fileName.size() && name.compare (name.size() - fileName.size(), fileName.size(), fileName) == 0
            && name[name.size() - fileName.size() - 1] == '/';
    };

    if (hasFileName (*search.moduleFileName))
    {
        recordSegments (*info, moduleObject);
        search.foundModule = true;
    }
    else if (! name.empty() && name == search.interpreter)
    {
        recordSegments (*info, dynamicLinkerObject);
    }
    // Returning 0 makes dl_iterate_phdr go on to every loaded object.
    return 0;
}
} // namespace

// Clears all three objects first, so ranges from an earlier load of the module are not kept.
bool locateModule (const std::string& moduleFileName)
{
    hostObject = {};
    moduleObject = {};
    dynamicLinkerObject = {};
    ObjectSearch search;
    search.moduleFileName = &moduleFileName;
    dl_iterate_phdr (visitObject, &search);

    // The unwinder sets itself up on first use; do that now rather than inside a counted call.
    StackWalk walk;
    _Unwind_Backtrace (collectFrame, &walk);
    // Succeeds only when all three objects were found, since attribution and the dynamic-linker
    // flag need each of them.
    return search.foundModule && hostObject.numRanges > 0 && dynamicLinkerObject.numRanges > 0;
}

void startCounting (int block) noexcept
{
    // The block is set before counting starts, so the first logged call already carries it.
    currentBlock = block;
    counting = true;
}

void stopCounting() noexcept { counting = false; }

// Only the length and the flag are reset; old entries remain in the array until new calls
// overwrite them from slot 0.
void clearLog() noexcept
{
    logLength.store (0);
    overflowed.store (false);
}

std::vector<ProbedCall> takeLog()
{
    // logLength may exceed capacity after an overflow; only the entries actually written are
    // copied.
    const auto length = std::min (logLength.load(), logCapacity);
    std::vector<ProbedCall> calls (callLog, callLog + length);
    clearLog();
    return calls;
}

bool logOverflowed() noexcept { return overflowed.load(); }

const char* describe (CallKind kind) noexcept
{
    switch (kind)
    {
        case CallKind::allocation: return "allocation";
        case CallKind::release: return "free";
        case CallKind::mutexLock: return "mutex lock";
    }
    // Reached only for a value outside the enumeration.
    return "?";
}
} // namespace kesta::test::probe

//==============================================================================
// The replacements. Each forwards to the C library and logs the call when this thread counts.
using kesta::test::probe::CallKind;
using kesta::test::probe::note;

// Expanded inside each replacement's body, so it yields the address that replacement returns to,
// the code that called malloc, new or lock, and not a helper's caller.
#define KESTA_CALLER __builtin_return_address (0)

extern "C"
{
// Logged before forwarding, so an allocation that fails is still counted.
void* malloc (std::size_t size) noexcept
{
    note (CallKind::allocation, nullptr, KESTA_CALLER);
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size) noexcept
{
    note (CallKind::allocation, nullptr, KESTA_CALLER);
    return __libc_calloc (count, size);
}

// Every realloc counts as an allocation, including a null pointer or a size of 0.
void* realloc (void* pointer, std::size_t size) noexcept
{
    note (CallKind::allocation, nullptr, KESTA_CALLER);
    return __libc_realloc (pointer, size);
}

void* memalign (std::size_t alignment, std::size_t size) noexcept
{
    note (CallKind::allocation, nullptr, KESTA_CALLER);
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
{
    note (CallKind::allocation, nullptr, KESTA_CALLER);
    return __libc_memalign (alignment, size);
}

// The alignment must be a power of two and at least pointer size: 24 gives 24 & 23 = 16 and is
// refused, as is 4 on a 64-bit system. result is left untouched on any failure.
int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
{
    note (CallKind::allocation, nullptr, KESTA_CALLER);
    if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    auto* pointer = __libc_memalign (alignment, size);
    if (pointer == nullptr)
        return ENOMEM;
    *result = pointer;
    return 0;
}

void free (void* pointer) noexcept
{
    // Freeing a null pointer does nothing, so it is not logged.
    if (pointer != nullptr)
        note (CallKind::release, nullptr, KESTA_CALLER);
    __libc_free (pointer);
}

int pthread_mutex_lock (pthread_mutex_t* mutex) noexcept
{
    // Logged before locking, so a lock that would block is recorded; the mutex address lets the
    // tests tell locks apart.
    note (CallKind::mutexLock, mutex, KESTA_CALLER);
    return kesta::test::probe::resolveMutexLock() (mutex);
}
}

namespace
{
// The caller comes from the operator that calls this, so the call is charged to the code that used
// new. A size of 0 becomes 1, so new still returns a distinct non-null pointer.
void* allocateOrThrow (std::size_t size, void* caller)
{
    note (CallKind::allocation, nullptr, caller);
    if (auto* pointer = __libc_malloc (size == 0 ? 1 : size))
        return pointer;
    // Throwing std::bad_alloc on failure is what the throwing operator new forms require.
    throw std::bad_alloc();
}

void* allocateAlignedOrThrow (std::size_t size, std::align_val_t alignment, void* caller)
{
    note (CallKind::allocation, nullptr, caller);
    if (auto* pointer = __libc_memalign ((std::size_t) alignment, size == 0 ? 1 : size))
        return pointer;
    throw std::bad_alloc();
}

void release (void* pointer, void* caller) noexcept
{
    if (pointer != nullptr)
        note (CallKind::release, nullptr, caller);
    __libc_free (pointer);
}
} // namespace

// Each operator expands KESTA_CALLER itself and passes it down, for the reason given at the macro.
void* operator new (std::size_t size) { return allocateOrThrow (size, KESTA_CALLER); }
void* operator new[] (std::size_t size) { return allocateOrThrow (size, KESTA_CALLER); }
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateAlignedOrThrow (size, alignment, KESTA_CALLER); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateAlignedOrThrow (size, alignment, KESTA_CALLER); }

// The nothrow forms return null on failure instead of throwing.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    note (CallKind::allocation, nullptr, KESTA_CALLER);
    return __libc_malloc (size == 0 ? 1 : size);
}

void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    note (CallKind::allocation, nullptr, KESTA_CALLER);
    return __libc_malloc (size == 0 ? 1 : size);
}

void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    note (CallKind::allocation, nullptr, KESTA_CALLER);
    return __libc_memalign ((std::size_t) alignment, size == 0 ? 1 : size);
}

void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    note (CallKind::allocation, nullptr, KESTA_CALLER);
    return __libc_memalign ((std::size_t) alignment, size == 0 ? 1 : size);
}

// Size and alignment arguments are ignored; every form frees with __libc_free, which also takes
// blocks from __libc_memalign.
void operator delete (void* pointer) noexcept { release (pointer, KESTA_CALLER); }
void operator delete[] (void* pointer) noexcept { release (pointer, KESTA_CALLER); }
void operator delete (void* pointer, std::size_t) noexcept { release (pointer, KESTA_CALLER); }
void operator delete[] (void* pointer, std::size_t) noexcept { release (pointer, KESTA_CALLER); }
void operator delete (void* pointer, std::align_val_t) noexcept { release (pointer, KESTA_CALLER); }
void operator delete[] (void* pointer, std::align_val_t) noexcept { release (pointer, KESTA_CALLER); }
void operator delete (void* pointer, std::size_t, std::align_val_t) noexcept { release (pointer, KESTA_CALLER); }
void operator delete[] (void* pointer, std::size_t, std::align_val_t) noexcept { release (pointer, KESTA_CALLER); }
void operator delete (void* pointer, const std::nothrow_t&) noexcept { release (pointer, KESTA_CALLER); }
void operator delete[] (void* pointer, const std::nothrow_t&) noexcept { release (pointer, KESTA_CALLER); }
void operator delete (void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { release (pointer, KESTA_CALLER); }
void operator delete[] (void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { release (pointer, KESTA_CALLER); }
