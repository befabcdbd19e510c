// The phase-delay pill of the advanced panel: shows the wet delay as "1.25ms", set by vertical drag
// or wheel, reset by double-click or Alt-click. It reaches the parameter only through four callbacks.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class MsDelayForPhaseControl : public juce::Component,
                               private juce::Timer
{
public:
    MsDelayForPhaseControl();
    ~MsDelayForPhaseControl() override;

    void attachCallbacks (std::function<float()> getValueFunction, std::function<void (float)> setValueFunction,
                          std::function<void()> beginGestureFunction, std::function<void()> endGestureFunction);
    void detachCallbacks();

    void setValueFromUser (float ms);

    /** Limits to 0..6 ms and rounds to the 0.01 ms step; anything not finite becomes 0. */
    static float snapDelayMs (float ms) noexcept;

    void animateHoverTo (float target);

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;

    /** One 16 ms tick: hover animation, wheel gesture end, following the parameter. */
    void timerCallback() override;

    float getShownValue() const noexcept { return value; }
    bool isDragging() const noexcept { return dragging; }
    bool isWheelGestureOpen() const noexcept { return wheelActive; }
    float getHoverAmount() const noexcept { return hoverAmount; }

    /** The pill's fill and text colours for the present state. */
    juce::Colour getFillColour() const noexcept;
    juce::Colour getTextColour() const noexcept;

private:
    // Every callback may be missing (before attach, after teardown); a missing one is skipped.
    float readValue() const;
    void writeValue (float ms);
    void beginHostGesture();
    void endHostGesture();
    bool isZero() const noexcept;

    std::function<float()> getValue;
    std::function<void (float)> setValue;
    std::function<void()> beginGesture;
    std::function<void()> endGesture;

    float value = 0.0f;
    bool hovered = false;
    bool dragging = false;
    float hoverAmount = 0.0f, hoverStart = 0.0f, hoverTarget = 0.0f;
    juce::uint32 hoverStartMs = 0;
    bool hoverAnimating = false;
    float dragStartValue = 0.0f;
    float dragStartY = 0.0f;
    int dragPixels = 750;
    bool wheelActive = false;
    juce::uint32 lastWheelMs = 0;
    double wheelValue = 0.0;
    int wheelPixels = 750;
    int wheelGestureTimeoutMs = 250;
    int pixelsForFullRange = 750;
    int finePixelsForFullRange = 6000;
    juce::uint32 lastPollMs = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MsDelayForPhaseControl)
};
