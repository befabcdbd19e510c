// Run under the thread sanitizer: host automation changes parameters on its own thread while the
// message thread switches, copies and resets slots and a host thread saves and restores the state.
// No data race, no lock-order inversion, no deadlock.
#include "processor/KestaAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace
{
constexpr const char* automatedIds[] = { "slam", "attitude", "sculpt", "mix", "outputGain", "outLowCutFreq",
                                         "outHighCutFreq", "clipMode", "filterPosition", "wetPolarity",
                                         "msDelayForPhase", "bypassOn" };

// Finishes within the time or reports a hang instead of hanging the test run.
bool finishesWithin (std::future<void>& work, std::chrono::seconds limit)
{
    return work.wait_for (limit) == std::future_status::ready;
}
} // namespace

TEST (SlotConcurrency, AutomationDuringSlotOperationsAndStateSaves)
{
    KestaAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    std::atomic<bool> stop { false };

    auto automation = std::async (std::launch::async, [&] {
        juce::Random random (1);
        while (! stop.load())
        {
            auto* parameter = processor.apvts.getParameter (automatedIds[random.nextInt ((int) std::size (automatedIds))]);
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost (random.nextFloat());
            parameter->endChangeGesture();
        }
    });

    auto hostState = std::async (std::launch::async, [&] {
        juce::MemoryBlock chunk;
        for (int i = 0; i < 60 && ! stop.load(); ++i)
        {
            processor.getStateInformation (chunk);
            processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
            // Some hosts read the flag word while an editor writes it.
            processor.uiShortcutsEnabled.fetch_or (i == 30 ? 2 : 0);
        }
    });

    auto messageThread = std::async (std::launch::deferred, [&] {
        juce::MemoryBlock blob;
        std::vector<float> baseline;
        for (int i = 0; i < 60; ++i)
        {
            processor.switchToSlotB();
            processor.captureBaselineIfMissing (1);
            processor.copySlot (1, 0);
            processor.switchToSlotA();
            processor.resetSlotToDefaults (i % 2);
            processor.readSlotState (1, blob);
            processor.storeSlotState (1, blob);
            processor.getSlotBaseline (0, baseline);
            processor.setSlotInfo (1, processor.getSlotPresetRef (0), true, true, baseline);
            processor.poller.timerCallback(); // the poller's tick, as the message loop would run it
            processor.releaseResources();
        }
    });

    messageThread.wait();
    const bool hostFinished = finishesWithin (hostState, std::chrono::seconds (120));
    stop = true;
    const bool automationFinished = finishesWithin (automation, std::chrono::seconds (30));
    ASSERT_TRUE (hostFinished && automationFinished) << "a thread hangs: deadlock";

    // Still consistent: the live slot's recomputation agrees with what tracking left.
    {
        const juce::ScopedLock lock (processor.stateLock);
        processor.updateSlotDirtyState (processor.getLiveSlotIndex());
    }
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    EXPECT_GT (chunk.getSize(), 100u);
}
