// processBlock makes no heap allocation and takes no lock, whatever the parameters do.
#include "AllocationAndLockProbe.h"

#include "processor/ChainTestSupport.h"

#include <gtest/gtest.h>

#include <mutex>

using namespace chain_test;

// Shows that the probe does count, so zero counts in the next test cannot come from a probe that
// counts nothing.
TEST (RealtimeProbe, SeesAllocationsAndLocksOnTheArmedThread)
{
    std::mutex mutex;
    juce::CriticalSection section;

    realtime_probe::arm();
    {
        // At least two allocations: one for the vector object and one for its 100 ints. The delete
        // frees both.
        auto* allocated = new std::vector<int> (100);
        delete allocated;
        // Both lock types are expected to reach pthread_mutex_lock, giving at least two locks.
        const std::lock_guard<std::mutex> lock (mutex);
        const juce::ScopedLock scoped (section);
    }
    const auto counts = realtime_probe::disarm();

    EXPECT_GE (counts.allocations, 2);
    EXPECT_GE (counts.frees, 2);
    EXPECT_GE (counts.locks, 2);
}

TEST (RealtimeSafety, ProcessBlockAllocatesAndLocksNothingWithEveryParameterMovingEveryBlock)
{
    KestaAudioProcessor processor;
    setAllParametersToDefaults (processor);
    prepare (processor, 48000.0, 512);

    // Every block moves every parameter, the two plain settings and the layout: stereo, mono, and now
    // and then a block longer than the prepared size.
    const auto stereoNoise = makeNoise (2, 40000, 43, 0.8f);
    auto stereo = stereoNoise;
    auto mono = makeNoise (1, 512, 47, 0.8f);
    juce::MidiBuffer midi;

    for (int block = 0; block < 1000; ++block)
    {
        // Seven steps per cycle: block 3 gives 0.5 and block 6 gives 1.0.
        const auto phase = (float) (block % 7) / 6.0f; // 0..1
        const auto flip = block % 2 == 0;
        setParameter (processor, "bypassOn", block % 5 == 0 ? 1.0f : 0.0f);
        setParameter (processor, "outputGain", -24.0f + 48.0f * phase);
        setParameter (processor, "mix", 100.0f * (1.0f - phase));
        // Every 11th block and every 13th block set a cut frequency to 0 or 20001, outside the
        // swept ranges.
        setParameter (processor, "outLowCutFreq", block % 11 == 0 ? 0.0f : 20.0f + 2000.0f * phase);
        setParameter (processor, "outHighCutFreq", block % 13 == 0 ? 20001.0f : 1000.0f + 15000.0f * phase);
        setParameter (processor, "clipMode", (float) (block % 3));
        setParameter (processor, "filterPosition", flip ? 1.0f : 0.0f);
        setParameter (processor, "wetPolarity", flip ? 0.0f : 1.0f);
        setParameter (processor, "msDelayForPhase", 6.0f * phase);
        setParameter (processor, "slam", 100.0f * phase);
        setParameter (processor, "attitude", 100.0f * (1.0f - phase));
        setParameter (processor, "sculpt", 50.0f + 50.0f * (flip ? phase : -phase));
        processor.setTrafoAmount (50.0f + 100.0f * phase);
        processor.setMode2 (block % 4 < 2);

        // Every 9th block (0, 9, 18, …) uses the mono buffer.
        auto& buffer = block % 9 == 0 ? mono : stereo;
        // Blocks 50, 150 and so on ask for 40000 samples, far beyond the prepared 512. The min
        // keeps the mono buffer at its own 512.
        const auto numSamples = block % 100 == 50 ? 40000 : 512;
        // The view wraps the existing channel pointers, and it is built before arming, so its own
        // setup is never counted.
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), 0,
                                       std::min (numSamples, buffer.getNumSamples()));

        // Only processBlock runs while the probe is armed.
        realtime_probe::arm();
        processor.processBlock (view, midi);
        const auto counts = realtime_probe::disarm();

        // ASSERT stops the test at the first failing block, and the message names that block.
        ASSERT_EQ (counts.allocations, 0) << "block " << block;
        ASSERT_EQ (counts.frees, 0) << "block " << block;
        ASSERT_EQ (counts.locks, 0) << "block " << block;

        // The noise is copied back every 50 blocks, while the probe is disarmed.
        if (block % 50 == 0)
            stereo = stereoNoise; // keeps the signal lively without touching the probe
    }
    EXPECT_TRUE (allFinite (stereo));
}
