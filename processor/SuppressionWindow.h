// A span of the millisecond counter during which the slot model does not track parameter changes one
// by one. The counter wraps every 49.7 days, so the span is kept as a start and a length and compared
// by unsigned difference: a deadline compared with "<" breaks at the wrap.
#pragma once

#include <atomic>
#include <cstdint>

class SuppressionWindow
{
public:
    bool contains (uint32_t now) const noexcept
    {
        const auto window = packed.load();
        return now - startOf (window) < lengthOf (window);
    }

    // Makes the window last at least lengthMs from now; never shortens it. Lock-free, any thread.
    void extend (uint32_t now, uint32_t lengthMs) noexcept
    {
        auto current = packed.load();
        for (;;)
        {
            const auto elapsed = now - startOf (current);
            const auto remaining = elapsed < lengthOf (current) ? lengthOf (current) - elapsed : 0u;
            if (lengthMs <= remaining || packed.compare_exchange_weak (current, pack (now, lengthMs)))
                return;
        }
    }

    void clear() noexcept { packed.store (0); }

private:
    // Start and length in one word, so that a reader never sees one without the other.
    static uint64_t pack (uint32_t start, uint32_t length) noexcept { return ((uint64_t) start << 32) | length; }
    static uint32_t startOf (uint64_t window) noexcept { return (uint32_t) (window >> 32); }
    static uint32_t lengthOf (uint64_t window) noexcept { return (uint32_t) window; }

    std::atomic<uint64_t> packed { 0 };
    static_assert (std::atomic<uint64_t>::is_always_lock_free, "read on the audio thread");
};
