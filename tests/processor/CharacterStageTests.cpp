// Per-sample formulas of the pre-drive and the three character stages, and the stages on plain buffers.
#include "processor/CharacterStages.h"

#include "ChainTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

TEST (SoftClip, HasTheRationalShapeAndItsLimits)
{
    struct Case
    {
        float x, limit, e, expected;
    };
    // The expected values follow y = x(27 + x²)/(27 + 9x² + e), with x first clamped to ±limit.
    // For limit 3, x = 1 gives 28/36, x = -2 gives -2·31/63, and x = 3 gives 108/108 = 1.
    const Case cases[] = {
        { 0.0f, 3.0f, 0.0f, 0.0f },
        { 1.0f, 3.0f, 0.0f, 28.0f / 36.0f },
        { -2.0f, 3.0f, 0.0f, -62.0f / 63.0f },
        { 3.0f, 3.0f, 0.0f, 1.0f },          // exactly 1 at the clamp
        { 50.0f, 3.0f, 0.0f, 1.0f },         // clamped, never above 1
        { -50.0f, 3.0f, 0.0f, -1.0f },
        { 9.0f, 2.6f, 0.0f, 2.6f * (27.0f + 6.76f) / (27.0f + 9.0f * 6.76f) },
        { 9.0f, 2.7f, 1.0e-6f, 2.7f * (27.0f + 7.29f) / (27.0f + 9.0f * 7.29f + 1.0e-6f) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "x " << c.x << " limit " << c.limit);
        EXPECT_NEAR (softClip (c.x, c.limit, c.e), c.expected, 1.0e-6f);
    }

    // softClip3 reaches exactly 1 at an input of 3, while softClip2p7 stays below 1 even far past
    // the clamp.
    EXPECT_EQ (softClip3 (3.0f), 1.0f);
    EXPECT_LT (softClip2p7 (100.0f), 1.0f);
    EXPECT_NEAR (softClip3 (1.0e-4f) / 1.0e-4f, 1.0f, 1.0e-6f); // slope 1 at 0
    // Across ±3 in steps of an eighth, the shape stays within 0.025 of tanh.
    for (float x = -3.0f; x <= 3.0f; x += 0.125f)
        EXPECT_NEAR (softClip3 (x), std::tanh (x), 0.025f) << x;
}

TEST (PreDrive, DriveFollowsTheTrafoAmountWithinItsLimits)
{
    // Drive is 0.0185 × trafo, with trafo clamped to [50, 150]. So 90 gives 1.665, while 20 and
    // 200 give the values of 50 and 150.
    const std::pair<float, float> cases[] = { { 90.0f, 1.665f }, { 50.0f, 0.925f }, { 150.0f, 2.775f },
                                              { 100.0f, 1.85f }, { 20.0f, 0.925f }, { 200.0f, 2.775f } };
    for (const auto& [trafo, drive] : cases)
        EXPECT_NEAR (preDriveAmount (trafo), drive, 1.0e-6f) << trafo;
}

TEST (SlamDetector, ReducesAboveMinus36dBFSAtFourToOneUpToSixtyDecibels)
{
    // Reduction is 0.75 dB per dB above -36 dBFS (a 4:1 ratio), capped at 60 dB. For example, -30
    // dBFS is 6 dB over and gives 4.5, and 0 dBFS gives 27. 60 dBFS would give 72 and is capped.
    const std::pair<float, float> levelToReduction[] = { { -100.0f, 0.0f }, { -36.0f, 0.0f }, { -30.0f, 4.5f },
                                                         { -16.0f, 15.0f }, { 0.0f, 27.0f },  { 60.0f, 60.0f } };
    for (const auto& [levelDb, reduction] : levelToReduction)
        EXPECT_NEAR (slamGainReductionDb (std::pow (10.0f, levelDb / 20.0f)), reduction, 1.0e-3f) << levelDb;

    // A silent envelope gives no reduction and a target gain of exactly 1.
    EXPECT_EQ (slamGainReductionDb (0.0f), 0.0f);
    EXPECT_EQ (slamTargetGain (0.0f), 1.0f);
}

