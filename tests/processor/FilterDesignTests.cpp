// Cut-off rules of the output filters, the design frequency cap, the smoother target rule and the
// small conversions of the limiter and the wet delay.
#include "processor/FilterDesign.h"
#include "processor/OutputLimiter.h"
#include "processor/SmootherTargets.h"
#include "processor/WetDelay.h"
#include "support/NonFiniteValues.h"

#include <gtest/gtest.h>

#include <limits>

using kesta::test::infinity;
using kesta::test::notANumber;

TEST (OutputFilterCutoffs, SanitiseGivesAUsableFrequencyAndNormaliseTheParameterValue)
{
    struct Case
    {
        float hz, fs, highPassUsed, lowPassUsed, highPassValue, lowPassValue;
    };
    // Sanitising rounds to whole hertz (halves away from zero), clamps to 10–20000 Hz and then to
    // 0.49 fs: 9000 Hz at 16 kHz becomes 7840, and 20001 Hz at 32 kHz becomes 15680. Normalising
    // ignores the rate and yields the parameter value, where 0 is high-pass off and 20001 is
    // low-pass off. NaN reads as off for both.
    const Case cases[] = {
        { 0.0f, 44100.0f, 10.0f, 10.0f, 0.0f, 10.0f },
        { 9.4f, 48000.0f, 10.0f, 10.0f, 0.0f, 10.0f },         // rounds to 9: high-pass off
        { 9.5f, 48000.0f, 10.0f, 10.0f, 10.0f, 10.0f },        // halves away from zero
        { 200.4f, 48000.0f, 200.0f, 200.0f, 200.0f, 200.0f },
        { 9000.0f, 16000.0f, 7840.0f, 7840.0f, 9000.0f, 9000.0f }, // never above 0.49 fs
        { 20000.4f, 48000.0f, 20000.0f, 20000.0f, 20000.0f, 20000.0f },
        { 20000.6f, 48000.0f, 20000.0f, 20000.0f, 20000.0f, 20001.0f }, // low-pass off
        { 20001.0f, 44100.0f, 20000.0f, 20000.0f, 20000.0f, 20001.0f },
        { 20001.0f, 32000.0f, 15680.0f, 15680.0f, 20000.0f, 20001.0f },
        { notANumber, 48000.0f, 10.0f, 20000.0f, 0.0f, 20001.0f },   // not a number reads as off
        { infinity, 48000.0f, 20000.0f, 20000.0f, 20000.0f, 20001.0f },
        { -infinity, 48000.0f, 10.0f, 10.0f, 0.0f, 10.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.hz << " Hz at " << c.fs);
        EXPECT_EQ (sanitiseHighPassCutoff (c.hz, c.fs), c.highPassUsed);
        EXPECT_EQ (sanitiseLowPassCutoff (c.hz, c.fs), c.lowPassUsed);
        EXPECT_EQ (normaliseHighPassCutoff (c.hz), c.highPassValue);
        EXPECT_EQ (normaliseLowPassCutoff (c.hz), c.lowPassValue);
    }

    // The on/off edges sit at the rounding halves: 9.5 rounds up to 10, and 20000.5 rounds up to
    // 20001.
    EXPECT_FALSE (isHighPassOn (9.49f));
    EXPECT_TRUE (isHighPassOn (9.5f));
    EXPECT_TRUE (isLowPassOn (20000.49f));
    EXPECT_FALSE (isLowPassOn (20000.5f));
}

TEST (FilterDesign, PreparedDesignsAreCappedOnlyAtOrAboveNyquist)
{
    struct Case
    {
        float nominal, fs, expected;
    };
    // The cap is 0.45 fs and applies only when the nominal frequency is at or above Nyquist. 10
    // kHz at a 20 kHz rate is exactly Nyquist and becomes 9000, while at 22.05 kHz it stays 10
    // kHz.
    const Case cases[] = {
        { 10000.0f, 11025.0f, 0.45f * 11025.0f }, { 10000.0f, 16000.0f, 7200.0f }, { 10000.0f, 19000.0f, 8550.0f },
        { 10000.0f, 20000.0f, 9000.0f },          { 10000.0f, 22050.0f, 10000.0f }, { 10000.0f, 48000.0f, 10000.0f },
        { 90.0f, 96000.0f, 90.0f },
    };
    for (const auto& c : cases)
        EXPECT_EQ (preparedDesignFrequency (c.nominal, c.fs), c.expected) << c.nominal << " at " << c.fs;
}

