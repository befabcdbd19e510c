// The message-thread poller: one run per tick however often raised, never after destruction.
#include "processor/MessageThreadPoller.h"

#include <gtest/gtest.h>

using sarnworks::rt::MessageThreadPoller;

TEST (MessageThreadPoller, ManyRequestsBetweenTicksRunTheCallbackOnce)
{
    int runs = 0;
    // The callback only counts its runs, so every expectation below reads how often the poller
    // fired.
    MessageThreadPoller poller ([&] { ++runs; });
    // Ticks here come from direct timerCallback calls and no dispatch loop is run, so the 16
    // passed to start plays no part in the counts.
    poller.start (16);
    for (int i = 0; i < 1000; ++i)
        poller.request();
    // A thousand requests before one tick must give a single run, and the following tick, with
    // nothing requested since, must give none.
    poller.timerCallback();
    EXPECT_EQ (runs, 1);
    poller.timerCallback();
    EXPECT_EQ (runs, 1) << "a tick without a request runs nothing";
}

TEST (MessageThreadPoller, ARequestFromInsideTheCallbackRunsOnTheNextTick)
{
    int runs = 0;
    // The lambda needs the poller it is passed to, so the pointer is filled in after construction;
    // it is read only inside the callback, by which time it is set.
    MessageThreadPoller* self = nullptr;
    MessageThreadPoller poller ([&] {
        ++runs;
        if (runs == 1)
            self->request();
    });
    self = &poller;
    poller.request();
    // The request raised during the first run must not run again within that same tick, only on
    // the next one.
    poller.timerCallback();
    EXPECT_EQ (runs, 1);
    poller.timerCallback();
    EXPECT_EQ (runs, 2);
}

TEST (MessageThreadPoller, RequestsRaisedFromOtherThreadsAreNotLost)
{
    std::atomic<int> runs { 0 };
    MessageThreadPoller poller ([&] { ++runs; });
    // The request is raised on another thread and joined before the tick, so the tick must see it.
    std::thread raiser ([&] { poller.request(); });
    raiser.join();
    poller.timerCallback();
    EXPECT_EQ (runs.load(), 1);
}

TEST (MessageThreadPoller, NeverRunsWhenNotStartedOrAfterDestruction)
{
    std::atomic<int> runs { 0 };
    {
        MessageThreadPoller poller ([&] { ++runs; });
        poller.request();
        // Not started: the message loop never ticks it.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (60);
        EXPECT_EQ (runs.load(), 0);

        // Started with a request pending, then destroyed at the end of the scope before the loop
        // runs again.
        poller.start (16);
        poller.request();
    }
    // Destroyed with a request pending: no tick may follow.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (60);
    EXPECT_EQ (runs.load(), 0);
}

TEST (MessageThreadPoller, RunsOnTheMessageLoopWhenStarted)
{
    std::atomic<int> runs { 0 };
    MessageThreadPoller poller ([&] { ++runs; });
    poller.start (16);
    poller.request();
    // Runs the message loop in 20 ms slices, up to 50 times, stopping as soon as the callback has
    // run once.
    for (int i = 0; i < 50 && runs.load() == 0; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (runs.load(), 1);
}
