// Lets any thread, the audio thread included, ask for work on the message thread without posting a
// message, allocating or locking: raise the flag, and the next timer tick runs the callback once.
#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

namespace sarnworks::rt
{
class MessageThreadPoller : private juce::Timer
{
public:
    explicit MessageThreadPoller (std::function<void()> callbackToRun);
    ~MessageThreadPoller() override;

    void start (int intervalMs) { startTimer (intervalMs); }
    void stop() { stopTimer(); }
    bool isRunning() const noexcept { return isTimerRunning(); }

    // Wait-free; safe on the audio thread. Release ordering publishes what the caller wrote before.
    void request() noexcept { pending.store (true, std::memory_order_release); }

    // The timer's tick; public so that tests can drive it without a message loop.
    void timerCallback() override;

private:
    std::function<void()> callback;
    std::atomic<bool> pending { false };

    JUCE_DECLARE_NON_COPYABLE (MessageThreadPoller)
};
} // namespace sarnworks::rt
