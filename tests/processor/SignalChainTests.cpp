// The processor's signal chain at 48 kHz: dry paths, limiter, wet delay and polarity, block splitting,
// channel handling and meters.
#include "ChainTestSupport.h"

#include <gtest/gtest.h>

using namespace chain_test;

namespace
{
struct ChainAt48k : testing::Test
{
    // One processor per test. SetUp resets its parameters but does not prepare it, so each test
    // calls prepare itself after choosing its settings.
    KestaAudioProcessor processor;

    void SetUp() override { setAllParametersToDefaults (processor); }

    // Fresh input, processed in host-sized blocks; returns the output.
    juce::AudioBuffer<float> run (const juce::AudioBuffer<float>& input, int blockSize = 512)
    {
        // Copies the input so the caller's buffer stays unchanged and can serve as the reference
        // for comparisons.
        auto buffer = input;
        processInBlocks (processor, buffer, blockSize);
        return buffer;
    }
};

TEST_F (ChainAt48k, BypassOrZeroMixSetBeforePreparationPassesNoiseBitExact)
{
    // Bypass on and mix 0 are the two settings expected to leave only the dry signal. Each is
    // tried on its own, with defaults restored first.
    const std::pair<const char*, float> dryKeepers[] = { { "bypassOn", 1.0f }, { "mix", 0.0f } };
    for (const auto& [id, value] : dryKeepers)
    {
        SCOPED_TRACE (id);
        setAllParametersToDefaults (processor);
        setParameter (processor, "slam", 80.0f); // a coloured wet path makes any leak visible
        setParameter (processor, id, value);
        // Parameters are set before prepare, so the dry result must hold from the very first
        // sample, with no ramp from earlier settings.
        prepare (processor, 48000.0);

        const auto input = makeNoise (2, 4096, 7);
        EXPECT_TRUE (bitIdentical (run (input), input));
    }
}

TEST_F (ChainAt48k, SwitchingBypassOnFadesTheWetPartOutOverThirtyMilliseconds)
{
    setParameter (processor, "outputGain", -12.0f);
    prepare (processor, 48000.0);
    const auto input = makeNoise (2, 4800, 3);
    // A first run lets the processor settle at -12 dB output gain, so the later run starts from a
    // fully wet state.
    run (input);

    setParameter (processor, "bypassOn", 1.0f);
    // Uses 480-sample blocks, so the 30 ms fade crosses several block boundaries.
    const auto output = run (input, 480);
    // Still mostly wet (about -12 dB) at the start, exactly dry from 30 ms (1440 samples) on.
    EXPECT_GT (std::abs (output.getSample (0, 10) - input.getSample (0, 10)), 0.0f);
    // 30 ms at 48 kHz is 0.030 × 48000 = 1440 samples. From there on, every sample must equal the
    // input exactly, not merely nearly.
    for (int k = 1440; k < 4800; ++k)
        ASSERT_EQ (output.getSample (0, k), input.getSample (0, k)) << k;
}

TEST_F (ChainAt48k, SafeLimiterHoldsTheCeilingAtPlus24dBWhileOffDoesNot)
{
    setParameter (processor, "outputGain", 24.0f);
    const auto input = makeSine (2, 48000, 48000.0, 1000.0);

    // clipMode 1 turns the limiter on. The peak must land in a narrow band just below 1.0, so the
    // limiter both holds the ceiling and gets close to it.
    setParameter (processor, "clipMode", 1.0f);
    prepare (processor, 48000.0);
    const auto limited = run (input);
    EXPECT_LE (peakOf (limited), 0.99965465f);
    EXPECT_GT (peakOf (limited), 0.998f);

    // clipMode 0 with the same +24 dB gain must let the peak pass 4.0. Preparing again resets the
    // state left by the limited run.
    setParameter (processor, "clipMode", 0.0f);
    prepare (processor, 48000.0);
    EXPECT_GT (peakOf (run (input)), 4.0f);
}

TEST_F (ChainAt48k, WetDelayShiftsByExactly120SamplesAndPhaseFlipNegates)
{
    const auto input = makeNoise (2, 4096, 11);
    prepare (processor, 48000.0);
    // Reference run with defaults, no delay and no flip. Each case is compared against this
    // output, shifted and signed.
    const auto reference = run (input);

    struct Case
    {
        float delayMs, polarity;
        int shift;
        float sign;
    };
    // 2.5 ms at 48 kHz is 2.5 × 48 = 120 samples. The third case checks that delay and flip
    // combine.
    const Case cases[] = { { 2.5f, 0.0f, 120, 1.0f }, { 0.0f, 1.0f, 0, -1.0f }, { 2.5f, 1.0f, 120, -1.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.delayMs << " ms, flip " << c.polarity);
        KestaAudioProcessor other;
        setAllParametersToDefaults (other);
        setParameter (other, "msDelayForPhase", c.delayMs);
        setParameter (other, "wetPolarity", c.polarity);
        prepare (other, 48000.0);
        auto output = input;
        processInBlocks (other, output);

        for (int ch = 0; ch < 2; ++ch)
        {
            // The delay line starts empty, so the first `shift` samples must be exactly zero.
            for (int k = 0; k < c.shift; ++k)
                ASSERT_EQ (output.getSample (ch, k), 0.0f) << k;
            for (int k = c.shift; k < 4096; ++k)
                ASSERT_NEAR (output.getSample (ch, k), c.sign * reference.getSample (ch, k - c.shift), 2.0e-6f) << k;
        }
    }
}

TEST_F (ChainAt48k, ALongBlockIsProcessedAsPreparedSizeParts)
{
    KestaAudioProcessor split;
    for (auto* p : { &processor, &split })
    {
        setAllParametersToDefaults (*p);
        setParameter (*p, "slam", 60.0f);
        setParameter (*p, "sculpt", 30.0f);
        setParameter (*p, "outLowCutFreq", 120.0f);
        setParameter (*p, "msDelayForPhase", 1.3f);
        // Both instances get identical settings and a prepared block size of 512, so only the way
        // the 40000 samples are handed over differs.
        prepare (*p, 48000.0, 512);
    }
    // A change that ramps while the first part runs.
    setParameter (processor, "attitude", 70.0f);
    setParameter (split, "attitude", 70.0f);

    const auto input = makeNoise (2, 40000, 5);
    auto whole = input;
    juce::MidiBuffer midi;
    const auto countBefore = processor.meterUpdateCount.load();
    processor.processBlock (whole, midi);
    // The single 40000-sample call is expected to raise the meter count by exactly 2.
    EXPECT_EQ (processor.meterUpdateCount.load(), countBefore + 2);

    auto parts = input;
    // These buffers refer to the memory of `parts` rather than copying it, so processing writes
    // straight into `parts`. 32768 + 7232 = 40000 samples.
    juce::AudioBuffer<float> first (parts.getArrayOfWritePointers(), 2, 0, 32768);
    juce::AudioBuffer<float> second (parts.getArrayOfWritePointers(), 2, 32768, 7232);
    split.processBlock (first, midi);
    split.processBlock (second, midi);

    // Bit identity shows that one long call gives the same output as the same samples handed over
    // as two calls split at 32768.
    EXPECT_TRUE (bitIdentical (whole, parts));
}

TEST_F (ChainAt48k, ChannelsBeyondTheSecondAreSilenced)
{
    prepare (processor, 48000.0);
    const auto output = run (makeNoise (3, 512, 9));
    for (int k = 0; k < 512; ++k)
        ASSERT_EQ (output.getSample (2, k), 0.0f);
    // Guards against passing by silencing everything: the first two channels must still carry
    // signal.
    EXPECT_GT (peakOf (output), 0.0f);
}

TEST_F (ChainAt48k, MetersReportEachProcessedChannelAndKeepTheSecondOnMonoBlocks)
{
    prepare (processor, 48000.0);
    const auto countBefore = processor.meterUpdateCount.load();
    juce::AudioBuffer<float> silence (2, 512);
    silence.clear();
    run (silence);
    // Exact silence reads -100 dB on both channels, and one 512-sample block counts as one meter
    // update.
    EXPECT_EQ (processor.outputLevelDb[0].load(), -100.0f);
    EXPECT_EQ (processor.outputLevelDb[1].load(), -100.0f);
    EXPECT_EQ (processor.meterUpdateCount.load(), countBefore + 1);

    // Mix 0 makes the output the input, so the meters read the input's peaks.
    setParameter (processor, "mix", 0.0f);
    prepare (processor, 48000.0);
    juce::AudioBuffer<float> stereo (2, 512);
    stereo.clear();
    stereo.setSample (0, 100, 0.5f);
    // A peak of 1e-6 gives 20·log10(1e-6) = -120 dB, below the -100 reading that silence gives.
    stereo.setSample (1, 200, -1.0e-6f);
    run (stereo);
    // 20·log10(0.5) ≈ -6.0206 dB: the meter reports each channel's peak in decibels.
    EXPECT_NEAR (processor.outputLevelDb[0].load(), -6.0206f, 1.0e-3f);
    EXPECT_NEAR (processor.outputLevelDb[1].load(), -120.0f, 1.0e-3f); // not clamped to -100

    juce::AudioBuffer<float> mono (1, 512);
    mono.clear();
    mono.setSample (0, 3, 0.25f);
    run (mono);
    // 20·log10(0.25) ≈ -12.0412 dB on channel 0. The one-channel block leaves channel 1's previous
    // -120 dB reading as it was.
    EXPECT_NEAR (processor.outputLevelDb[0].load(), -12.0412f, 1.0e-3f);
    EXPECT_NEAR (processor.outputLevelDb[1].load(), -120.0f, 1.0e-3f);
}

TEST_F (ChainAt48k, FiltersOffHaveNoEffectInEitherPosition)
{
    // With both filters off their on-weights are 0: PRE and POST give the same output.
    const auto input = makeNoise (2, 2048, 13);
    prepare (processor, 48000.0);
    const auto post = run (input);

    // The first run used the default filter position. This switches to position 0, and with both
    // filters off the output must match bit for bit.
    setParameter (processor, "filterPosition", 0.0f);
    prepare (processor, 48000.0);
    EXPECT_TRUE (bitIdentical (run (input), post));

    // An active high-pass changes the output.
    setParameter (processor, "outLowCutFreq", 2000.0f);
    prepare (processor, 48000.0);
    EXPECT_FALSE (bitIdentical (run (input), post));
}
} // namespace
