// A coloured rounded layer whose opacity fades in and out: the bypass veil and the click flashes.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class EphemeralOverlay : public juce::Component,
                         private juce::Timer
{
public:
    EphemeralOverlay();
    ~EphemeralOverlay() override;

    /** Fades in to alpha over 250 ms and holds there. */
    void show (float alpha);

    /** Fades out over 250 ms, then hides; hides at once when already invisible. */
    void hide();

    /** Runs passes of fade-in to peakAlpha and fade-out to nothing, then hides. */
    void startFlash (float peakAlpha, int fadeInMilliseconds, int fadeOutMilliseconds, int passes);

    void paint (juce::Graphics& g) override;

    /** One 16 ms step; it always advances by 1/60 s so a late timer does not skip the fade. */
    void timerCallback() override;

    bool isAnimating() const noexcept { return isTimerRunning(); }

    float cornerRadius = 12.0f;
    bool roundTopLeft = true, roundTopRight = true, roundBottomLeft = true, roundBottomRight = true;
    juce::Colour colour { 0x33ffffff };

private:
    void applyOpacity (float opacity);

    enum Mode
    {
        flash = 0,
        shown = 1,
        hiding = 2
    };

    int mode = flash;
    int fadeInMs = 50;
    int fadeOutMs = 300;
    float targetAlpha = 0.2f;
    float startAlpha = 0.0f;
    float elapsedSeconds = 0.0f;
    bool fadingOut = false;
    int passesLeft = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EphemeralOverlay)
};
