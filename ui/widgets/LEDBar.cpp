// The output level meter's ballistics, layout and drawing.
#include "ui/widgets/LEDBar.h"

#include <cmath>

LEDBar::LEDBar (LevelMeterSource levelSource) : source (std::move (levelSource))
{
    // The reset records the current update count before the first tick, so staleness is judged
    // from construction.
    resetMeter();
    startTimer (16);
}

LEDBar::~LEDBar()
{
    stopTimer();
}

void LEDBar::resetMeter()
{
    displayLeftDb = -100.0f;
    displayRightDb = -100.0f;
    std::fill (std::begin (leftBrightness), std::end (leftBrightness), 0.0f);
    std::fill (std::begin (rightBrightness), std::end (rightBrightness), 0.0f);
    // The next tick compares against this count: if the source has not written since, it starts
    // counting stale ticks.
    lastMeterCount = source.updateCount.load (std::memory_order_relaxed);
    staleTicks = 0;
}

float LEDBar::getBrightness (int column, int led) const noexcept
{
    // An out-of-range LED reads as dark; any column other than 0 reads the right channel.
    if (led < 0 || led >= numLeds)
        return 0.0f;

    return column == 0 ? leftBrightness[led] : rightBrightness[led];
}

juce::Rectangle<float> LEDBar::getLedCell (int column, int led) const noexcept
{
    if (led < 0 || led >= numLeds)
        return {};

    return column == 0 ? leftLeds[led] : rightLeds[led];
}

void LEDBar::computeLayout()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // Nine 17 px cells with 1.5 px gaps make 165 px; smaller meters scale down, larger ones do not grow.
    const auto availableHeight = std::max (h - 2.0f, 0.0f);
    // Height 100 gives 98 px available and k ≈ 0.594: cells of 10.1 px and gaps of 0.89 px, and 9
    // × 10.1 + 8 × 0.89 fills the 98 px.
    const auto k = std::min (availableHeight / 165.0f, 1.0f);
    const auto cellSize = 17.0f * k;
    const auto gap = 1.5f * k;

    // Centres the two columns and their gap inside a 1 px margin.
    const auto leftX = (std::max (w - 2.0f, 0.0f) - (2.0f * cellSize + gap)) * 0.5f + 1.0f;
    const auto rightX = leftX + cellSize + gap;
    const auto top = (availableHeight - (8.0f * gap + 9.0f * cellSize)) * 0.5f + 1.0f;

    for (int i = 0; i < numLeds; ++i)
    {
        // LED 0 sits in the bottom row and index 8 in the top one.
        const auto y = top + (float) (8 - i) * (cellSize + gap);
        leftLeds[i] = { leftX, y, cellSize, cellSize };
        rightLeds[i] = { rightX, y, cellSize, cellSize };
    }

    // paint uses this flag to lay out cells itself when it runs before any resize.
    layoutValid = true;
}

void LEDBar::resized()
{
    computeLayout();
    // A resize also clears all brightness and the held levels, so the meter restarts from dark.
    resetMeter();
    repaint();
}

float LEDBar::targetBrightness (int led, float levelDb) noexcept
{
    const auto threshold = thresholdsDb[led];

    if (levelDb >= threshold)
        return 1.0f;

    if (led == 0)
        return 0.0f;

    const auto previous = thresholdsDb[led - 1];

    // Written as a negated comparison so that a NaN level also yields a dark LED.
    if (! (levelDb > previous))
        return 0.0f;

    // Between the previous threshold and this one the level is eased; the 0.001 floor avoids
    // dividing by zero when two thresholds are equal or reversed.
    const auto u = juce::jlimit (0.0f, 1.0f, (levelDb - previous) / std::max (threshold - previous, 0.001f));
    const auto eased = u * u * (3.0f - 2.0f * u);

    if (eased < partialStart)
        return 0.0f;

    // Maps the eased range from partialStart to 1 onto partialMin to partialMax, so a partly
    // reached LED glows dimly.
    const auto partial = (eased - partialStart) / (1.0f - partialStart) * (partialMax - partialMin) + partialMin;
    return juce::jlimit (0.0f, partialMax, partial);
}

