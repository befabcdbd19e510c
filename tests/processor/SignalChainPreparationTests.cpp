// What prepareToPlay sets up: block size, delay limit, ramp lengths, filter designs and the choice of
// the 10 Hz high-pass precision.
#include "ChainTestSupport.h"

#include <gtest/gtest.h>

using namespace chain_test;

namespace
{
// One processor whose parameters SetUp resets to defaults; chain is a reference into that
// processor, so it reflects every later prepare and processed block.
struct PreparedProcessor : testing::Test
{
    KestaAudioProcessor processor;
    const SignalChain& chain = processor.getSignalChain();

    void SetUp() override { setAllParametersToDefaults (processor); }
};

TEST_F (PreparedProcessor, IsInertUntilPrepared)
{
    // Before any prepare the block size is 0. Afterwards it is never below 32768: 512 and -5 both
    // give 32768, while 40000 is kept as is.
    EXPECT_EQ (chain.preparedBlockSize, 0);
    prepare (processor, 48000.0, 512);
    EXPECT_EQ (chain.preparedBlockSize, 32768);
    prepare (processor, 48000.0, 40000);
    EXPECT_EQ (chain.preparedBlockSize, 40000);
    prepare (processor, 48000.0, -5);
    EXPECT_EQ (chain.preparedBlockSize, 32768);
}

TEST_F (PreparedProcessor, RampLengthsAt48kHz)
{
    prepare (processor, 48000.0, 512);

    struct Case
    {
        const char* name;
        int measured, expected;
    };
    const auto& ramps = chain.filterControlRamps;
    // Counts are samples at 48 kHz as measured by measuredRampLength: 1920 is 40 ms, 1440 is 30
    // ms, 2400 is 50 ms and 4320 is 90 ms, while 959 and 1919 are one sample under 20 ms and 40
    // ms.
    const Case cases[] = {
        { "outputGain", measuredRampLength (chain.outputGainSmoother), 959 },
        { "highPassCutoff", measuredRampLength (ramps.highPassCutoffSmoother), 1919 },
        { "lowPassCutoff", measuredRampLength (ramps.lowPassCutoffSmoother), 1200 },
        { "highPassOn", measuredRampLength (ramps.highPassOnSmoother), 1920 },
        { "lowPassOn", measuredRampLength (ramps.lowPassOnSmoother), 1440 },
        { "slam", measuredRampLength (chain.slam.slamSmoother), 959 },
        { "attitude", measuredRampLength (chain.attitude.attitudeSmoother), 959 },
        { "sculpt", measuredRampLength (chain.sculpt.sculptSmoother), 959 },
        { "attitudeFilter", measuredRampLength (chain.attitude.attitudeFilterSmoother), 4320 },
        { "mix", measuredRampLength (chain.mixSmoother), 959 },
        { "bypass", measuredRampLength (chain.bypassSmoother), 1440 },
        { "sculptMakeup", measuredRampLength (chain.sculptMakeupSmoother), 959 },
        { "limiterEnable", measuredRampLength (chain.limiter.limiterEnableSmoother), 1104 },
        { "limiterRelease", measuredRampLength (chain.limiter.limiterReleaseSmoother), 1104 },
        { "filterPosition", measuredRampLength (ramps.filterPositionSmoother), 1440 },
        { "polarity", measuredRampLength (chain.wetDelay.polaritySmoother), 2400 },
        { "delay", measuredRampLength (chain.wetDelay.delaySmoother), 1104 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.measured, c.expected) << c.name;
}

TEST_F (PreparedProcessor, DelayLimitAndHighPassPrecisionFollowTheRate)
{
    struct Case
    {
        double rate;
        int maxDelaySamples;
        bool doubleHighPass;
    };
    // maxDelaySamples is 6 ms of the rate rounded up: 44100 × 0.006 = 264.6 gives 265 and 352800 ×
    // 0.006 = 2116.8 gives 2117. The double-precision high-pass is chosen from 176.4 kHz upward;
    // 96 kHz and below keep single precision.
    const Case cases[] = { { 44100.0, 265, false },   { 48000.0, 288, false },   { 96000.0, 576, false },
                           { 176400.0, 1059, true },  { 192000.0, 1152, true },  { 352800.0, 2117, true },
                           { 384000.0, 2304, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        prepare (processor, c.rate);
        EXPECT_EQ (chain.wetDelay.maxDelaySamples, c.maxDelaySamples);
        EXPECT_EQ (chain.useDoubleHighPass, c.doubleHighPass);
    }
}

// Gain of the whole chain at defaults for a quiet sine, in dB: the amplitude of the output's component
// at that frequency over the second half of two seconds (a whole number of periods), after the first
// second has settled every filter.
double chainGainDb (double sampleRate, double frequency)
{
    // A fresh processor per call, so no filter state carries over between frequencies or rates.
    KestaAudioProcessor processor;
    setAllParametersToDefaults (processor);
    prepare (processor, sampleRate);

    constexpr float amplitude = 0.01f;
    const auto second = (int) sampleRate;
    // Two seconds of a 0.01 sine on both channels; only channel 0 is measured.
    auto buffer = makeSine (2, 2 * second, sampleRate, frequency, amplitude);
    processInBlocks (processor, buffer);

    double inPhase = 0.0, quadrature = 0.0;
    const auto* output = buffer.getReadPointer (0);
    // Correlating the settled second with a sine and a cosine at the test frequency picks out that
    // component whatever its phase; over a whole number of periods each sum peaks at half the
    // amplitude times the sample count, so 2 × hypot / second recovers the amplitude. At 48 kHz
    // and 1 kHz the second holds 48000 samples and exactly 1000 periods.
    for (int k = second; k < 2 * second; ++k)
    {
        const auto phase = 2.0 * juce::MathConstants<double>::pi * frequency * k / sampleRate;
        inPhase += output[k] * std::sin (phase);
        quadrature += output[k] * std::cos (phase);
    }
    const auto measured = 2.0 * std::hypot (inPhase, quadrature) / second;
    // Gain in dB against the 0.01 input: an output amplitude of 0.01 reads 0 dB.
    return 20.0 * std::log10 (measured / amplitude);
}

// The low end at defaults sounds the same at every rate a host may run: the 10 Hz high-pass must not
// drift from its design at high rates.
TEST (ChainLowEnd, GainAt20HzRelativeTo1kHzMatches48kHzAtEveryRate)
{
    // Taking 20 Hz relative to 1 kHz cancels any broadband gain of the chain, leaving only the
    // low-end shape to compare with 48 kHz within 0.3 dB.
    const auto lowEndAt = [] (double rate) { return chainGainDb (rate, 20.0) - chainGainDb (rate, 1000.0); };
    const auto reference = lowEndAt (48000.0);
    for (const auto rate : { 44100.0, 96000.0, 176400.0, 192000.0, 352800.0, 384000.0 })
    {
        SCOPED_TRACE (rate);
        EXPECT_NEAR (lowEndAt (rate), reference, 0.3);
    }
}

TEST_F (PreparedProcessor, SmoothersStartSettledAtTheParameters)
{
    setParameter (processor, "outputGain", -6.0f);
    setParameter (processor, "mix", 40.0f);
    setParameter (processor, "bypassOn", 1.0f);
    setParameter (processor, "sculpt", 100.0f);
    setParameter (processor, "clipMode", 0.0f);
    setParameter (processor, "filterPosition", 0.0f);
    setParameter (processor, "wetPolarity", 1.0f);
    setParameter (processor, "msDelayForPhase", 2.5f);
    setParameter (processor, "outLowCutFreq", 9000.0f);
    setParameter (processor, "outHighCutFreq", 20001.0f);
    // Preparing after the parameters are set must start each smoother at its target rather than
    // ramping from an earlier value.
    prepare (processor, 16000.0);

    // -6 dB gives 10^(-6/20) ≈ 0.501187, and mix 40 gives 0.4.
    EXPECT_NEAR (chain.outputGainSmoother.getCurrentValue(), 0.501187f, 1.0e-6f);
    EXPECT_FLOAT_EQ (chain.mixSmoother.getCurrentValue(), 0.4f);
    EXPECT_EQ (chain.bypassSmoother.getCurrentValue(), 0.0f);
    // 0.841395 is about -1.5 dB, the makeup at SCULPT 100.
    EXPECT_NEAR (chain.sculptMakeupSmoother.getCurrentValue(), 0.841395f, 1.0e-6f);
    // clipMode 0 leaves the limiter disabled, wetPolarity 1 gives a polarity of -1, and 2.5 ms at
    // 16 kHz is 40 samples of delay.
    EXPECT_EQ (chain.limiter.limiterEnableSmoother.getCurrentValue(), 0.0f);
    EXPECT_EQ (chain.filterControlRamps.filterPositionSmoother.getCurrentValue(), 0.0);
    EXPECT_EQ (chain.wetDelay.polaritySmoother.getCurrentValue(), -1.0);
    EXPECT_NEAR (chain.wetDelay.delaySmoother.getCurrentValue(), 40.0, 1.0e-9);
    // Both cutoffs are capped at 0.49 × 16000 = 7840 Hz, so the 9000 Hz low cut and the 20001 Hz
    // high cut both land there; the high-pass is on, while 20001 leaves the low-pass off.
    EXPECT_EQ (chain.filterControlRamps.highPassCutoffSmoother.getCurrentValue(), 7840.0f);
    EXPECT_EQ (chain.filterControlRamps.lowPassCutoffSmoother.getCurrentValue(), 7840.0f);
    EXPECT_EQ (chain.filterControlRamps.highPassOnSmoother.getCurrentValue(), 1.0f);
    EXPECT_EQ (chain.filterControlRamps.lowPassOnSmoother.getCurrentValue(), 0.0f);
    // The post-position high-pass at index 1 is already designed at the capped cutoff.
    EXPECT_EQ (chain.outputFiltersPost.highPass[1].getCutoffFrequency(), 7840.0f);
    for (const auto* smoother : { &chain.mixSmoother, &chain.outputGainSmoother, &chain.sculpt.sculptSmoother })
        EXPECT_FALSE (smoother->isSmoothing());
}

TEST_F (PreparedProcessor, FirstBlockDesignsTheRateDependentFilters)
{
    prepare (processor, 16000.0);
    auto buffer = makeNoise (2, 64);
    // The rate-dependent designs come from the first processed block; 64 samples of noise are
    // enough to reach them.
    processInBlocks (processor, buffer);

    // The fixed low-pass sits at 0.49 fs = 7840 Hz: its gain there is -3 dB (Q 0.707).
    const auto& coefficients = *chain.fixedLowPass.coefficients;
    EXPECT_NEAR (coefficients.getMagnitudeForFrequency (7840.0, 16000.0), std::sqrt (0.5), 0.02);
    // The SCULPT presence peak stays at 5 kHz, below 0.45 fs.
    EXPECT_NEAR (juce::Decibels::gainToDecibels (chain.sculpt.sculptPresenceFilters.coefficients->getMagnitudeForFrequency (5000.0, 16000.0)),
                 12.0, 0.01);
    // lastSampleRate records the rate those designs used.
    EXPECT_EQ (chain.lastSampleRate, 16000.0f);
}

TEST_F (PreparedProcessor, ModeOneFiltersAreRedesignedOnlyAfterTheSmoothedAttitudeMovesEnough)
{
    prepare (processor, 48000.0);
    auto buffer = makeNoise (2, 512);
    processInBlocks (processor, buffer);
    // The first block designs the mode-one filters at the starting attitude of 0.
    ASSERT_EQ (chain.lastAttitude, 0.0f);

    // A 0.04 % step moves the 90 ms value by less than 5e-4: no redesign.
    setParameter (processor, "attitude", 0.04f);
    // 20 blocks of 512 are 10240 samples, about 213 ms at 48 kHz, well past the 4320-sample
    // attitude filter ramp, so the smoothed value has settled.
    for (int i = 0; i < 20; ++i)
        processInBlocks (processor, buffer);
    EXPECT_EQ (chain.lastAttitude, 0.0f);

    // Attitude 1 settles to 0.01, far enough to pass the redesign threshold, so the last designed
    // attitude follows it.
    setParameter (processor, "attitude", 1.0f);
    for (int i = 0; i < 20; ++i)
        processInBlocks (processor, buffer);
    EXPECT_GT (chain.lastAttitude, 0.0f);
    EXPECT_NEAR (chain.lastAttitude, 0.01f, 5.0e-4f);
}

// The values a non-finite parameter falls back to are the layout's defaults.
TEST_F (PreparedProcessor, BlockParameterFallbacksAreTheLayoutDefaults)
{
    // The 90 and true arguments match the trafo amount and mode a fresh processor reports; SetUp
    // has put every raw value at its default, so this is what a finite default state reads as.
    const auto read = readChainParameters (processor.rawParameterValues, 90.0f, true);
    const ChainParameters fallbacks;
    // Entry i is meant to line up with ParameterIds::all[i], which the failure message prints to
    // name the field that differs.
    float ChainParameters::*const fields[] = {
        &ChainParameters::bypassOn,       &ChainParameters::outputGain,    &ChainParameters::mix,
        &ChainParameters::outLowCutFreq,  &ChainParameters::outHighCutFreq, &ChainParameters::clipMode,
        &ChainParameters::filterPosition, &ChainParameters::wetPolarity,   &ChainParameters::msDelayForPhase,
        &ChainParameters::slam,           &ChainParameters::attitude,      &ChainParameters::sculpt,
    };
    for (size_t i = 0; i < std::size (fields); ++i)
        EXPECT_EQ (read.*fields[i], fallbacks.*fields[i]) << ParameterIds::all[i];
}
} // namespace