TEST (SlamDetector, ShortcutBelowTheThresholdGivesTheFullFormulasResult)
{
    // Walks across the -36 dBFS threshold (about 0.01585) a few float steps at a time, so values
    // on both sides are compared exactly. ASSERT stops at the first mismatch instead of reporting
    // thousands.
    for (float envelope = 0.0150f; envelope < 0.0170f; envelope = std::nextafter (envelope, 1.0f) + 1.0e-9f)
        ASSERT_EQ (slamTargetGain (envelope), decibelsToGainFactor (-slamGainReductionDb (envelope))) << envelope;
}

TEST (SlamDetector, SettlesAtFifteenDecibelsOfReductionForASteadyMinus16dBFS)
{
    // The coefficients give 1 ms attack and 10 ms release time constants at 48 kHz. The same pair
    // drives both the envelope step and the gain step.
    const auto fs = 48000.0f;
    const auto attack = std::exp (-1.0f / (fs * 0.001f));
    const auto release = std::exp (-1.0f / (fs * 0.01f));
    const auto level = std::pow (10.0f, -16.0f / 20.0f);

    float envelope = 0.0f, gain = 1.0f;
    // One second of steady input lets both one-pole stages settle. -16 dBFS is 20 dB over the
    // threshold, so 0.75 × 20 = 15 dB of reduction.
    for (int k = 0; k < 48000; ++k)
    {
        envelope = slamEnvelopeStep (envelope, level, attack, release);
        gain = slamGainStep (gain, slamTargetGain (envelope), attack, release);
    }
    EXPECT_NEAR (juce::Decibels::gainToDecibels (gain), -15.0f, 1.0e-3f);

    // Half a decibel under the threshold, the gain must stay exactly 1, not merely close, since it
    // starts at 1.
    const auto quiet = std::pow (10.0f, -36.5f / 20.0f);
    envelope = 0.0f;
    gain = 1.0f;
    for (int k = 0; k < 48000; ++k)
    {
        envelope = slamEnvelopeStep (envelope, quiet, attack, release);
        gain = slamGainStep (gain, slamTargetGain (envelope), attack, release);
    }
    EXPECT_EQ (gain, 1.0f);
}

TEST (SculptGains, BlendDriveBoostAndOutputFollowTheControl)
{
    struct Case
    {
        float c, blend, driveDb, boost, outputDb;
    };
    // Blend is 1.05 × control capped at 1, drive is 12 dB × blend, boost equals the control, and
    // output is -13.5 dB × control. For example, 0.5 gives a blend of 0.525, 6.3 dB of drive and
    // -6.75 dB of output.
    const Case cases[] = {
        { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f },
        { 0.5f, 0.525f, 6.3f, 0.5f, -6.75f },
        { 0.95f, 0.9975f, 11.97f, 0.95f, -12.825f },
        { 0.9524f, 1.0f, 12.0f, 0.9524f, -12.8574f }, // the blend is full from 95.24 % up
        { 1.0f, 1.0f, 12.0f, 1.0f, -13.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.c);
        const auto gains = SculptGains::forAmount (c.c);
        EXPECT_NEAR (gains.blend, c.blend, 1.0e-6f);
        EXPECT_NEAR (juce::Decibels::gainToDecibels (gains.drive), c.driveDb, 1.0e-4f);
        EXPECT_NEAR (gains.boost, c.boost, 1.0e-6f);
        EXPECT_NEAR (juce::Decibels::gainToDecibels (gains.output), c.outputDb, 1.0e-4f);
    }
}

