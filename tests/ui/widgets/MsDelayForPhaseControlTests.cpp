// The phase-delay pill: drag, Alt-click, double-click and wheel gestures as seen by the host, the
// wheel gesture's end, following automation, its colours, and safety without callbacks.
#include "ui/style/ToolkitClock.h"
#include "ui/widgets/MsDelayForPhaseControl.h"
#include "SyntheticMouse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Each test starts with a 60 x 32 control whose callbacks read and write parameterMs and log every
// gesture call, so most tests check the host's view as one joined string.
class DelayControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        control.setBounds (0, 0, 60, 32);
        attachAll();
    }

    void attachAll()
    {
        // The writer logs values to two decimals, so "set 1.00" in an expected string stands for a
        // write of 1.0 ms.
        control.attachCallbacks ([this] { return parameterMs; },
                                 [this] (float ms) {
                                     parameterMs = ms;
                                     log.add ("set " + juce::String (ms, 2));
                                 },
                                 [this] { log.add ("begin"); }, [this] { log.add ("end"); });
    }

    // Every event reports its press at pressY, so the drag distance the control sees is y minus
    // pressY. For example, a press at 100 and an event at -25 give 125 pixels upwards.
    juce::MouseEvent at (float y, int modifiers = 0, int clicks = 1)
    {
        return testmouse::event (control, { 30.0f, y }, testmouse::left (modifiers), { 30.0f, pressY }, clicks);
    }

    // pressY is set before mouseDown so the press event and every later at() event share the same
    // press position.
    void press (float y, int modifiers = 0)
    {
        pressY = y;
        control.mouseDown (at (y, modifiers));
    }

    // Wheel events land at y 16, the vertical middle of the 32-pixel-high control.
    void wheel (float deltaY, int modifiers = 0, bool reversed = false)
    {
        control.mouseWheelMove (at (16.0f, modifiers), testmouse::notch (deltaY, reversed));
    }

    juce::String events() const { return log.joinIntoString (", "); }

    // Declared before the control: its destructor may still end an open gesture into the log.
    sarnworks::ui::ScopedManualToolkitClock clock;
    float parameterMs = 0.0f;
    juce::StringArray log;
    float pressY = 0.0f;
    MsDelayForPhaseControl control;
};

// The cases expect values kept within 0 to 6 ms and rounded to hundredths with halves going up
// (0.005 gives 0.01). NaN gives 0, and each infinity gives its nearest limit.
TEST (DelayControlSnap, LimitsAndRoundsToHundredths)
{
    const std::pair<float, float> cases[] = {
        { 0.125f, 0.13f }, { 0.004f, 0.0f }, { 0.005f, 0.01f }, { 2.499f, 2.5f }, { 7.0f, 6.0f }, { -1.0f, 0.0f },
        { std::numeric_limits<float>::quiet_NaN(), 0.0f }, { std::numeric_limits<float>::infinity(), 6.0f },
        { -std::numeric_limits<float>::infinity(), 0.0f },
    };

    for (const auto& [input, expected] : cases)
        EXPECT_NEAR (MsDelayForPhaseControl::snapDelayMs (input), expected, 1.0e-6f) << input;
}

// A 125-pixel drag upwards shows 1.0 ms. The expected log has two writes of the same value, one
// from the drag and one from the release, both inside a single begin/end pair.
TEST_F (DelayControlTest, DragUpSetsTheDelayInsideOneGesture)
{
    press (100.0f);
    control.mouseDrag (at (-25.0f));
    EXPECT_FLOAT_EQ (control.getShownValue(), 1.0f);
    EXPECT_TRUE (control.isDragging());

    control.mouseUp (at (-25.0f));
    EXPECT_FALSE (control.isDragging());
    EXPECT_EQ (events(), "begin, set 1.00, set 1.00, end");
    EXPECT_FLOAT_EQ (parameterMs, 1.0f);
}

