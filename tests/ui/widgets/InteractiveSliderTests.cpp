// The knob: typed values, value texts, drag rates with Shift, the value highlight's timing, the
// inline editor's open, cancel and commit paths, and what a host sees of a typed value.
#include "ui/style/ToolkitClock.h"
#include "ui/widgets/InteractiveSlider.h"
#include "SyntheticMouse.h"
#include "support/WindowWaits.h"
#include "ui/TestProcessor.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

using kesta::test::pumpMessages;

namespace
{
// Bundles a range with the display options that configure applies. The two flags are stored in the
// slider's property set under the names the slider reads.
struct SliderSetup
{
    double minimum, maximum;
    bool integerDisplay, percentDisplay;
    const char* suffix;
};

void configure (InteractiveSlider& slider, const SliderSetup& setup)
{
    // An interval of 0 keeps the range continuous, so any rounding seen in these tests comes from
    // the slider's own text handling, not from a range step.
    slider.setRange (setup.minimum, setup.maximum, 0.0);
    slider.getProperties().set ("integerDisplay", setup.integerDisplay);
    slider.getProperties().set ("percentDisplay", setup.percentDisplay);
    slider.setTextValueSuffix (setup.suffix);
}

// The percent knobs hold 0 to 1 and show 0 to 100. The trafo knob already spans 50 to 150, and a
// typed percent is kept as it stands there ("120%" gives 120).
constexpr SliderSetup percentKnob { 0.0, 1.0, true, true, "" };
constexpr SliderSetup percentKnobWithSuffix { 0.0, 1.0, true, true, "%" };
constexpr SliderSetup gainKnob { -24.0, 24.0, false, false, "" };
constexpr SliderSetup highPassKnob { 0.0, 20000.0, true, false, "" };
constexpr SliderSetup trafoKnob { 50.0, 150.0, true, true, "%" };

struct TypedCase
{
    SliderSetup setup;
    double startValue;
    std::string text;
    double expected;
};

// Gives each parameterised case a readable name in test output. The text is cut to 24 characters
// so the 401-digit case stays short.
void PrintTo (const TypedCase& c, std::ostream* os)
{
    *os << "\"" << c.text.substr (0, 24) << "\" on " << c.setup.minimum << ".." << c.setup.maximum;
}

class TypedValueTest : public ::testing::TestWithParam<TypedCase>
{
};

TEST_P (TypedValueTest, GivesTheExpectedValue)
{
    const auto& c = GetParam();
    InteractiveSlider slider;
    configure (slider, c.setup);
    // The start value matters for the refused cases, which expect getValueFromText to return it
    // unchanged.
    slider.setValue (c.startValue, juce::dontSendNotification);

    EXPECT_DOUBLE_EQ (slider.getValueFromText (juce::String (c.text)), c.expected) << "typed \"" << c.text << "\"";
}

// A 1 followed by 400 zeros is 1e400, beyond the range of a double, so it cannot be read as a
// finite number.
const std::string aHugeNumber = "1" + std::string (400, '0');

// On a percent knob, the typed number is divided by 100 and rounded to a whole percent (25.6 gives
// 0.26), with the comma, spaces and % accepted, and clamped (150 gives 1.0). The gain knob keeps
// two decimals: "-3,456" gives -3.45. Values past the int range clamp to the high-pass range, and
// 9.6 becomes 10 because the display is integer.
INSTANTIATE_TEST_SUITE_P (
    Accepted, TypedValueTest,
    ::testing::Values (TypedCase { percentKnob, 0.5, "25%", 0.25 }, TypedCase { percentKnobWithSuffix, 0.5, "25%", 0.25 },
                       TypedCase { percentKnob, 0.5, "25,4", 0.25 }, TypedCase { percentKnob, 0.5, " 25 % ", 0.25 },
                       TypedCase { percentKnob, 0.5, "25.6", 0.26 }, TypedCase { percentKnob, 0.5, "150", 1.0 },
                       TypedCase { percentKnob, 0.5, "-5", 0.0 }, TypedCase { trafoKnob, 100.0, "120%", 120.0 },
                       TypedCase { gainKnob, 0.0, "-3,456", -3.45 }, TypedCase { gainKnob, 0.0, "99", 24.0 },
                       TypedCase { gainKnob, 0.0, "-99", -24.0 }, TypedCase { gainKnob, 0.0, "0.29", 0.29 },
                       TypedCase { gainKnob, 0.0, "2.3", 2.3 }, TypedCase { gainKnob, 0.0, "1.13", 1.13 },
                       TypedCase { gainKnob, 0.0, "-1.13", -1.13 }, TypedCase { gainKnob, 0.0, "+.5", 0.5 },
                       TypedCase { gainKnob, 0.0, "-0,5", -0.5 }, TypedCase { gainKnob, 0.0, "7.", 7.0 },
                       TypedCase { highPassKnob, 120.0, "99999999999", 20000.0 },
                       TypedCase { highPassKnob, 120.0, "4294967296", 20000.0 },
                       TypedCase { highPassKnob, 120.0, "2147483648", 20000.0 },
                       TypedCase { highPassKnob, 120.0, "-99999999999", 0.0 },
                       TypedCase { highPassKnob, 120.0, "9.6", 10.0 }, TypedCase { highPassKnob, 120.0, "440", 440.0 }));

// Each of these texts is refused and leaves the start value: empty text, a sign or point alone, an
// exponent, inf, nan, hex, an inner space, repeated separators, a unit, and a number too large for
// a double in either sign.
INSTANTIATE_TEST_SUITE_P (
    RefusedLeaveTheValue, TypedValueTest,
    ::testing::Values (TypedCase { gainKnob, 1.5, "", 1.5 }, TypedCase { gainKnob, 1.5, "%", 1.5 },
                       TypedCase { gainKnob, 1.5, "abc", 1.5 }, TypedCase { gainKnob, 1.5, "1e3", 1.5 },
                       TypedCase { gainKnob, 1.5, "inf", 1.5 }, TypedCase { gainKnob, 1.5, "nan", 1.5 },
                       TypedCase { gainKnob, 1.5, "0x10", 1.5 }, TypedCase { gainKnob, 1.5, "1 2", 1.5 },
                       TypedCase { gainKnob, 1.5, "--1", 1.5 }, TypedCase { gainKnob, 1.5, "1.2,3", 1.5 },
                       TypedCase { gainKnob, 1.5, "1.2.3", 1.5 }, TypedCase { gainKnob, 1.5, "+-1", 1.5 },
                       TypedCase { gainKnob, 1.5, "-", 1.5 }, TypedCase { gainKnob, 1.5, ".", 1.5 },
                       TypedCase { gainKnob, 1.5, "3dB", 1.5 }, TypedCase { gainKnob, 1.5, aHugeNumber, 1.5 },
                       TypedCase { highPassKnob, 120.0, "-" + aHugeNumber, 120.0 }));

TEST (InteractiveSliderText, ParsingIgnoresACommaDecimalLocale)
{
    // A host may run with a comma decimal separator; build such a locale for this process.
    const auto folder = juce::File::createTempFile ("locales");
    folder.createDirectory();
    // localedef compiles a de_DE locale into a temporary folder, and LOCPATH then points the C
    // library at it. If localedef fails, the test is skipped.
    const auto command = "localedef -i de_DE -f UTF-8 \"" + folder.getChildFile ("de_DE.UTF-8").getFullPathName()
                         + "\" >/dev/null 2>&1";

    if (std::system (command.toRawUTF8()) != 0)
    {
        folder.deleteRecursively();
        GTEST_SKIP() << "no de_DE locale source on this machine";
    }

    setenv ("LOCPATH", folder.getFullPathName().toRawUTF8(), 1);
    const std::string previous = std::setlocale (LC_NUMERIC, nullptr);
    ASSERT_NE (std::setlocale (LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    // Under de_DE, strtod stops at the point and reads 1. This proves the locale is really active,
    // so a parser that followed the locale would fail the checks below.
    ASSERT_EQ (std::strtod ("1.5", nullptr), 1.0) << "the locale really reads a point as the end of a number";

    const auto point = InteractiveSlider::parseTypedNumber ("1.5");
    const auto comma = InteractiveSlider::parseTypedNumber ("1,5");

    // The previous locale and environment are restored before the results are checked, so later
    // tests do not run under de_DE.
    std::setlocale (LC_NUMERIC, previous.c_str());
    unsetenv ("LOCPATH");
    folder.deleteRecursively();

    EXPECT_TRUE (point.ok);
    EXPECT_DOUBLE_EQ (point.value, 1.5);
    EXPECT_TRUE (comma.ok);
    EXPECT_DOUBLE_EQ (comma.value, 1.5);
}

TEST (InteractiveSliderText, ValueTextsFollowTheDisplayProperties)
{
    struct Case
    {
        SliderSetup setup;
        double value;
        const char* expected;
    };

    // 0.255 shows as 26%, and -0.001 shows as "0.00" with no minus sign. The last two cases mark
    // the edge of the range treated as 0 to 1: with a maximum of 1.0001, 0.5 is no longer scaled
    // to a percent and shows as the rounded whole number "1".
    const Case cases[] = {
        { percentKnob, 0.25, "25" },
        { percentKnobWithSuffix, 0.25, "25%" },
        { percentKnobWithSuffix, 0.255, "26%" },
        { gainKnob, -0.001, "0.00" },
        { gainKnob, -3.456, "-3.46" },
        { gainKnob, 24.0, "24.00" },
        { highPassKnob, 9.6, "10" },
        { trafoKnob, 120.0, "120%" },
        // Just inside and just outside the range that counts as 0 to 1.
        { { 0.0, 1.000000001, true, true, "" }, 0.5, "50" },
        { { 0.0, 1.0001, true, true, "" }, 0.5, "1" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expected);
        InteractiveSlider slider;
        configure (slider, c.setup);
        EXPECT_EQ (slider.getTextFromValue (c.value), juce::String (c.expected));
    }

    InteractiveSlider withFunction;
    // A textFromValueFunction takes over formatting completely, whatever the display properties
    // say.
    withFunction.textFromValueFunction = [] (double) { return juce::String ("OFF"); };
    EXPECT_EQ (withFunction.getTextFromValue (3.0), "OFF");
}

TEST (InteractiveSliderText, ValueFontFollowsTheKnobType)
{
    InteractiveSlider slider;
    slider.valueFontHeight = 26.0f;

    // White and black knobs use Montserrat Medium. Every other type, including an empty one, uses
    // Jost at valueFontHeight.
    for (const auto* type : { "white", "black" })
    {
        slider.getProperties().set ("knob_type", type);
        EXPECT_EQ (slider.getValueFont().typeface, getMontserratMediumTypeface()) << type;
    }

    for (const auto* type : { "pink", "blue", "" })
    {
        slider.getProperties().set ("knob_type", type);
        EXPECT_EQ (slider.getValueFont().typeface, getJostTypeface()) << type;
        EXPECT_FLOAT_EQ (slider.getValueFont().height, 26.0f);
    }
}

//==============================================================================
class InteractiveSliderDrag : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A rotary knob on 0 to 1, starting at 0 in a 100 px square, so drag distance maps plainly
        // to value.
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setRange (0.0, 1.0, 0.0);
        slider.setValue (0.0, juce::dontSendNotification);
        slider.setBounds (0, 0, 100, 100);
    }

    // press stores the point, so every later drag and release event carries it as the mouse-down
    // position.
    void press (float y, int modifiers = 0)
    {
        pressPoint = { 50.0f, y };
        slider.mouseDown (testmouse::event (slider, pressPoint, testmouse::left (modifiers), pressPoint));
    }

    void dragTo (float y, int modifiers = 0)
    {
        slider.mouseDrag (testmouse::event (slider, { 50.0f, y }, testmouse::left (modifiers), pressPoint));
    }

    void release (float y)
    {
        slider.mouseUp (testmouse::event (slider, { 50.0f, y }, juce::ModifierKeys(), pressPoint));
    }

    InteractiveSlider slider;
    juce::Point<float> pressPoint;
};

// Dragging 100 px up gives 0.2, so the full range takes 500 px. With Shift held it gives 0.025, so
// the full range takes 4000 px.
TEST_F (InteractiveSliderDrag, FullRangeTakesFiveHundredPixelsOrFourThousandWithShift)
{
    press (50.0f);
    dragTo (-50.0f);
    EXPECT_NEAR (slider.getValue(), 0.2, 1.0e-9);
    release (-50.0f);

    slider.setValue (0.0, juce::dontSendNotification);
    press (50.0f, juce::ModifierKeys::shiftModifier);
    dragTo (-50.0f, juce::ModifierKeys::shiftModifier);
    EXPECT_NEAR (slider.getValue(), 0.025, 1.0e-9);
}

TEST_F (InteractiveSliderDrag, ShiftDuringADragChangesTheRateWithoutAJump)
{
    press (50.0f);
    dragTo (-50.0f);
    EXPECT_NEAR (slider.getValue(), 0.2, 1.0e-9);

    // Pressing Shift mid-drag re-bases at the current position, so the value stays at 0.2 at the
    // same y.
    dragTo (-50.0f, juce::ModifierKeys::shiftModifier);
    EXPECT_NEAR (slider.getValue(), 0.2, 1.0e-9) << "pressing Shift keeps the value";

    // 80 px at 1/4000 per pixel adds 0.02: 0.2 becomes 0.22.
    dragTo (-130.0f, juce::ModifierKeys::shiftModifier);
    EXPECT_NEAR (slider.getValue(), 0.22, 1.0e-9) << "80 px more at an eighth of the rate";

    dragTo (-130.0f);
    EXPECT_NEAR (slider.getValue(), 0.22, 1.0e-9) << "releasing Shift keeps the value";

    // 50 px at 1/500 per pixel adds 0.1: 0.22 becomes 0.32.
    dragTo (-180.0f);
    EXPECT_NEAR (slider.getValue(), 0.32, 1.0e-9) << "50 px more at the full rate";

    dragTo (-1000.0f);
    EXPECT_DOUBLE_EQ (slider.getValue(), 1.0);

    // The value is pinned at 1 far past the top. Shift then re-bases at 1.0 at y = -1000, and 40
    // px back down at 1/4000 gives 0.99. Re-basing on the 1.38 the drag would have reached
    // unclamped would not give 0.99.
    dragTo (-1000.0f, juce::ModifierKeys::shiftModifier);
    dragTo (-960.0f, juce::ModifierKeys::shiftModifier);
    EXPECT_NEAR (slider.getValue(), 0.99, 1.0e-9) << "re-based at the end stop, not at the overshoot";
}

TEST_F (InteractiveSliderDrag, HighlightShowsWhilePressedThenFades)
{
    sarnworks::ui::ScopedManualToolkitClock clock;

    // While the knob is pressed, the value shows at full alpha and no timer runs.
    EXPECT_EQ (slider.getHighlightAlpha(), 0.0f);
    press (50.0f);
    EXPECT_EQ (slider.getHighlightAlpha(), 1.0f);
    EXPECT_FALSE (slider.isHighlightTimerRunning());

    // Release starts a 2500 ms hold before any fading.
    release (40.0f);
    EXPECT_EQ (slider.getHighlightTimerInterval(), 2500);
    EXPECT_EQ (slider.getHighlightAlpha(), 1.0f);

    // Calling timerCallback directly stands in for the hold timer firing. The slider then switches
    // to 33 ms frames and starts the fade from full alpha.
    slider.timerCallback(); // 2.5 s after release
    EXPECT_TRUE (slider.isHighlightFading());
    EXPECT_EQ (slider.getHighlightTimerInterval(), 33);
    EXPECT_EQ (slider.getHighlightAlpha(), 1.0f);

    // The fade runs linearly over 500 ms: 250 ms gives 0.5, 499 ms gives 1/500 = 0.002, and at 500
    // ms it reaches 0 and the timer stops.
    clock.advance (250.0);
    slider.timerCallback();
    EXPECT_NEAR (slider.getHighlightAlpha(), 0.5f, 1.0e-6f);

    clock.advance (249.0);
    slider.timerCallback();
    EXPECT_NEAR (slider.getHighlightAlpha(), 0.002f, 1.0e-6f);
    EXPECT_TRUE (slider.isHighlightTimerRunning());

    clock.advance (1.0);
    slider.timerCallback();
    EXPECT_EQ (slider.getHighlightAlpha(), 0.0f);
    EXPECT_FALSE (slider.isHighlightTimerRunning());

    // A new press cancels the fade and shows the value at full alpha again.
    press (50.0f);
    EXPECT_EQ (slider.getHighlightAlpha(), 1.0f) << "a new press shows the value again";
    EXPECT_FALSE (slider.isHighlightFading());
}

//==============================================================================
class InlineEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A percent knob with a % suffix, starting at 0.3. valueChanges counts change
        // notifications, so a committed edit can be told apart from a value set with
        // dontSendNotification.
        configure (slider, percentKnobWithSuffix);
        slider.setBounds (0, 0, 128, 128);
        slider.valueFontHeight = 26.0f;
        slider.setValue (0.3, juce::dontSendNotification);
        slider.onValueChange = [this] { ++valueChanges; };
    }

    void doubleClick() { slider.mouseDoubleClick (testmouse::event (slider, { 64.0f, 64.0f })); }

    // Returns null whenever no inline editor is open.
    juce::TextEditor* textEditor() const
    {
        auto* label = slider.getInlineEditor();
        return label != nullptr ? label->getCurrentTextEditor() : nullptr;
    }

    // Counts inline editor children, to catch an editor that is duplicated or left behind after
    // closing.
    int inlineEditorChildren() const
    {
        int count = 0;

        for (auto* child : slider.getChildren())
            if (dynamic_cast<InteractiveSlider::InlineEditLabel*> (child) != nullptr)
                ++count;

        return count;
    }

    InteractiveSlider slider;
    int valueChanges = 0;
};

