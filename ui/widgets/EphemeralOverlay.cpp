// The fading overlay's show, hide and flash sequences.
#include "ui/widgets/EphemeralOverlay.h"

EphemeralOverlay::EphemeralOverlay()
{
    // Clicks pass through to whatever lies beneath, and the overlay starts hidden at zero alpha.
    setInterceptsMouseClicks (false, false);
    setVisible (false);
    setAlpha (0.0f);
}

EphemeralOverlay::~EphemeralOverlay()
{
    stopTimer();
}

void EphemeralOverlay::show (float alpha)
{
    // Repeated calls with the same alpha do not restart a fade that is already under way.
    if (isVisible() && mode == shown && targetAlpha == alpha)
        return;

    mode = shown;
    fadeInMs = 250;
    targetAlpha = juce::jlimit (0.0f, 1.0f, alpha);
    elapsedSeconds = 0.0f;
    fadingOut = false;
    // The fade starts from the current alpha, so showing during a hide reverses smoothly.
    startAlpha = getAlpha();

    setVisible (true);
    toFront (false);
    startTimer (16);
}

void EphemeralOverlay::hide()
{
    fadeOutMs = 250;
    startAlpha = getAlpha();

    // With nothing visible to fade out, it finishes at once.
    if (! isVisible() || getAlpha() <= 0.001f)
    {
        stopTimer();
        setAlpha (0.0f);
        setVisible (false);
        return;
    }

    mode = hiding;
    elapsedSeconds = 0.0f;
    fadingOut = true;
    startTimer (16);
}

void EphemeralOverlay::startFlash (float peakAlpha, int fadeInMilliseconds, int fadeOutMilliseconds, int passes)
{
    mode = flash;
    fadeInMs = fadeInMilliseconds;
    fadeOutMs = fadeOutMilliseconds;
    targetAlpha = juce::jlimit (0.0f, 1.0f, peakAlpha);
    // Zero or negative passes still give one flash, because the end check stops at a count of one
    // or less.
    passesLeft = passes;
    startAlpha = 0.0f;
    elapsedSeconds = 0.0f;
    fadingOut = false;

    setAlpha (0.0f);
    setVisible (true);
    toFront (false);
    startTimer (16);
}

void EphemeralOverlay::applyOpacity (float opacity)
{
    // Opacity is quantised to 1/255 steps, so 0.5 becomes 128/255. setAlpha is called only when
    // the step changes.
    const auto stepped = (float) juce::roundToInt (juce::jlimit (0.0f, 1.0f, opacity) * 255.0f) / 255.0f;

    if (stepped != getAlpha())
        setAlpha (stepped);
}

void EphemeralOverlay::timerCallback()
{
    // Time advances a fixed 1/60 s per tick rather than following the clock, so a 250 ms fade
    // takes 15 ticks however late they fire.
    elapsedSeconds += 1.0f / 60.0f;

    if (! fadingOut)
    {
        // The divisor is at least 1 ms, so a zero-length fade completes on its first tick.
        const auto p = juce::jlimit (0.0f, 1.0f, elapsedSeconds / ((float) std::max (fadeInMs, 1) / 1000.0f));
        applyOpacity (startAlpha + (targetAlpha - startAlpha) * p);

        if (p >= 1.0f)
        {
            // A fade started by show stops at the target and stays visible. A flash instead turns
            // at its peak into the fade-out.
            if (mode != flash)
            {
                stopTimer();
            }
            else
            {
                startAlpha = targetAlpha;
                fadingOut = true;
                elapsedSeconds = 0.0f;
            }
        }
    }
    else
    {
        const auto p = juce::jlimit (0.0f, 1.0f, elapsedSeconds / ((float) std::max (fadeOutMs, 1) / 1000.0f));
        applyOpacity ((1.0f - p) * startAlpha);

        if (p >= 1.0f)
        {
            // With passes set to 2, the first fade-out sees 2 and restarts from zero; the second
            // sees 1 and hides the overlay.
            const auto passesBefore = passesLeft--;

            if (mode != flash || passesBefore <= 1)
            {
                stopTimer();
                setVisible (false);
            }
            else
            {
                elapsedSeconds = 0.0f;
                fadingOut = false;
                startAlpha = 0.0f;
                applyOpacity (0.0f);
            }
        }
    }

    repaint();
}

void EphemeralOverlay::paint (juce::Graphics& g)
{
    g.setColour (colour);

    const auto bounds = getLocalBounds().toFloat();

    // The rounding rule matches BarButton's: a path is used only when the radius is positive and
    // at least one corner is rounded.
    if (cornerRadius > 0.0f && (roundTopLeft || roundTopRight || roundBottomLeft || roundBottomRight))
    {
        juce::Path shape;
        shape.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), cornerRadius,
                                   cornerRadius, roundTopLeft, roundTopRight, roundBottomLeft, roundBottomRight);
        g.fillPath (shape);
    }
    else
    {
        g.fillRect (bounds);
    }
}
