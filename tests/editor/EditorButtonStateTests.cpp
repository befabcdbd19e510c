// The limiter-mode, FILTERS and PH buttons of an editor built without a window: each click moves its
// parameter, and the button shows the new state's text and colours (painted fill and text, and the
// hover colour property where the state has one). BYP shows its parameter whatever a host sent.
#include "editor/HeadlessEditor.h"

#include "ui/UiTestHelpers.h"
#include "ui/style/Fonts.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace
{
struct Painted
{
    juce::uint32 fill, text;
};

// The fill beside the text, and the colour of the most changed pixel once the text is drawn, in a
// large font so that some pixel lies fully inside a glyph; the button is left as it was.
Painted paintedColours (BarButton& button)
{
    const auto text = button.getButtonText();
    const auto font = button.getFont();
    button.setFont (makeMontserratBoldFont (30.0f));
    const auto withText = kesta::test::paintComponent (button);
    button.setButtonText ({});
    const auto blank = kesta::test::paintComponent (button);
    button.setButtonText (text);
    button.setFont (font);
    return { kesta::test::argbAt (blank, 8, button.getHeight() / 2),
             kesta::test::mostChangedPixel (blank, withText).getARGB() };
}
} // namespace

TEST (EditorButtonStates, ClicksCycleTheLimiterModeAndFlipFiltersAndPhaseWithTheirLooks)
{
    kesta::test::HeadlessEditor h;
    using Access = kesta::test::HeadlessEditor::Access;

    using Button = BarButton& (*) (KestaAudioProcessorEditor&);
    const Button limiter = Access::clipModeButton, filters = Access::filterPositionButton, phase = Access::phaseButton;
    const std::optional<juce::uint32> noHover;

    const struct
    {
        const char* step;
        Button get;
        bool click;
        const char* parameterID;
        float value; // the parameter's plain value afterwards
        const char* text;
        juce::uint32 fill, textColour;
        std::optional<juce::uint32> hover;
    } steps[] = {
        { "limiter at the default", limiter, false, "clipMode", 1.0f, "SAFE", 0xFF00A3EF, 0xFF161616, 0xFF39B9F5 },
        { "limiter clicked once", limiter, true, "clipMode", 2.0f, "AGGRO", 0xFFFFFFFF, 0xFF00669B, 0xFFD9F1FF },
        { "limiter clicked twice", limiter, true, "clipMode", 0.0f, "OFF", 0xFF2D2D2D, 0xFFFFFFFF, 0xFF4C4C4C },
        { "limiter clicked 3 times", limiter, true, "clipMode", 1.0f, "SAFE", 0xFF00A3EF, 0xFF161616, 0xFF39B9F5 },
        { "filters at the default", filters, false, "filterPosition", 1.0f, "FILTERS: POST", 0xFFE6E7E8, 0xFF000000, noHover },
        { "filters clicked once", filters, true, "filterPosition", 0.0f, "FILTERS: PRE", 0xFF2D2D2D, 0xFFFFFFFF, noHover },
        { "filters clicked twice", filters, true, "filterPosition", 1.0f, "FILTERS: POST", 0xFFE6E7E8, 0xFF000000, noHover },
        { "phase at the default", phase, false, "wetPolarity", 0.0f, "PH 0", 0xFF2D2D2D, 0xFFFFFFFF, noHover },
        { "phase clicked once", phase, true, "wetPolarity", 1.0f, "PH 180", 0xFFE6E7E8, 0xFF000000, noHover },
        { "phase clicked twice", phase, true, "wetPolarity", 0.0f, "PH 0", 0xFF2D2D2D, 0xFFFFFFFF, noHover },
    };

    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.step);
        auto& button = s.get (h.editor);
        if (s.click)
            h.editor.buttonClicked (&button);

        EXPECT_EQ (h.plain (s.parameterID), s.value);
        EXPECT_EQ (button.getButtonText(), s.text);
        const auto painted = paintedColours (button);
        EXPECT_EQ (painted.fill, s.fill);
        EXPECT_EQ (painted.text, s.textColour);
        const auto& properties = button.getProperties();
        EXPECT_EQ (properties.contains ("hoverARGB"), s.hover.has_value());
        if (s.hover.has_value())
        {
            EXPECT_EQ ((juce::uint32) (int) properties["hoverARGB"], *s.hover);
        }
    }
}

// A host may send NaN to the bypass, which the parameter ignores: BYP goes on showing the parameter's own
// value, so the user's next click turns the bypass off.
TEST (EditorButtonStates, BypassShowsItsParameterAfterAHostSendsNaN)
{
    kesta::test::HeadlessEditor h;
    auto& bypass = *h.processor.apvts.getParameter ("bypassOn");
    auto& button = kesta::test::HeadlessEditor::Access::bypassButton (h.editor);
    bypass.setValueNotifyingHost (1.0f);
    ASSERT_TRUE (button.getToggleState());

    // As the VST3 client passes a host's value on: set, then sent to the listeners as it came.
    bypass.setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (bypass.getValue(), 1.0f);
    EXPECT_TRUE (button.getToggleState());

    button.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (bypass.getValue(), 0.0f);
    EXPECT_FALSE (button.getToggleState());
}