TEST_F (InlineEditTest, DoubleClickOpensOneCentredEditor)
{
    doubleClick();
    ASSERT_TRUE (slider.isEditing());
    ASSERT_NE (textEditor(), nullptr);
    EXPECT_NE (dynamic_cast<InteractiveSlider::InlineEditLabel::InlineConfirmTextEditor*> (textEditor()), nullptr);
    EXPECT_EQ (slider.getHighlightAlpha(), 0.0f);
    // The field opens empty rather than holding the current value, and the value highlight is off
    // while editing.
    EXPECT_TRUE (textEditor()->getText().isEmpty());

    const auto bounds = slider.getInlineEditor()->getBounds();
    // A 26 px font gives a 28 px field, centred at y = (128 − 28) / 2 = 50 across the full width.
    EXPECT_EQ (bounds, juce::Rectangle<int> (0, 50, 128, 28)) << "26 px font: height 28, centred";

    auto* first = slider.getInlineEditor();
    doubleClick();
    EXPECT_EQ (slider.getInlineEditor(), first) << "a double-click while editing does nothing";
    EXPECT_EQ (inlineEditorChildren(), 1);
}

TEST_F (InlineEditTest, EscapeWritesNothingAndShowsTheValueTheKnobHoldsNow)
{
    sarnworks::ui::ScopedManualToolkitClock clock;

    doubleClick();
    ASSERT_NE (textEditor(), nullptr);
    textEditor()->setText ("80", false);
    // dontSendNotification keeps this change out of valueChanges.
    slider.setValue (0.9, juce::dontSendNotification); // moved by automation meanwhile

    textEditor()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    // Pumping messages lets the asynchronous close run.
    pumpMessages (30);

    EXPECT_FALSE (slider.isEditing());
    EXPECT_EQ (slider.getInlineEditor(), nullptr);
    EXPECT_EQ (inlineEditorChildren(), 0);
    // Escape does not write back the 0.3 the knob held when the field opened; the 0.9 set
    // meanwhile stays, and no notification is sent.
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.9) << "the value from before the edit is not written back";
    EXPECT_EQ (valueChanges, 0);
    // After Escape, the value shows with the same 2500 ms hold that a mouse release starts.
    EXPECT_EQ (slider.getHighlightAlpha(), 1.0f);
    EXPECT_EQ (slider.getHighlightTimerInterval(), 2500) << "the value shows for 2.5 s, then fades";
}

