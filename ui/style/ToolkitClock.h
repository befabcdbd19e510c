// The one clock that the toolkit's animations and supervising timers read. It follows the system
// clocks unless a test has taken it over, so animation tests step time exactly instead of sleeping.
#pragma once

#include <juce_core/juce_core.h>

namespace sarnworks::ui
{
struct ToolkitClock
{
    // Milliseconds as juce::Time::getMillisecondCounter (wraps at 2^32).
    static juce::uint32 getMillisecondCounter() noexcept;
    // Milliseconds as juce::Time::getMillisecondCounterHiRes.
    static double getMillisecondCounterHiRes() noexcept;

    // Test control: freeze the clock at a given time, move it on, or hand it back to the system.
    static void setManualTime (double milliseconds) noexcept;
    static void advance (double milliseconds) noexcept;
    static void useSystemTime() noexcept;
    static bool isManual() noexcept;
};

// Millisecond deadlines on the wrapping counter. A deadline is pending while it lies at most `horizon`
// ahead of now: compared by difference, so it holds across the wrap, and a deadline left from long ago
// (which a plain or signed comparison would take for one far ahead) counts as passed; it can seem
// pending again only in the horizon's last second before each wrap. Every deadline the toolkit and the
// editor set lies well within the horizon.
inline constexpr juce::uint32 deadlineHorizonMs = 1000;

constexpr bool isBeforeDeadline (juce::uint32 now, juce::uint32 deadline) noexcept
{
    return deadline - now - 1u < deadlineHorizonMs;
}

// The deadline to keep when `proposed` is asked for: never earlier than one still pending.
constexpr juce::uint32 laterDeadline (juce::uint32 now, juce::uint32 current, juce::uint32 proposed) noexcept
{
    return isBeforeDeadline (now, current) && current - now >= proposed - now ? current : proposed;
}

// Holds the clock at a chosen time for the life of the object (tests).
class ScopedManualToolkitClock
{
public:
    explicit ScopedManualToolkitClock (double startMilliseconds = 100000.0) noexcept
    {
        ToolkitClock::setManualTime (startMilliseconds);
    }
    ~ScopedManualToolkitClock() { ToolkitClock::useSystemTime(); }

    void advance (double milliseconds) const noexcept { ToolkitClock::advance (milliseconds); }

    ScopedManualToolkitClock (const ScopedManualToolkitClock&) = delete;
    ScopedManualToolkitClock& operator= (const ScopedManualToolkitClock&) = delete;
};
} // namespace sarnworks::ui
