// The output level meter: two columns of nine round LEDs fed by the peak levels that the audio thread
// publishes, with a falling peak, per-LED fades and a stop detector.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <functional>

/** Where the meter reads its levels: borrowed atomics that the audio side writes once per block. */
struct LevelMeterSource
{
    const std::array<std::atomic<float>, 2>& levelDb; // peak of the last block per channel, dBFS
    const std::atomic<int>& updateCount;             // raised once per processed block
    std::function<int()> numOutputChannels;          // mono sources show the left level in both columns
};

class LEDBar : public juce::Component,
               private juce::Timer
{
public:
    static constexpr int numLeds = 9;

    explicit LEDBar (LevelMeterSource levelSource);
    ~LEDBar() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** One 16 ms meter tick; public so tests can drive the ballistics without real time. */
    void timerCallback() override;

    void resetMeter();

    float getDisplayedLevelDb (int column) const noexcept { return column == 0 ? displayLeftDb : displayRightDb; }
    float getBrightness (int column, int led) const noexcept;
    juce::Rectangle<float> getLedCell (int column, int led) const noexcept;
    int getStaleTicks() const noexcept { return staleTicks; }

    /** The brightness an LED heads for at a displayed level (before the per-tick approach). */
    static float targetBrightness (int led, float levelDb) noexcept;

    static constexpr float thresholdsDb[numLeds] { -50.0f, -40.0f, -30.0f, -24.0f, -18.0f, -12.0f, -7.0f, -3.0f, -0.5f };
    static constexpr int staleTicksToSilence = 6;

private:
    void computeLayout();
    bool updateBrightness (float (&brightness)[numLeds], float levelDb) noexcept;
    juce::Colour colourForLed (int led) const noexcept;

    LevelMeterSource source;

    juce::Colour lowColour { juce::Colour::fromString ("FFDA5CB2") };
    juce::Colour midColour { juce::Colour::fromString ("FFF4CF00") };
    juce::Colour highColour { juce::Colour::fromString ("FFBE1E2D") };

    bool layoutValid = false;
    juce::Rectangle<float> leftLeds[numLeds];
    juce::Rectangle<float> rightLeds[numLeds];
    float leftBrightness[numLeds] {};
    float rightBrightness[numLeds] {};

    int lastMeterCount = 0;
    int staleTicks = 0;
    float displayLeftDb = -100.0f;
    float displayRightDb = -100.0f;

    static constexpr float fallDbPerTick = 1.3125f; // 82 dB/s at 16 ms
    static constexpr float riseRate = 0.45f;
    static constexpr float fallRate = 0.15f;
    static constexpr float partialStart = 0.08f;
    static constexpr float partialMin = 0.1f;
    static constexpr float partialMax = 0.92f;
    static constexpr float snapEpsilon = 0.002f;
    static constexpr float repaintEpsilon = 0.003f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LEDBar)
};