TEST (AttitudeGains, ModeTwoOnlyChangesTheLevelForATinyAmount)
{
    // At 5e-6 the mode does not shape: apply is only a gain of -7 dB per unit of amount, here
    // 10^(-3.5e-5/20) applied to 0.5.
    const auto tiny = AttitudeMode2Gains::forAmount (5.0e-6f);
    EXPECT_FALSE (tiny.shapes);
    EXPECT_NEAR (tiny.apply (0.5f), 0.5f * std::pow (10.0f, -7.0f * 5.0e-6f / 20.0f), 1.0e-7f);

    const auto full = AttitudeMode2Gains::forAmount (1.0f);
    EXPECT_TRUE (full.shapes);
    EXPECT_NEAR (juce::Decibels::gainToDecibels (full.drive), 30.0f, 1.0e-4f);
    EXPECT_NEAR (juce::Decibels::gainToDecibels (full.output), -13.0f, 1.0e-4f);
    // Even a large input comes out no louder than the output gain at full amount.
    EXPECT_LE (std::abs (full.apply (10.0f)), full.output + 1.0e-6f);

    const auto mode1 = AttitudeMode1Gains::forAmount (0.5f);
    // Mode 1's drive is checked as a plain factor, 9 at half amount, while its output is checked
    // in decibels.
    EXPECT_FLOAT_EQ (mode1.drive, 9.0f);
    EXPECT_NEAR (juce::Decibels::gainToDecibels (mode1.output), -8.5f, 1.0e-4f);
}

// A stage whose control is at 0 and settled leaves the samples untouched and runs no filter.
TEST (CharacterStages, AStageAtZeroLeavesTheSignalAndItsFiltersAlone)
{
    auto input = chain_test::makeNoise (2, 256);

    SlamStage slam;
    slam.prepare (48000.0, 48000.0f, 0.0f);
    AttitudeStage attitude;
    attitude.prepare (48000.0, 0.0f);
    attitude.designFilters (48000.0f, 0.0f);
    SculptStage sculpt;
    sculpt.prepare (48000.0, 0.0f);
    sculpt.designFilters (48000.0f);

    // Attitude is run with both values of its last flag. Each run gets its own copy of the same
    // noise.
    const std::function<void (float* const*)> runs[] = {
        [&] (float* const* ch) { slam.process (ch, 2, 256, 0.0f); },
        [&] (float* const* ch) { attitude.process (ch, 2, 256, 0.0f, true); },
        [&] (float* const* ch) { attitude.process (ch, 2, 256, 0.0f, false); },
        [&] (float* const* ch) { sculpt.process (ch, 2, 256, 0.0f); },
    };
    for (size_t i = 0; i < std::size (runs); ++i)
    {
        SCOPED_TRACE (i);
        auto buffer = input;
        runs[i] (buffer.getArrayOfWritePointers());
        // The comparison is bit for bit, not within a tolerance: a stage at zero must leave every
        // sample as it was.
        EXPECT_TRUE (chain_test::bitIdentical (buffer, input));
    }

    // The filters did not advance: a unit impulse through them still starts from rest.
    EXPECT_EQ (slam.slamPreLowShelf.processSample (0, 0.0f), 0.0f);
    EXPECT_EQ (sculpt.sculptSplitFilters.processSample (1, 0.0f), 0.0f);
    // The detector's envelope and gain keep their prepared values of 0 and 1, so the detector saw
    // no sample.
    EXPECT_EQ (slam.slamEnvelope, 0.0f);
    EXPECT_EQ (slam.slamGain, 1.0f);
}

TEST (CharacterStages, SlamTurnedOnBlendsInOverTwentyMilliseconds)
{
    SlamStage slam;
    slam.prepare (48000.0, 48000.0f, 0.0f);
    slam.setTarget (100.0f);
    // 959 steps, not 960, is the count a 20 ms time held as a float gives at 48 kHz, as the
    // smoother target tests show.
    EXPECT_EQ (chain_test::measuredRampLength (slam.slamSmoother), 959);

    auto buffer = chain_test::makeSine (2, 64, 48000.0, 100.0, 0.5f);
    const auto input = buffer;
    slam.process (buffer.getArrayOfWritePointers(), 2, 64, 100.0f);

    // The first sample is almost dry: the blend factor is the smoother's first step, 1/959.
    EXPECT_NEAR (buffer.getSample (0, 1), input.getSample (0, 1), 0.01f);
    // The buffer as a whole still changed, so the stage does process once its control is above
    // zero.
    EXPECT_FALSE (chain_test::bitIdentical (buffer, input));
}
