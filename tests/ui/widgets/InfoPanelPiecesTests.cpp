// The information panel's hit box hover animation and the click-away layer.
#include "ui/style/ToolkitClock.h"
#include "ui/widgets/InfoPanelPieces.h"
#include "SyntheticMouse.h"

#include <gtest/gtest.h>

namespace
{
TEST (InfoPanelToggleHitbox, HoverEasesInOverAQuarterSecondAndOut)
{
    // The manual clock replaces real time, so each advance sets exactly how many milliseconds the
    // next timerCallback sees.
    sarnworks::ui::ScopedManualToolkitClock clock;
    InfoPanelToggleHitbox hitbox ("info");
    hitbox.setBounds (0, 0, 128, 64);

    hitbox.mouseEnter (testmouse::event (hitbox, { 10.0f, 10.0f }, juce::ModifierKeys()));
    clock.advance (50.0);
    hitbox.timerCallback();
    // 50 ms of 250 ms gives t = 0.2. Smoothstep gives 3·0.04 − 2·0.008 = 0.12 − 0.016 = 0.104.
    EXPECT_NEAR (hitbox.getHoverAlpha(), 0.104f, 1.0e-5f) << "smoothstep at a fifth of the way";

    clock.advance (200.0);
    hitbox.timerCallback();
    EXPECT_EQ (hitbox.getHoverAlpha(), 1.0f);

    hitbox.mouseExit (testmouse::event (hitbox, { 200.0f, 10.0f }, juce::ModifierKeys()));
    // Fading from 1 toward 0, 125 ms is halfway, and smoothstep(0.5) = 0.5.
    clock.advance (125.0);
    hitbox.timerCallback();
    EXPECT_NEAR (hitbox.getHoverAlpha(), 0.5f, 1.0e-5f);

    // A target above 1 is clamped, so a full quarter second from 0.5 ends at exactly 1.
    hitbox.animateHoverTo (3.0f); // limited to 1
    clock.advance (250.0);
    hitbox.timerCallback();
    EXPECT_EQ (hitbox.getHoverAlpha(), 1.0f);
}

TEST (InfoPanelClickAwayOverlay, CallsBackOnPressAndTakesNoFocus)
{
    InfoPanelClickAwayOverlay overlay;
    overlay.setBounds (0, 0, 752, 384);
    EXPECT_FALSE (overlay.getMouseClickGrabsKeyboardFocus());

    // clicksHere starts false and clicksOnChildren starts true, so each check passes only if the
    // overlay overwrites that flag.
    bool clicksHere = false, clicksOnChildren = true;
    overlay.getInterceptsMouseClicks (clicksHere, clicksOnChildren);
    EXPECT_TRUE (clicksHere);
    EXPECT_FALSE (clicksOnChildren);

    // With no onMouseDown callback set, a press must do nothing and raise nothing.
    EXPECT_NO_THROW (overlay.mouseDown (testmouse::event (overlay, { 5.0f, 5.0f })));

    int calls = 0;
    overlay.onMouseDown = [&] (const juce::MouseEvent&) { ++calls; };
    overlay.mouseDown (testmouse::event (overlay, { 5.0f, 5.0f }));
    EXPECT_EQ (calls, 1);
}
} // namespace