TEST_F (InlineEditTest, ReturnAppliesAtOnceAndClosesAfterTheKeyHandler)
{
    doubleClick();
    ASSERT_NE (textEditor(), nullptr);
    textEditor()->setText ("45 %", false);

    // Return parses "45 %" and sets 0.45 inside the key handler. The editor itself is removed only
    // once messages are pumped.
    textEditor()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));

    EXPECT_DOUBLE_EQ (slider.getValue(), 0.45) << "set synchronously, so an attachment sees it at once";
    EXPECT_EQ (valueChanges, 1);
    EXPECT_NE (textEditor(), nullptr) << "the editor is not deleted inside its own key handler";

    pumpMessages (30);

    EXPECT_FALSE (slider.isEditing());
    EXPECT_EQ (inlineEditorChildren(), 0);
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.45) << "a committed edit is not restored";
    EXPECT_EQ (slider.getHighlightTimerInterval(), 2500);
}

TEST_F (InlineEditTest, ReturnWithRefusedTextKeepsTheOldValue)
{
    doubleClick();
    ASSERT_NE (textEditor(), nullptr);
    // Refused text still closes the editor, keeps 0.3 and sends no notification.
    textEditor()->setText ("lots", false);
    textEditor()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    pumpMessages (30);

    EXPECT_DOUBLE_EQ (slider.getValue(), 0.3);
    EXPECT_EQ (valueChanges, 0);
    EXPECT_FALSE (slider.isEditing());
}

