// Bounded waits for real-window tests: pump the message loop until a condition holds (a window shown
// and focused, a call-out up, a delayed callback run), so a loaded machine only makes them slower.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace kesta::test
{
// Generous: on an idle machine every wait ends within milliseconds, and only a failure waits this long.
constexpr int windowWaitTimeoutMs = 10000;

// Runs the message loop for a fixed time, for checks that something does NOT happen meanwhile.
inline void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

inline bool waitUntil (const std::function<bool()>& condition, int timeoutMs = windowWaitTimeoutMs)
{
    const auto start = juce::Time::getMillisecondCounter();

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() - start > (juce::uint32) timeoutMs)
            return false;

        pumpMessages (10);
    }

    return true;
}

// A desktop window is ready for synthetic input once the window manager has mapped it and given it
// the keyboard focus, and the focus event has reached the framework. The manager may take the window
// over after it was mapped, so the focus is asked for again while waiting.
inline bool waitForWindowFocus (juce::Component& window)
{
    return waitUntil ([&window] {
        auto* peer = window.getPeer();

        if (peer == nullptr || ! window.isShowing())
            return false;

        if (peer->isFocused() && juce::Process::isForegroundProcess())
            return true;

        window.toFront (true);
        return false;
    });
}

// Timers with the same delay run in the order they were started: once a marker started now has run,
// every delayed callback already pending with at most this delay has run too.
inline bool waitForPendingDelays (int delayMs)
{
    auto marker = std::make_shared<bool> (false);
    juce::Timer::callAfterDelay (delayMs, [marker] { *marker = true; });
    return waitUntil ([marker] { return *marker; });
}
} // namespace kesta::test
