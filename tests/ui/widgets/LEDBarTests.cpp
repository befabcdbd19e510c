// The level meter: ballistics over ticks, converged LED values, stop detection, bad levels, mono
// sources and the LED layout.
#include "ui/widgets/LEDBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
class LEDBarTest : public ::testing::Test
{
protected:
    // Publishes one block at the given levels, as the audio thread does.
    void publish (float leftDb, float rightDb)
    {
        // Levels are stored before the counter is incremented. An unchanged counter is how the
        // meter sees that no new block arrived.
        levels[0].store (leftDb);
        levels[1].store (rightDb);
        ++count;
    }

    void publishAndTick (float leftDb, float rightDb, int ticks = 1)
    {
        for (int i = 0; i < ticks; ++i)
        {
            publish (leftDb, rightDb);
            meter->timerCallback();
        }
    }

    void SetUp() override
    {
        // The source gets both level atomics, the counter and a callback reading channels, so a
        // test can switch between mono and stereo between ticks.
        meter = std::make_unique<LEDBar> (LevelMeterSource { levels, count, [this] { return channels; } });
        meter->setSize (48, 272);
    }

    std::array<std::atomic<float>, 2> levels { { -100.0f, -100.0f } };
    std::atomic<int> count { 0 };
    int channels = 2;
    std::unique_ptr<LEDBar> meter;
};

TEST_F (LEDBarTest, SteadyMinusTwentyLightsFourLedsAndPartlyTheFifth)
{
    // A rise shows at once in the displayed level. Brightness instead closes 45% of the gap to its
    // target each tick: 0.45 after one tick, then 0.45 + 0.55 · 0.45 = 0.6975. The fifth LED,
    // partly lit, eases toward 0.688921 the same way.
    publishAndTick (-20.0f, -20.0f);
    EXPECT_FLOAT_EQ (meter->getDisplayedLevelDb (0), -20.0f);

    for (int led = 0; led < 4; ++led)
        EXPECT_NEAR (meter->getBrightness (0, led), 0.45f, 1.0e-6f) << "tick 1, LED " << led;

    EXPECT_NEAR (meter->getBrightness (0, 4), 0.688921f * 0.45f, 1.0e-5f);

    publishAndTick (-20.0f, -20.0f);

    for (int led = 0; led < 4; ++led)
        EXPECT_NEAR (meter->getBrightness (0, led), 0.6975f, 1.0e-5f) << "tick 2, LED " << led;

    // By tick 11 the LEDs read exactly 1, so brightness snaps to its target once close enough.
    publishAndTick (-20.0f, -20.0f, 9);

    for (int column = 0; column < 2; ++column)
    {
        for (int led = 0; led < 4; ++led)
            EXPECT_EQ (meter->getBrightness (column, led), 1.0f) << "tick 11 snaps, LED " << led;

        EXPECT_NEAR (meter->getBrightness (column, 4), 0.688921f, 1.0e-5f);

        for (int led = 5; led < LEDBar::numLeds; ++led)
            EXPECT_EQ (meter->getBrightness (column, led), 0.0f);
    }
}

