// Hover animation of the information-panel hit box, and the click-away layer.
#include "ui/widgets/InfoPanelPieces.h"

#include "ui/style/ToolkitClock.h"

InfoPanelToggleHitbox::InfoPanelToggleHitbox (const juce::String& buttonName) : juce::TextButton (buttonName) {}

InfoPanelToggleHitbox::~InfoPanelToggleHitbox()
{
    // Stops the 16 ms hover ticks so none arrives while the button is being destroyed.
    stopTimer();
}

void InfoPanelToggleHitbox::mouseEnter (const juce::MouseEvent& e)
{
    juce::TextButton::mouseEnter (e);
    animateHoverTo (1.0f);
}

void InfoPanelToggleHitbox::mouseExit (const juce::MouseEvent& e)
{
    juce::TextButton::mouseExit (e);
    animateHoverTo (0.0f);
}

void InfoPanelToggleHitbox::mouseDown (const juce::MouseEvent& e)
{
    // A press drives the hover glow to full even when no enter came first.
    juce::TextButton::mouseDown (e);
    animateHoverTo (1.0f);
}

// Release only forwards to the button: the glow stays until the pointer leaves and mouseExit fades
// it.
void InfoPanelToggleHitbox::mouseUp (const juce::MouseEvent& e)
{
    juce::TextButton::mouseUp (e);
}

void InfoPanelToggleHitbox::animateHoverTo (float target)
{
    // Each fade starts from the current alpha, so reversing halfway through continues from there
    // without a jump.
    hoverStart = hoverAlpha;
    hoverTarget = juce::jlimit (0.0f, 1.0f, target);
    hoverStartMs = sarnworks::ui::ToolkitClock::getMillisecondCounter();
    startTimer (16);
}

void InfoPanelToggleHitbox::timerCallback()
{
    const auto elapsed = (float) (sarnworks::ui::ToolkitClock::getMillisecondCounter() - hoverStartMs);
    const auto t = juce::jlimit (0.0f, 1.0f, elapsed / 250.0f);
    // Smoothstep over 250 ms: at 62.5 ms t is 0.25, the eased factor is 0.0625 × 2.5 = 0.156, so a
    // fade from 0 to 1 shows 0.156.
    hoverAlpha = hoverStart + (hoverTarget - hoverStart) * t * t * (3.0f - 2.0f * t);

    if (t >= 1.0f)
        stopTimer();

    repaint();
}

InfoPanelClickAwayOverlay::InfoPanelClickAwayOverlay()
{
    setOpaque (false);
    // Takes clicks itself but lets none reach children; not grabbing focus leaves the keyboard
    // focus where it was.
    setInterceptsMouseClicks (true, false);
    setMouseClickGrabsKeyboardFocus (false);
}

InfoPanelClickAwayOverlay::~InfoPanelClickAwayOverlay() = default;

void InfoPanelClickAwayOverlay::mouseDown (const juce::MouseEvent& e)
{
    // With no handler set, the click is simply swallowed.
    if (onMouseDown != nullptr)
        onMouseDown (e);
}