// The same 125 pixels with Shift gives 0.125, which shows as 0.13. The plain drags then run 5100
// pixels up and 4900 down from the press and stop at 6 and 0.
TEST_F (DelayControlTest, ShiftDragIsEightTimesFinerAndEndsHold)
{
    press (100.0f, juce::ModifierKeys::shiftModifier);
    control.mouseDrag (at (-25.0f, juce::ModifierKeys::shiftModifier));
    EXPECT_NEAR (control.getShownValue(), 0.13f, 1.0e-6f) << "0.125 rounds half away from zero";
    control.mouseUp (at (-25.0f));

    press (100.0f);
    control.mouseDrag (at (-5000.0f));
    EXPECT_FLOAT_EQ (control.getShownValue(), 6.0f);
    control.mouseDrag (at (5000.0f));
    EXPECT_FLOAT_EQ (control.getShownValue(), 0.0f);
    control.mouseUp (at (5000.0f));
}

// Alt-click resets at once on the press, inside a complete gesture, without starting a drag. A
// second Alt-click when the value is already 0 writes nothing and opens no gesture.
TEST_F (DelayControlTest, AltClickResetsWithOneGestureOnlyWhenNotAtZero)
{
    parameterMs = 2.5f;
    press (10.0f, juce::ModifierKeys::altModifier);
    EXPECT_EQ (events(), "begin, set 0.00, end");
    EXPECT_FALSE (control.isDragging());

    log.clear();
    press (10.0f, juce::ModifierKeys::altModifier);
    EXPECT_EQ (events(), "");
}

// The two press-and-release pairs come first so the double-click arrives after a drag has ended.
// The test then checks that the reset gets its own full gesture.
TEST_F (DelayControlTest, DoubleClickResetsInACompleteGestureAfterTheDragEnded)
{
    parameterMs = 3.0f;
    press (10.0f);
    control.mouseUp (at (10.0f));
    press (10.0f);
    control.mouseUp (at (10.0f));
    log.clear();

    control.mouseDoubleClick (at (10.0f, 0, 2));
    EXPECT_EQ (events(), "begin, set 0.00, end");
    EXPECT_FLOAT_EQ (control.getShownValue(), 0.0f);
}

TEST_F (DelayControlTest, RightPressIsIgnored)
{
    control.mouseDown (testmouse::event (control, { 30.0f, 10.0f }, juce::ModifierKeys::rightButtonModifier));
    EXPECT_FALSE (control.isDragging());
    EXPECT_EQ (events(), "");
}

// Each notch of 0.2 steps 0.01 ms, with 40 ms of clock between notches. The gesture opened by the
// first notch stays open with no end logged.
TEST_F (DelayControlTest, WheelNotchesStepAndTheGestureEndsAfterQuiet)
{
    for (int notch = 0; notch < 5; ++notch)
    {
        wheel (0.2f);
        clock.advance (40.0);
        control.timerCallback();
    }

    EXPECT_NEAR (control.getShownValue(), 0.05f, 1.0e-6f);
    EXPECT_EQ (events(), "begin, set 0.01, set 0.02, set 0.03, set 0.04, set 0.05");

    clock.advance (210.0); // 250 ms since the last notch
    control.timerCallback();
    // Exactly 250 ms of quiet still keeps the gesture open. Only past that, at 251 ms here, does
    // the timer end it.
    EXPECT_TRUE (control.isWheelGestureOpen());

    clock.advance (1.0);
    control.timerCallback();
    EXPECT_FALSE (control.isWheelGestureOpen());
    EXPECT_TRUE (events().endsWith ("set 0.05, end"));
}

// With Shift each notch adds a thousandth, so nine notches give 0.009, which shows as 0.01.
TEST_F (DelayControlTest, ShiftWheelAccumulatesTenNotchesPerStep)
{
    for (int notch = 0; notch < 9; ++notch)
        wheel (0.2f, juce::ModifierKeys::shiftModifier);

    EXPECT_FLOAT_EQ (control.getShownValue(), 0.01f) << "nine thousandths round to the first step";

    parameterMs = 1.0f;
    press (10.0f); // a press ends the wheel gesture
    EXPECT_FALSE (control.isWheelGestureOpen());
    control.mouseUp (at (10.0f));
    log.clear();

    // A downward notch and a reversed upward notch each subtract 0.01, so 1.0 becomes 0.98.
    wheel (-0.2f);
    wheel (0.2f, 0, true);
    EXPECT_NEAR (parameterMs, 0.98f, 1.0e-6f) << "down, and reversed up, both lower the delay";
}