TEST_F (LEDBarTest, ConvergedBrightnessFollowsThresholdsAndPartialCurve)
{
    struct Case
    {
        float levelDb;
        float expected[LEDBar::numLeds];
    };

    const Case cases[] = {
        { -6.0f, { 1, 1, 1, 1, 1, 1, 1, 0.167962f, 0 } },
        { -1.0f, { 1, 1, 1, 1, 1, 1, 1, 1, 0.827304f } },
        { -45.0f, { 1, 0.474348f, 0, 0, 0, 0, 0, 0, 0 } },
        // Just above -24 dB the eased fraction is below 0.08: the -18 dB LED stays dark.
        { -23.0f, { 1, 1, 1, 1, 0, 0, 0, 0, 0 } },
        { -60.0f, { 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.levelDb);
        // resetMeter clears the previous case's state, and 60 ticks are enough for every LED to
        // reach targetBrightness.
        meter->resetMeter();
        publishAndTick (c.levelDb, c.levelDb, 60);

        for (int led = 0; led < LEDBar::numLeds; ++led)
        {
            EXPECT_NEAR (LEDBar::targetBrightness (led, c.levelDb), c.expected[led], 1.0e-5f) << "LED " << led;
            EXPECT_NEAR (meter->getBrightness (0, led), c.expected[led], 1.0e-5f) << "LED " << led;
        }
    }
}

TEST_F (LEDBarTest, PeakFallsAtFixedRateAfterADrop)
{
    // After 0 dB comes silence, and the display falls by a fixed 1.3125 dB per tick: -13.125 after
    // ten ticks.
    publishAndTick (0.0f, 0.0f);

    for (int tick = 1; tick <= 10; ++tick)
    {
        publishAndTick (-100.0f, -100.0f);
        EXPECT_NEAR (meter->getDisplayedLevelDb (0), -1.3125f * (float) tick, 1.0e-4f) << "tick " << tick;
    }

    publishAndTick (-3.0f, -3.0f);
    EXPECT_FLOAT_EQ (meter->getDisplayedLevelDb (0), -3.0f) << "a rise is shown at once";
}

TEST_F (LEDBarTest, FrozenCounterHoldsFiveTicksThenEmpties)
{
    // Without a new count, the last level holds for five ticks. The sixth stale tick is read as
    // silence, and the display falls one step to -21.3125.
    publishAndTick (-20.0f, -20.0f);

    for (int tick = 1; tick <= 5; ++tick)
    {
        meter->timerCallback();
        EXPECT_FLOAT_EQ (meter->getDisplayedLevelDb (0), -20.0f) << "stale tick " << tick;
    }

    meter->timerCallback();
    EXPECT_FLOAT_EQ (meter->getDisplayedLevelDb (0), -21.3125f) << "the sixth stale tick reads silence";

    // After 200 more stale ticks the display sits at its -100 dB floor, and the stale count stops
    // at its limit instead of growing.
    for (int tick = 0; tick < 200; ++tick)
        meter->timerCallback();

    EXPECT_FLOAT_EQ (meter->getDisplayedLevelDb (1), -100.0f);
    EXPECT_EQ (meter->getStaleTicks(), LEDBar::staleTicksToSilence) << "the stale count stops at its limit";

    publishAndTick (-10.0f, -10.0f);
    EXPECT_EQ (meter->getStaleTicks(), 0);
    EXPECT_FLOAT_EQ (meter->getDisplayedLevelDb (0), -10.0f);
}

TEST_F (LEDBarTest, NonFiniteLevelsCountAsSilence)
{
    const float badLevels[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity() };

    for (auto bad : badLevels)
    {
        SCOPED_TRACE (bad);
        meter->resetMeter();
        publishAndTick (0.0f, 0.0f);
        // NaN and both infinities are treated as silence, so each drops the display by one fall
        // step from 0 dB.
        publishAndTick (bad, bad);

        EXPECT_FLOAT_EQ (meter->getDisplayedLevelDb (0), -1.3125f);
        EXPECT_FLOAT_EQ (meter->getDisplayedLevelDb (1), -1.3125f);
    }
}

TEST_F (LEDBarTest, MonoSourceShowsTheLeftLevelInBothColumns)
{
    // With one channel, the right column shows the left level (-10) and the -60 is ignored, so
    // both columns light the same.
    channels = 1;
    publishAndTick (-10.0f, -60.0f, 30);

    EXPECT_FLOAT_EQ (meter->getDisplayedLevelDb (1), -10.0f);

    for (int led = 0; led < LEDBar::numLeds; ++led)
        EXPECT_EQ (meter->getBrightness (0, led), meter->getBrightness (1, led)) << "LED " << led;

    channels = 2;
    // Back in stereo, the right column falls one step from -10 toward its own -60, giving
    // -11.3125.
    publishAndTick (-10.0f, -60.0f);
    EXPECT_FLOAT_EQ (meter->getDisplayedLevelDb (1), -11.3125f) << "a stereo source drives its own column";
}

TEST_F (LEDBarTest, LayoutAtEditorSizeUsesFullSizeCellsCentred)
{
    // 48 x 272: nine 17 px cells and eight 1.5 px gaps (165 px) centred in 270 px, columns 18.5 apart.
    const auto bottom = meter->getLedCell (0, 0);
    // Two 17 px columns 18.5 apart span 35.5 px, centred in 48 px at x = (48 − 35.5) / 2 = 6.25.
    // The 165 px stack centred in 270 px gives 52.5, plus a 1 px inset, for 53.5. The bottom LED
    // sits eight pitches lower.
    EXPECT_FLOAT_EQ (bottom.getX(), 6.25f);
    EXPECT_FLOAT_EQ (bottom.getY(), 53.5f + 8.0f * 18.5f);
    EXPECT_FLOAT_EQ (bottom.getWidth(), 17.0f);

    const auto top = meter->getLedCell (1, 8);
    EXPECT_FLOAT_EQ (top.getX(), 24.75f);
    EXPECT_FLOAT_EQ (top.getY(), 53.5f);
    EXPECT_FLOAT_EQ (top.getHeight(), 17.0f);

    // In a taller bar, cells keep their 17 px maximum size.
    meter->setSize (48, 330);
    EXPECT_FLOAT_EQ (meter->getLedCell (0, 3).getWidth(), 17.0f) << "never larger than 17 px";

    // At 82 px high, 80 px is available, so the whole 165 px stack scales by 80/165.
    meter->setSize (48, 82);
    EXPECT_NEAR (meter->getLedCell (0, 3).getWidth(), 17.0f * 80.0f / 165.0f, 1.0e-4f);
}

TEST_F (LEDBarTest, ResizeResetsTheDisplay)
{
    publishAndTick (-6.0f, -6.0f, 20);
    // A resize drops the displayed level to its floor and clears every LED.
    meter->setSize (48, 200);

    EXPECT_FLOAT_EQ (meter->getDisplayedLevelDb (0), -100.0f);
    EXPECT_EQ (meter->getBrightness (0, 0), 0.0f);
}
} // namespace