bool LEDBar::updateBrightness (float (&brightness)[numLeds], float levelDb) noexcept
{
    bool changed = false;

    for (int i = 0; i < numLeds; ++i)
    {
        const auto target = targetBrightness (i, levelDb);
        const auto before = brightness[i];
        // Each tick moves a fixed fraction of the remaining distance, riseRate when brightening
        // and fallRate when dimming.
        auto next = before + (target - before) * (target > before ? riseRate : fallRate);

        // Snapping ends the ever-shrinking approach so an LED settles exactly on its target.
        if (std::abs (next - target) < snapEpsilon)
            next = target;

        next = juce::jlimit (0.0f, 1.0f, next);
        brightness[i] = next;
        // Moves smaller than repaintEpsilon do not count, so a settled meter stops repainting.
        changed = changed || std::abs (next - before) > repaintEpsilon;
    }

    return changed;
}

void LEDBar::timerCallback()
{
    auto left = source.levelDb[0].load (std::memory_order_relaxed);
    // With one output channel, or no channel-count callback, the right column mirrors the left.
    auto right = (source.numOutputChannels != nullptr && source.numOutputChannels() > 1)
                     ? source.levelDb[1].load (std::memory_order_relaxed)
                     : left;
    const auto count = source.updateCount.load (std::memory_order_relaxed);

    // An unchanged update count means the source has not written a level since the last tick.
    if (count == lastMeterCount)
    {
        // Held at the limit: a meter left open on a stopped transport must not count on forever.
        staleTicks = std::min (staleTicks + 1, staleTicksToSilence);

        // After staleTicksToSilence ticks without an update, both levels are forced to silence.
        if (staleTicks >= staleTicksToSilence)
            left = right = -100.0f;
    }
    else
    {
        lastMeterCount = count;
        staleTicks = 0;
    }

    // Non-finite levels become -100 dB before they reach the thresholds.
    if (! std::isfinite (left))
        left = -100.0f;

    if (! std::isfinite (right))
        right = -100.0f;

    const auto follow = [] (float displayed, float level) {
        // Rises follow at once; falls are limited per tick, so a drop from -10 to -40 dB descends
        // fallDbPerTick at a time.
        return level < displayed ? std::max (level, displayed - fallDbPerTick) : level;
    };

    displayLeftDb = follow (displayLeftDb, left);
    displayRightDb = follow (displayRightDb, right);

    const auto leftChanged = updateBrightness (leftBrightness, displayLeftDb);
    const auto rightChanged = updateBrightness (rightBrightness, displayRightDb);

    if (leftChanged || rightChanged)
        repaint();
}

juce::Colour LEDBar::colourForLed (int led) const noexcept
{
    // Indices up to 4 use lowColour, 5 to 7 midColour, higher ones highColour.
    if (led <= 4)
        return lowColour;

    return led <= 7 ? midColour : highColour;
}

void LEDBar::paint (juce::Graphics& g)
{
    if (! layoutValid)
        computeLayout();

    // Every dot is first drawn unlit; a lit one is laid over it with alpha set by its brightness.
    const auto unlit = juce::Colour (0xe64c4c4c);

    for (int column = 0; column < 2; ++column)
    {
        const auto& cells = column == 0 ? leftLeds : rightLeds;
        const auto& brightness = column == 0 ? leftBrightness : rightBrightness;

        for (int i = 0; i < numLeds; ++i)
        {
            // Insets each dot by 0.08 px on every side within its cell.
            const auto side = std::max (cells[i].getWidth() - 0.16f, 0.0f);
            const juce::Rectangle<float> dot (cells[i].getX() + 0.08f, cells[i].getY() + 0.08f, side, side);

            g.setColour (unlit);
            g.fillEllipse (dot);

            // Near-zero brightness draws no overlay.
            if (brightness[i] > 0.001f)
            {
                g.setColour (colourForLed (i).withAlpha ((juce::uint8) juce::jlimit (0, 255, juce::roundToInt (brightness[i] * 255.0f))));
                g.fillEllipse (dot);
            }
        }
    }
}
