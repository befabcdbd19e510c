// The stand-in for missing vertical blanks.
#include "ui/rescale/VBlankFallback.h"

#include "ui/style/ToolkitClock.h"

namespace sarnRescale
{
namespace
{
constexpr int vBlankFallbackFrameMs = 16;
constexpr int vBlankWatchMs = 100;
// Six frames at 60 Hz; even a 24 Hz display reports a vertical blank every 42 ms.
constexpr juce::uint32 vBlanksMissingAfterMs = 100;

juce::uint32 vBlankClockMs() noexcept { return sarnworks::ui::ToolkitClock::getMillisecondCounter(); }
} // namespace

VBlankFallback::VBlankFallback (juce::Component& componentInWindow)
    : component (componentInWindow),
      lastVBlankMs (vBlankClockMs()),
      vBlankAttachment (&componentInWindow, [this] { lastVBlankMs = vBlankClockMs(); })
{
    startTimer (vBlankWatchMs);
}

VBlankFallback::~VBlankFallback() { stopTimer(); }

void VBlankFallback::timerCallback()
{
    const bool missing = vBlankClockMs() - lastVBlankMs >= vBlanksMissingAfterMs;
    const int interval = missing ? vBlankFallbackFrameMs : vBlankWatchMs;
    if (getTimerInterval() != interval)
        startTimer (interval);

    // Last: on Windows this takes the window's paint message, and while it does the system may deliver
    // other messages to the host, which could close the editor and this with it.
    if (missing)
        if (auto* peer = component.getPeer())
            peer->performAnyPendingRepaintsNow();
}
} // namespace sarnRescale
