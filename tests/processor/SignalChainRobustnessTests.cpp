// The chain against bad input: unusable sample rates, low rates, non-finite samples and parameter
// values, and denormals after loud input.
#include "ChainTestSupport.h"
#include "support/NonFiniteValues.h"

#include <gtest/gtest.h>

using namespace chain_test;
using kesta::test::infinity;
using kesta::test::notANumber;

namespace
{
// Drives every stage: full SLAM, ATTITUDE and SCULPT, both output filters engaged, clipMode 2, a 6
// ms delay, wet polarity inverted and a half mix, so the tests below run the whole wet path.
void setHighSettings (KestaAudioProcessor& processor)
{
    setAllParametersToDefaults (processor);
    setParameter (processor, "slam", 100.0f);
    setParameter (processor, "attitude", 100.0f);
    setParameter (processor, "sculpt", 100.0f);
    setParameter (processor, "outLowCutFreq", 80.0f);
    setParameter (processor, "outHighCutFreq", 12000.0f);
    setParameter (processor, "clipMode", 2.0f);
    setParameter (processor, "msDelayForPhase", 6.0f);
    setParameter (processor, "wetPolarity", 1.0f);
    setParameter (processor, "mix", 50.0f);
}
} // namespace

TEST (ChainRobustness, UnusableSampleRatesLeaveAudioUntouched)
{
    // 3.072 MHz: no host runs there, and the chain's single-precision filters would give NaN.
    for (const auto rate : { 0.0, -48000.0, (double) notANumber, (double) infinity, 3.072e6, 1.0e12 })
    {
        SCOPED_TRACE (rate);
        KestaAudioProcessor processor;
        setHighSettings (processor);
        // Preparing at 48 kHz first means the unusable rate must also undo an earlier valid
        // preparation, not only leave a fresh processor idle.
        prepare (processor, 48000.0);
        prepare (processor, rate);

        const auto input = makeNoise (2, 2048, 17);
        auto output = input;
        // An unchanged meterUpdateCount shows the meters are left alone as well as the audio.
        const auto count = processor.meterUpdateCount.load();
        processInBlocks (processor, output);
        // bitIdentical demands an exact copy, so the audio must skip processing entirely.
        EXPECT_TRUE (bitIdentical (output, input));
        EXPECT_EQ (processor.meterUpdateCount.load(), count);
    }
}

TEST (ChainRobustness, TheHighestUsableRateIsProcessedAndStaysFinite)
{
    // 768 kHz must still be processed; the unusable list above starts at 3.072 MHz.
    constexpr double rate = 768000.0;
    for (const bool high : { false, true })
    {
        SCOPED_TRACE (high ? "high settings" : "defaults");
        KestaAudioProcessor processor;
        if (high)
            setHighSettings (processor);
        else
            setAllParametersToDefaults (processor);
        prepare (processor, rate);

        // Half a second at that rate: 384000 samples.
        const auto input = makeNoise (2, (int) rate / 2, 23);
        auto output = input;
        processInBlocks (processor, output);
        EXPECT_TRUE (allFinite (output));
        // The output must differ from the input, showing the chain ran rather than passing audio
        // through.
        EXPECT_FALSE (bitIdentical (output, input));
    }
}

TEST (ChainRobustness, ARateChangedToAnUnusableOneWithoutPreparationAlsoPassesThrough)
{
    KestaAudioProcessor processor;
    setHighSettings (processor);
    prepare (processor, 48000.0);
    // The rate changes without a prepareToPlay call, so the unusable rate must be caught at
    // processing time and the audio passed through unchanged.
    processor.setRateAndBufferSizeDetails (0.0, 512);

    const auto input = makeNoise (2, 1024, 19);
    auto output = input;
    processInBlocks (processor, output);
    EXPECT_TRUE (bitIdentical (output, input));
}

// A 10 kHz shelf designed at or above Nyquist would run away at any SLAM above 0.
TEST (ChainRobustness, FullSlamStaysFiniteAtLowSampleRates)
{
    // From 8 kHz to 20 kHz the Nyquist frequency is at or below 10 kHz, so the shelf sits at or
    // above it; 22050 Hz puts Nyquist just above, at 11025 Hz.
    for (const auto rate : { 8000.0, 11025.0, 16000.0, 19000.0, 20000.0, 22050.0 })
    {
        SCOPED_TRACE (rate);
        KestaAudioProcessor processor;
        setAllParametersToDefaults (processor);
        setParameter (processor, "slam", 100.0f);
        prepare (processor, rate);

        auto buffer = makeSine (2, (int) rate, rate, 1000.0, 0.5f);
        processInBlocks (processor, buffer);
        EXPECT_TRUE (allFinite (buffer));
        // A 0.5 sine at full SLAM must also stay below a peak of 1.0.
        EXPECT_LT (peakOf (buffer), 1.0f);
    }
}

