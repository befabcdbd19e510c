// The fading overlay: flash timing in nominal ticks, show and hide shortcuts, corner drawing.
#include "ui/widgets/EphemeralOverlay.h"

#include <gtest/gtest.h>

namespace
{
// Calls the timer callback by hand once per tick and returns the first tick, counting from 1, at
// which the condition holds, or -1 if it never holds within the limit. Timings are therefore
// counted in callbacks, not in wall-clock time.
int ticksUntil (EphemeralOverlay& overlay, const std::function<bool()>& condition, int limit = 200)
{
    for (int tick = 1; tick <= limit; ++tick)
    {
        overlay.timerCallback();

        if (condition())
            return tick;
    }

    return -1;
}

TEST (EphemeralOverlay, StartsHiddenTransparentAndClickThrough)
{
    EphemeralOverlay overlay;
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (overlay.getAlpha(), 0.0f);
    // Both flags start true, so the two checks below pass only if getInterceptsMouseClicks writes
    // false into each of them.
    bool clicksHere = true, clicksOnChildren = true;
    overlay.getInterceptsMouseClicks (clicksHere, clicksOnChildren);
    EXPECT_FALSE (clicksHere);
    EXPECT_FALSE (clicksOnChildren);
}

TEST (EphemeralOverlay, SinglePassFlashPeaksAfterFourTicksAndHidesSixteenLater)
{
    EphemeralOverlay overlay;
    overlay.setSize (100, 40);
    // The last argument is the number of passes: one here, and three in the next test, where three
    // peaks are counted.
    overlay.startFlash (0.6f, 60, 260, 1);

    EXPECT_TRUE (overlay.isVisible());
    EXPECT_EQ (overlay.getAlpha(), 0.0f);

    // This allows half of one 8-bit alpha step below 0.6, about 0.598, so a peak stored at 1/255
    // resolution still counts as reached.
    const auto peakTick = ticksUntil (overlay, [&] { return overlay.getAlpha() >= 0.6f - 0.5f / 255.0f; });
    EXPECT_EQ (peakTick, 4);

    // ticksUntil starts counting again from 1, so 16 is measured from the peak tick: the overlay
    // hides 20 ticks after startFlash.
    const auto hiddenTick = ticksUntil (overlay, [&] { return ! overlay.isVisible(); });
    EXPECT_EQ (hiddenTick, 16);
    EXPECT_FALSE (overlay.isAnimating());
    EXPECT_EQ (overlay.getAlpha(), 0.0f);
}

TEST (EphemeralOverlay, FlashRunsEveryPassBeforeHiding)
{
    EphemeralOverlay overlay;
    overlay.startFlash (0.5f, 60, 260, 3);

    // A peak is one tick where alpha drops after rising or holding. wasRising uses >=, so a flat
    // hold at the top still counts as rising and one pass gives exactly one drop.
    int peaks = 0;
    bool wasRising = true;
    float previous = 0.0f;

    // The loop stops once the overlay hides, or after 200 ticks if it never does.
    for (int tick = 0; tick < 200 && overlay.isVisible(); ++tick)
    {
        overlay.timerCallback();
        const auto alpha = overlay.getAlpha();

        if (wasRising && alpha < previous)
            ++peaks;

        wasRising = alpha >= previous;
        previous = alpha;
    }

    EXPECT_EQ (peaks, 3);
    EXPECT_FALSE (overlay.isVisible());
}

TEST (EphemeralOverlay, ShowFadesInAndHoldsAndRepeatingItDoesNothing)
{
    EphemeralOverlay overlay;
    overlay.show (0.8f);
    EXPECT_TRUE (overlay.isVisible());

    // show fades in and then stops animating; either 15 or 16 ticks is accepted.
    const auto ticks = ticksUntil (overlay, [&] { return ! overlay.isAnimating(); });
    EXPECT_GE (ticks, 15);
    EXPECT_LE (ticks, 16);
    EXPECT_NEAR (overlay.getAlpha(), 0.8f, 0.5f / 255.0f);

    // A second show at the alpha already held must not start a new fade.
    overlay.show (0.8f);
    EXPECT_FALSE (overlay.isAnimating()) << "already shown at 0.8";

    overlay.hide();
    EXPECT_TRUE (overlay.isAnimating());
    EXPECT_GT (ticksUntil (overlay, [&] { return ! overlay.isVisible(); }), 0);
    EXPECT_EQ (overlay.getAlpha(), 0.0f);
}

TEST (EphemeralOverlay, HideWithNothingShownHidesAtOnce)
{
    EphemeralOverlay overlay;
    // setVisible alone leaves alpha at 0, so hide has nothing to fade out and hides at once.
    overlay.setVisible (true);
    overlay.hide();

    EXPECT_FALSE (overlay.isVisible());
    EXPECT_FALSE (overlay.isAnimating());
}

TEST (EphemeralOverlay, RoundsOnlyTheFlaggedCorners)
{
    EphemeralOverlay overlay;
    overlay.setSize (60, 40);
    overlay.colour = juce::Colours::white;
    overlay.cornerRadius = 12.0f;
    overlay.roundTopLeft = overlay.roundBottomLeft = false;

    // The image is cleared to transparent, so pixels the overlay does not paint keep alpha 0. The
    // Graphics object is scoped so drawing finishes before any pixel is read.
    juce::Image image (juce::Image::ARGB, 60, 40, true);
    {
        juce::Graphics g (image);
        overlay.paint (g);
    }

    // With a 12 px radius, the very corner pixel lies outside a rounded corner's arc, so only
    // square corners are painted there.
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 255) << "square top-left corner";
    EXPECT_EQ (image.getPixelAt (0, 39).getAlpha(), 255) << "square bottom-left corner";
    EXPECT_EQ (image.getPixelAt (59, 0).getAlpha(), 0) << "rounded top-right corner";
    EXPECT_EQ (image.getPixelAt (59, 39).getAlpha(), 0) << "rounded bottom-right corner";
}
} // namespace