TEST_F (InlineEditTest, CloseInlineEditorDropsTheEditWithoutRestoring)
{
    doubleClick();
    slider.setValue (0.6, juce::dontSendNotification);
    // closeInlineEditor closes at once, with no message pump. It leaves the highlight at full
    // alpha with no timer running, unlike Escape, which starts the hold.
    slider.closeInlineEditor();

    EXPECT_FALSE (slider.isEditing());
    EXPECT_EQ (inlineEditorChildren(), 0);
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.6);
    EXPECT_FALSE (slider.isHighlightTimerRunning());
    EXPECT_EQ (slider.getHighlightAlpha(), 1.0f);
}

//==============================================================================
// The knob attached to a real parameter, as the editor attaches its knobs; the processor's
// listeners see what a host sees.
class InlineEditHostTest : public ::testing::Test, private juce::AudioProcessorListener
{
protected:
    // The parameter is set to 0.3 before the attachment exists, so the slider starts there. The
    // listener is added last, so setup changes are never logged.
    void SetUp() override
    {
        configure (slider, percentKnobWithSuffix);
        slider.setBounds (0, 0, 128, 128);
        parameter.setValueNotifyingHost (0.3f);
        attachment = std::make_unique<juce::SliderParameterAttachment> (parameter, slider);
        processor.addListener (this);
    }