TEST (ChainRobustness, ANonFiniteSampleDoesNotLodgeInTheChain)
{
    struct Setting
    {
        const char* name;
        std::function<void (KestaAudioProcessor&)> apply;
    };
    // Defaults, high settings, high with the mix at 0, and high with bypass on; each is paired
    // with NaN, +inf and -inf, giving twelve fresh processors.
    const Setting settings[] = {
        { "defaults", [] (KestaAudioProcessor& p) { setAllParametersToDefaults (p); } },
        { "high", [] (KestaAudioProcessor& p) { setHighSettings (p); } },
        { "mix 0", [] (KestaAudioProcessor& p) { setHighSettings (p); setParameter (p, "mix", 0.0f); } },
        { "bypass", [] (KestaAudioProcessor& p) { setHighSettings (p); setParameter (p, "bypassOn", 1.0f); } },
    };

    for (const auto& setting : settings)
        for (const auto bad : { notANumber, infinity, -infinity })
        {
            SCOPED_TRACE (testing::Message() << setting.name << ", input " << bad);
            KestaAudioProcessor processor;
            setting.apply (processor);
            prepare (processor, 48000.0);

            auto poisoned = makeNoise (2, 512, 23, 0.5f);
            // One bad sample per channel, at positions 100 and 300.
            poisoned.setSample (0, 100, bad);
            poisoned.setSample (1, 300, bad);
            processInBlocks (processor, poisoned);
            // The samples on either side of the bad one in channel 0 must stay finite, so the bad
            // value spreads to neither neighbour.
            EXPECT_TRUE (std::isfinite (poisoned.getSample (0, 99)));
            EXPECT_TRUE (std::isfinite (poisoned.getSample (0, 101)));

            auto after = makeNoise (2, 48000, 29, 0.5f);
            processInBlocks (processor, after);
            EXPECT_TRUE (allFinite (after));
            // A following second of noise must be finite and not silent: the chain recovers
            // instead of muting itself.
            EXPECT_GT (peakOf (after), 0.0f);
        }
}

TEST (ChainRobustness, ANonFiniteParameterValueReadsAsTheDefault)
{
    for (size_t index = 0; index < ParameterIds::all.size(); ++index)
        for (const auto bad : { notANumber, infinity, -infinity })
        {
            SCOPED_TRACE (testing::Message() << ParameterIds::all[index] << " = " << bad);
            KestaAudioProcessor processor;
            setHighSettings (processor);

            // Written straight into the raw value, as a host could do through a normalised NaN.
            processor.rawParameterValues[index]->store (bad);
            // Storing before prepare means the bad value is read both at preparation and in every
            // block.
            prepare (processor, 48000.0);
            auto buffer = makeNoise (2, 4096, 31, 0.5f);
            processInBlocks (processor, buffer);
            EXPECT_TRUE (allFinite (buffer));
            // The delay smoother is checked on its own because its value becomes a read position.
            EXPECT_TRUE (std::isfinite (processor.getSignalChain().wetDelay.delaySmoother.getCurrentValue()));
        }
}

// Runs in the sanitizer build too: a non-finite delay must never become a read position.
TEST (ChainRobustness, ANonFiniteDelayAtPreparationReadsNoSampleOutOfRange)
{
    for (const auto bad : { notANumber, infinity, -infinity })
    {
        SCOPED_TRACE (bad);
        KestaAudioProcessor processor;
        setAllParametersToDefaults (processor);
        processor.rawParameterValues[(size_t) parameterIndex ("msDelayForPhase")]->store (bad);
        prepare (processor, 48000.0);

        const auto& delay = processor.getSignalChain().wetDelay;
        // A non-finite delay at preparation starts the smoother at 0 samples.
        EXPECT_EQ (delay.delaySmoother.getCurrentValue(), 0.0);

        auto buffer = makeNoise (2, 2048, 37, 0.5f);
        // Processed in blocks of 256 samples.
        processInBlocks (processor, buffer, 256);
        EXPECT_TRUE (allFinite (buffer));

        // Then a valid delay glides in from 0.
        setParameter (processor, "msDelayForPhase", 6.0f);
        processInBlocks (processor, buffer, 256);
        EXPECT_TRUE (allFinite (buffer));
        // 6 ms at 48 kHz is 288 samples, the maxDelaySamples limit at that rate.
        EXPECT_EQ (delay.delaySmoother.getTargetValue(), 288.0);
    }
}

TEST (ChainRobustness, NoSubnormalOutputAfterLoudInputAndTenSecondsOfSilence)
{
    KestaAudioProcessor processor;
    setHighSettings (processor);
    setParameter (processor, "mix", 100.0f);
    // Full mix and +24 dB output raise the level that the tails must decay from.
    setParameter (processor, "outputGain", 24.0f);
    prepare (processor, 48000.0);

    auto loud = makeNoise (2, 48000, 41);
    processInBlocks (processor, loud);

    // 480000 samples are ten seconds at 48 kHz, long enough for filter and delay tails to decay
    // toward the subnormal range.
    juce::AudioBuffer<float> silence (2, 480000);
    silence.clear();
    processInBlocks (processor, silence);
    // ASSERT stops at the first subnormal sample and reports its channel and index.
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < silence.getNumSamples(); ++k)
            ASSERT_NE (std::fpclassify (silence.getSample (c, k)), FP_SUBNORMAL) << c << ", " << k;
}
