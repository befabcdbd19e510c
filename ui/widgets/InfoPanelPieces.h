// The two helpers of the information panel: the invisible hit box over the logo that opens and closes
// it, and the transparent layer that closes it on a click anywhere else.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Draws nothing itself: its look-and-feel paints the animated hoverAlpha. */
class InfoPanelToggleHitbox : public juce::TextButton,
                              private juce::Timer
{
public:
    explicit InfoPanelToggleHitbox (const juce::String& buttonName);
    ~InfoPanelToggleHitbox() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    void timerCallback() override;

    void animateHoverTo (float target);
    float getHoverAlpha() const noexcept { return hoverAlpha; }

private:
    float hoverAlpha = 0.0f;
    float hoverStart = 0.0f;
    float hoverTarget = 0.0f;
    juce::uint32 hoverStartMs = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoPanelToggleHitbox)
};

/** Lies over the whole editor while the information panel is open; paints nothing. */
class InfoPanelClickAwayOverlay : public juce::Component
{
public:
    InfoPanelClickAwayOverlay();
    ~InfoPanelClickAwayOverlay() override;

    void mouseDown (const juce::MouseEvent& e) override;

    std::function<void (const juce::MouseEvent&)> onMouseDown;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoPanelClickAwayOverlay)
};
