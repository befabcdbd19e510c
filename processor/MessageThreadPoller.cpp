// The message-thread poller.
#include "processor/MessageThreadPoller.h"

namespace sarnworks::rt
{
MessageThreadPoller::MessageThreadPoller (std::function<void()> callbackToRun) : callback (std::move (callbackToRun)) {}

MessageThreadPoller::~MessageThreadPoller()
{
    stopTimer();
    pending.store (false);
}

void MessageThreadPoller::timerCallback()
{
    // The flag is cleared before the callback runs. Several requests between ticks run it once,
    // and a request made during the callback runs on the next tick.
    if (pending.exchange (false) && callback)
        callback();
}
} // namespace sarnworks::rt
