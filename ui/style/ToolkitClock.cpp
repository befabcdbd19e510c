// The toolkit clock: the system's millisecond counters, or a manually driven time for tests.
#include "ui/style/ToolkitClock.h"

#include <atomic>
#include <cmath>

namespace sarnworks::ui
{
namespace
{
// The flag is written last with release and read with acquire, so a reader that sees manual mode
// also sees the time stored before it.
std::atomic<bool> manualMode { false };
std::atomic<double> manualMilliseconds { 0.0 };
} // namespace

juce::uint32 ToolkitClock::getMillisecondCounter() noexcept
{
    // Flooring and then truncating to 32 bits wraps like the system counter: 4294967396.5 ms reads
    // as 100.
    if (manualMode.load (std::memory_order_acquire))
        return static_cast<juce::uint32> (static_cast<juce::uint64> (std::floor (manualMilliseconds.load())));
    return juce::Time::getMillisecondCounter();
}

double ToolkitClock::getMillisecondCounterHiRes() noexcept
{
    if (manualMode.load (std::memory_order_acquire))
        return manualMilliseconds.load();
    return juce::Time::getMillisecondCounterHiRes();
}

void ToolkitClock::setManualTime (double milliseconds) noexcept
{
    manualMilliseconds.store (milliseconds);
    manualMode.store (true, std::memory_order_release);
}

void ToolkitClock::advance (double milliseconds) noexcept
{
    manualMilliseconds.store (manualMilliseconds.load() + milliseconds);
}

// The stored manual time stays as it is; the next setManualTime replaces it.
void ToolkitClock::useSystemTime() noexcept { manualMode.store (false, std::memory_order_release); }

bool ToolkitClock::isManual() noexcept { return manualMode.load (std::memory_order_acquire); }
} // namespace sarnworks::ui