    void TearDown() override { processor.removeListener (this); }

    void typeAndReturn (const juce::String& text)
    {
        slider.mouseDoubleClick (testmouse::event (slider, { 64.0f, 64.0f }));
        auto* label = slider.getInlineEditor();
        auto* editor = label != nullptr ? label->getCurrentTextEditor() : nullptr;
        ASSERT_NE (editor, nullptr);
        editor->setText (text, false);
        editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        pumpMessages (30);
        ASSERT_FALSE (slider.isEditing());
    }

    juce::String hostEvents() const { return log.joinIntoString (", "); }

    kesta::test::TestProcessor processor;
    juce::RangedAudioParameter& parameter = *processor.state.getParameter ("gain");
    InteractiveSlider slider;
    std::unique_ptr<juce::SliderParameterAttachment> attachment;
    juce::StringArray log;

private:
    // Values are logged to two decimals and gestures as "begin" and "end", so a whole host-visible
    // sequence compares as one string.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float value) override
    {
        log.add ("set " + juce::String (value, 2));
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { log.add ("begin"); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { log.add ("end"); }
};

TEST_F (InlineEditHostTest, TypedValueReachesTheHostInsideOneGesture)
{
    // The cases run in order on one knob, so the second "50" meets a value of 0.5 already and must
    // send nothing, not even an empty gesture.
    const std::pair<const char*, const char*> cases[] = {
        { "50", "begin, set 0.50, end" },
        { "50", "" }, // the value it already has: no change, no empty gesture
        { "lots", "" },
        { "100 %", "begin, set 1.00, end" },
    };

    for (const auto& [typed, expected] : cases)
    {
        SCOPED_TRACE (typed);
        log.clear();
        typeAndReturn (typed);
        EXPECT_EQ (hostEvents(), juce::String (expected));
    }

    EXPECT_FLOAT_EQ (parameter.getValue(), 1.0f);
}

TEST_F (InlineEditHostTest, EscapeLeavesAChangeMadeWhileTheFieldWasOpen)
{
    slider.mouseDoubleClick (testmouse::event (slider, { 64.0f, 64.0f }));
    ASSERT_TRUE (slider.isEditing());
    slider.getInlineEditor()->getCurrentTextEditor()->setText ("80", false);

    // A host-side change reaches the slider through the attachment. The log is cleared afterwards
    // so only what Escape causes is checked.
    parameter.setValueNotifyingHost (0.9f); // automation or a controller meanwhile
    EXPECT_DOUBLE_EQ (slider.getValue(), (double) 0.9f);
    log.clear();

    slider.getInlineEditor()->getCurrentTextEditor()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    pumpMessages (30);

    EXPECT_FALSE (slider.isEditing());
    EXPECT_EQ (hostEvents(), juce::String()) << "nothing is sent to the host";
    EXPECT_FLOAT_EQ (parameter.getValue(), 0.9f);
    EXPECT_DOUBLE_EQ (slider.getValue(), (double) 0.9f);
}

// A host may send NaN, which the attachment passes on as it is.
TEST_F (InlineEditHostTest, ANonFiniteHostValueLeavesTheKnobOnItsLastValue)
{
    const auto before = slider.getValue();
    // The slider must keep its previous value rather than take NaN.
    parameter.setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
    ASSERT_EQ (slider.getValue(), before);

    pumpMessages (30); // a slider left at NaN would post change messages without end here
    // After the NaN, a typed value must still reach the host and the knob.
    typeAndReturn ("60");
    EXPECT_FLOAT_EQ (parameter.getValue(), 0.6f);
    EXPECT_NEAR (slider.getValue(), 0.6, 1.0e-6);
}

TEST_F (InlineEditTest, DestroyingTheSliderWhileEditingIsClean)
{
    // The slider is heap-owned so it can be destroyed while its editor is open. Pumping messages
    // afterwards runs any pending close, and the test only checks that both steps finish without a
    // failure.
    auto owned = std::make_unique<InteractiveSlider>();
    owned->setBounds (0, 0, 64, 64);
    owned->mouseDoubleClick (testmouse::event (*owned, { 32.0f, 32.0f }));
    ASSERT_TRUE (owned->isEditing());
    owned.reset();
    pumpMessages (30);
}
} // namespace