// The timer copies the parameter into the shown value only while no gesture is open. During the
// press, the host's change to 1.0 is not shown.
TEST_F (DelayControlTest, FollowsTheParameterOnlyOutsideGestures)
{
    parameterMs = 4.2f;
    clock.advance (40.0);
    control.timerCallback();
    EXPECT_FLOAT_EQ (control.getShownValue(), 4.2f);

    press (10.0f);
    parameterMs = 1.0f;
    clock.advance (40.0);
    control.timerCallback();
    EXPECT_FLOAT_EQ (control.getShownValue(), 4.2f) << "not while dragging";
    control.mouseUp (at (10.0f));
}

// Fill and text colours are expected to differ at zero, at a non-zero value, at full hover and
// while pressed. Hover rises linearly, reaching half after 125 ms and full after 250 ms.
TEST_F (DelayControlTest, ColoursShowDragZeroAndValueStates)
{
    EXPECT_EQ (control.getFillColour(), juce::Colour (0xff2d2d2d));
    EXPECT_EQ (control.getTextColour(), juce::Colours::white);

    parameterMs = 1.5f;
    clock.advance (40.0);
    control.timerCallback();
    EXPECT_EQ (control.getFillColour(), juce::Colour (0xffe6e7e8));
    EXPECT_EQ (control.getTextColour(), juce::Colours::black);

    control.mouseEnter (at (10.0f));
    clock.advance (125.0);
    control.timerCallback();
    EXPECT_NEAR (control.getHoverAmount(), 0.5f, 1.0e-6f);
    clock.advance (125.0);
    control.timerCallback();
    EXPECT_EQ (control.getHoverAmount(), 1.0f);
    EXPECT_EQ (control.getFillColour(), juce::Colours::white);

    press (10.0f);
    EXPECT_EQ (control.getFillColour(), juce::Colour (0xff4c4c4c));
    EXPECT_EQ (control.getTextColour(), juce::Colours::white);
    control.mouseUp (at (10.0f));
}

// Detaching during a drag logs the end of the open gesture and leaves the control not dragging.
TEST_F (DelayControlTest, DetachClosesAnOpenGesture)
{
    press (10.0f);
    control.detachCallbacks();
    EXPECT_EQ (events(), "begin, end");
    EXPECT_FALSE (control.isDragging());
}

// Every handler and the timer are run with no callbacks, with gesture callbacks passed as nullptr,
// and after detaching. None may throw, and after detaching the parameter must stay untouched.
TEST (DelayControlCallbacks, MissingCallbacksAreSkippedEverywhere)
{
    sarnworks::ui::ScopedManualToolkitClock clock;
    MsDelayForPhaseControl control;
    control.setBounds (0, 0, 60, 32);

    // The press position is fixed at y 20, so the drag to -100 is 120 pixels upwards.
    const auto at = [&] (float y, int modifiers = 0, int clicks = 1) {
        return testmouse::event (control, { 30.0f, y }, testmouse::left (modifiers), { 30.0f, 20.0f }, clicks);
    };

    const auto everything = [&] {
        control.mouseDown (at (20.0f));
        control.mouseDrag (at (-100.0f));
        control.mouseUp (at (-100.0f));
        control.mouseDoubleClick (at (20.0f, 0, 2));
        control.mouseDown (at (20.0f, juce::ModifierKeys::altModifier));
        control.mouseWheelMove (at (20.0f), testmouse::notch (0.2f));
        // The 300 ms advance passes the wheel gesture's quiet time, so this timer call takes the
        // path that ends it.
        clock.advance (300.0);
        control.timerCallback();
    };

    // Before anything is attached.
    EXPECT_NO_THROW (everything());
    EXPECT_EQ (control.getShownValue(), 0.0f);

    // A value reader and writer without gesture callbacks.
    float parameterMs = 0.0f;
    control.attachCallbacks ([&] { return parameterMs; }, [&] (float ms) { parameterMs = ms; }, nullptr, nullptr);
    EXPECT_NO_THROW (control.mouseWheelMove (at (20.0f), testmouse::notch (0.2f)));
    EXPECT_NEAR (parameterMs, 0.01f, 1.0e-6f);
    EXPECT_NO_THROW (control.mouseDoubleClick (at (20.0f, 0, 2)));
    EXPECT_EQ (parameterMs, 0.0f);
    EXPECT_NO_THROW (everything());

    // After teardown.
    control.detachCallbacks();
    parameterMs = 3.0f;
    EXPECT_NO_THROW (everything());
    EXPECT_EQ (parameterMs, 3.0f);
}
} // namespace
