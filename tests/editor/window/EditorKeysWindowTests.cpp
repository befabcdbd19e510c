// Keys typed into the shown editor through the window's own key dispatch: the tuning panel's "g" (also
// with the shortcut switch off), the advanced panel's "i" and its fade-out, and keys with Ctrl or Alt.
#include "EditorWindowFixture.h"

namespace
{
using namespace kesta::test;

struct EditorKeysWindow : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE (open.waitForFocus());
        ASSERT_TRUE (open.focusEditor());
    }

    KestaAudioProcessor processor;
    EditorWindow open { processor };
};
TEST_F (EditorKeysWindow, GTogglesTheTuningPanelAlsoWithShortcutsSwitchedOff)
{
    auto& editor = open.editor();
    auto& tuning = Access::tuningPanel (editor);

    open.type ("g");
    EXPECT_TRUE (tuning.isVisible());
    EXPECT_TRUE (Access::tuningPanelShown (editor));
    open.type ("g");
    EXPECT_FALSE (tuning.isVisible());
    EXPECT_FALSE (Access::tuningPanelShown (editor));

    processor.uiShortcutsEnabled = processor.uiShortcutsEnabled.load() & ~1;
    open.type ("i");
    EXPECT_FALSE (Access::advancedPanel (editor).isVisible()); // a shortcut, switched off
    open.type ("G");
    EXPECT_TRUE (tuning.isVisible());
    open.type ("g");
    EXPECT_FALSE (tuning.isVisible());
}

TEST_F (EditorKeysWindow, IOpensAndClosesTheAdvancedPanelWhichStaysOccludedWhileItFades)
{
    auto& editor = open.editor();
    auto& panel = Access::advancedPanel (editor);
    auto& button = Access::advancedButton (editor);

    open.type ("i");
    EXPECT_TRUE (panel.isVisible());
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (button.getButtonText(), "-");
    EXPECT_EQ (editor.getOcclusionBounds(), panel.getBounds());

    open.type ("i");
    EXPECT_FALSE (panel.isVisible());
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (button.getButtonText(), "+");
    // Hidden at once while its picture fades: the wrapper's size button keeps out of the old bounds.
    ASSERT_TRUE (Access::panelAnimator (editor).isAnimating (&panel));
    EXPECT_EQ (editor.getOcclusionBounds(), juce::Rectangle<int> (504, 72, 240, 288));

    ASSERT_TRUE (waitUntil ([&] { return ! Access::panelAnimator (editor).isAnimating (&panel); }));
    EXPECT_TRUE (editor.getOcclusionBounds().isEmpty());
}

TEST_F (EditorKeysWindow, KeysWithCtrlOrAltDoNothing)
{
    auto& editor = open.editor();

    // Without a modifier "b" flips the bypass: the dispatch reaches the editor.
    open.type ("b");
    ASSERT_TRUE (isBypassed (processor));
    open.type ("b");
    ASSERT_FALSE (isBypassed (processor));

    const struct
    {
        const char* name;
        const char* text;
        juce::ModifierKeys modifiers;
    } ignored[] {
        { "Ctrl+B", "b", juce::ModifierKeys::ctrlModifier },
        { "Alt+B", "b", juce::ModifierKeys::altModifier },
        { "Ctrl+G", "g", juce::ModifierKeys::ctrlModifier },
        { "Alt+I", "i", juce::ModifierKeys::altModifier },
    };
    for (const auto& key : ignored)
    {
        SCOPED_TRACE (key.name);
        open.type (key.text, key.modifiers);
        EXPECT_FALSE (isBypassed (processor));
        EXPECT_FALSE (Access::tuningPanel (editor).isVisible());
        EXPECT_FALSE (Access::advancedPanel (editor).isVisible());
    }
}
} // namespace