TEST (FilterDesign, TheSlamHighShelfIsStableAtEveryRate)
{
    // Rates whose Nyquist is at or below 10 kHz take the capped design. The higher rates design at
    // 10 kHz itself.
    for (const auto fs : { 8000.0f, 11025.0f, 16000.0f, 19000.0f, 20000.0f, 22050.0f, 44100.0f, 192000.0f })
    {
        // Elements 4 and 5, each divided by element 3, give the normalised pair that
        // isStableBiquad receives.
        const auto design = FilterDesigns::highShelf (fs, preparedDesignFrequency (10000.0f, fs), 0.7f,
                                                      decibelsToGainFactor (-1.0f));
        EXPECT_TRUE (isStableBiquad (design[4] / design[3], design[5] / design[3])) << fs;
    }
    // The uncapped design at 16 kHz is the unstable one.
    const auto uncapped = FilterDesigns::highShelf (16000.0, 10000.0f, 0.7f, decibelsToGainFactor (-1.0f));
    EXPECT_FALSE (isStableBiquad (uncapped[4] / uncapped[3], uncapped[5] / uncapped[3]));
}

TEST (SmootherTargets, SameTargetUsesAbsoluteAndRelativeTolerance)
{
    struct Case
    {
        float a, b;
        bool same;
    };
    const auto tiny = std::numeric_limits<float>::min();
    // Two targets match when they are within a tiny absolute gap, enough for 0 against the
    // smallest normal float, or within about one float step relative to their size. A relative gap
    // of 1e-3 already differs, NaN never matches itself, and equal infinities match.
    const Case cases[] = {
        { 1.0f, 1.0f, true },
        { 1.0f, std::nextafter (1.0f, 2.0f), true },
        { -1.0f, std::nextafter (-1.0f, -2.0f), true }, // negative values compare like positive ones
        { -0.5f, -0.5f * (1.0f + 1.0e-3f), false },
        { 1.0f, 1.001f, false },
        { 0.0f, tiny, true },
        { 0.0f, -tiny, true },
        { 0.0f, 1.0e-30f, false },
        { notANumber, notANumber, false },
        { infinity, infinity, true },
        { infinity, -infinity, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (isSameSmootherTarget (c.a, c.b), c.same) << c.a << " vs " << c.b;
}

TEST (SmootherTargets, AnAlmostEqualTargetDoesNotRestartARunningRamp)
{
    juce::SmoothedValue<float> smoother;
    smoother.reset (100);
    smoother.setCurrentAndTargetValue (0.0f);
    // Starts a 100-step ramp toward -0.3 and runs half of it.
    setSmootherTarget (smoother, -0.3f);
    for (int i = 0; i < 50; ++i)
        smoother.getNextValue();

    // A target one float step past the running one counts as the same, so the ramp keeps its
    // remaining 50 steps instead of restarting at 100.
    setSmootherTarget (smoother, std::nextafter (-0.3f, -1.0f));
    int remaining = 0;
    while (smoother.isSmoothing())
    {
        smoother.getNextValue();
        ++remaining;
    }
    EXPECT_EQ (remaining, 50);
    // 0.02f widened to double is 0.0199999995529651641845703125, so 48000 times it is just under
    // 960 and the length rounds down to 959. The exact 0.02 gives 960.
    EXPECT_EQ (rampLengthInSamples (48000.0, (double) 0.02f), 959);
    EXPECT_EQ (rampLengthInSamples (48000.0, 0.02), 960);
}

TEST (LimiterMode, TruncatesTowardZeroWithoutOverflow)
{
    // The mode is the value truncated toward zero, then held to -2..3. So -1.5 gives -1, huge
    // values give an end of the range, and NaN gives 1.
    const std::pair<float, int> cases[] = { { 0.0f, 0 },  { 0.9f, 0 },  { 1.0f, 1 },  { 1.99f, 1 }, { 2.0f, 2 },
                                            { 2.7f, 2 },  { -0.5f, 0 }, { -1.5f, -1 }, { 1.0e30f, 3 }, { -1.0e30f, -2 },
                                            { notANumber, 1 },   { infinity, 3 } };
    for (const auto& [value, mode] : cases)
        EXPECT_EQ (limiterModeFromParameter (value), mode) << value;

    // 0.5 truncates to mode 0, which is off, while a negative mode such as -1 counts as on.
    EXPECT_FALSE (isLimiterOn (limiterModeFromParameter (0.5f)));
    EXPECT_TRUE (isLimiterOn (limiterModeFromParameter (-1.5f)));
    EXPECT_NEAR (limiterConstants().threshold, 0.99884939f, 1.0e-7f);
    EXPECT_NEAR (limiterConstants().ceiling, 0.99965465f, 1.0e-7f);
}

TEST (WetDelayConversions, NonFiniteAndOutOfRangeValuesAreClamped)
{
    // Delay times are held to 0–6 ms, and every non-finite time reads as 0, +infinity included.
    const std::pair<float, float> milliseconds[] = { { 2.5f, 2.5f }, { -1.0f, 0.0f }, { 7.0f, 6.0f },
                                                     { notANumber, 0.0f },  { infinity, 0.0f },   { -infinity, 0.0f } };
    for (const auto& [ms, used] : milliseconds)
        EXPECT_EQ (usableWetDelayMs (ms), used) << ms;

    // 2.5 ms at 48 kHz is 0.0025 × 48000 = 120 samples.
    EXPECT_EQ ((float) wetDelayInSamples (2.5f, 48000.0), 120.0f);

    // Read positions are held to 0..288, the size passed in. Non-finite positions read as 0, not
    // as either end.
    const std::pair<float, float> reads[] = { { 12.5f, 12.5f }, { -3.0f, 0.0f }, { 1.0e9f, 288.0f },
                                              { notANumber, 0.0f },    { infinity, 0.0f },   { -infinity, 0.0f } };
    for (const auto& [position, used] : reads)
        EXPECT_EQ (clampDelayRead (position, 288), used) << position;
}

TEST (LimiterSample, AttacksAtOnceReleasesByTheCoefficientAndBlendsByTheEnableWeight)
{
    const auto& constants = limiterConstants();

    float gain = 1.0f;
    // A peak of 2 pulls the gain down at once to threshold / 2, so the output lands exactly on the
    // threshold.
    EXPECT_NEAR (limitSample (2.0f, gain, 0.9f, 1.0f, constants), constants.threshold, 1.0e-6f);
    EXPECT_EQ (gain, constants.threshold / 2.0f);

    const auto before = gain;
    const auto released = limitSample (0.1f, gain, 0.9f, 1.0f, constants);
    EXPECT_NEAR (released, 0.1f * gain, 1.0e-7f);
    // A quiet sample releases by one step: gain moves toward 1 as (1 - 0.9) × 1 + 0.9 × previous,
    // and the sample is scaled by the new gain.
    EXPECT_EQ (gain, (1.0f - 0.9f) * 1.0f + 0.9f * before);

    float unused = 1.0f;
    EXPECT_EQ (limitSample (3.0f, unused, 0.9f, 0.0f, constants), 3.0f); // faded out: untouched

    float halfGain = 1.0f;
    const auto half = limitSample (3.0f, halfGain, 0.9f, 0.5f, constants);
    // With a weight of 0.5 the output is halfway between the input and its fully limited value.
    EXPECT_NEAR (half, 3.0f + (constants.threshold - 3.0f) * 0.5f, 1.0e-5f);

    float sweepGain = 1.0f;
    // The gain is carried from sample to sample across ±100, and no output exceeds the ceiling.
    for (float x = -100.0f; x <= 100.0f; x += 0.37f)
        ASSERT_LE (std::abs (limitSample (x, sweepGain, 0.99f, 1.0f, constants)), constants.ceiling) << x;
}
