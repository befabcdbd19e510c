// The shortcut keys: the key map (key, shortcut switch, dialog open, text field focused) to a command
// or none, the tuning panel's "g" key, and on an editor built without a window, the switch and the
// command ids that have no command.
#include "editor/EditorCommands.h"

#include "editor/HeadlessEditor.h"

#include <gtest/gtest.h>

namespace
{
// The four modifier sets the key cases combine; Ctrl+Shift is built from shift with withFlags
// rather than as a fifth constant.
const auto none = juce::ModifierKeys();
const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
const auto alt = juce::ModifierKeys (juce::ModifierKeys::altModifier);

// Gives a letter the key code of its upper-case form and keeps the typed character as given, so
// 'b' makes code 'B' with text 'b', and 'B' with shift makes code 'B' with text 'B'; both cases of
// a letter thus share one key code and differ only in modifiers and text.
juce::KeyPress letter (char c, juce::ModifierKeys mods = none)
{
    return juce::KeyPress ((int) juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) c), mods, (juce::juce_wchar) c);
}

// Arrow keys carry no text character, so it is 0.
juce::KeyPress arrow (int keyCode, juce::ModifierKeys mods) { return juce::KeyPress (keyCode, mods, 0); }

// One row of expectations, stated only for the free case; the test derives every other combination
// of switch, dialog and focus from these two fields.
struct KeyCase
{
    const char* name;
    juce::KeyPress key;
    int command;      // with the switch on, no dialog and no text field focused; 0: none
    bool tuningPanel; // the "g" key, with no dialog and no text field focused
};

// Each letter gives the same command with or without Shift, Ctrl or Alt on any key gives nothing,
// bare arrows and Shift+Up give nothing, and only Shift+Left and Shift+Right step presets; "g"
// never maps to a command, only to the tuning panel.
const KeyCase keyCases[] = {
    { "i", letter ('i'), cmdToggleAdvancedPanel, false },
    { "Shift+I", letter ('I', shift), cmdToggleAdvancedPanel, false },
    { "a", letter ('a'), cmdSwitchSlot, false },
    { "Shift+A", letter ('A', shift), cmdSwitchSlot, false },
    { "b", letter ('b'), cmdToggleBypass, false },
    { "Shift+B", letter ('B', shift), cmdToggleBypass, false },
    { "c", letter ('c'), cmdCopyToOtherSlot, false },
    { "Shift+C", letter ('C', shift), cmdCopyToOtherSlot, false },
    { "p", letter ('p'), cmdTogglePresetMenu, false },
    { "Shift+P", letter ('P', shift), cmdTogglePresetMenu, false },
    { "Shift+Right", arrow (juce::KeyPress::rightKey, shift), cmdNextPreset, false },
    { "Shift+Left", arrow (juce::KeyPress::leftKey, shift), cmdPreviousPreset, false },
    { "Right", arrow (juce::KeyPress::rightKey, none), 0, false },
    { "Left", arrow (juce::KeyPress::leftKey, none), 0, false },
    { "Shift+Up", arrow (juce::KeyPress::upKey, shift), 0, false },
    { "Ctrl+Shift+Right", arrow (juce::KeyPress::rightKey, shift.withFlags (juce::ModifierKeys::ctrlModifier)), 0, false },
    { "Ctrl+b", letter ('b', ctrl), 0, false },
    { "Alt+b", letter ('b', alt), 0, false },
    { "Ctrl+i", letter ('i', ctrl), 0, false },
    { "Alt+p", letter ('p', alt), 0, false },
    { "x", letter ('x'), 0, false },
    { "g", letter ('g'), 0, true },
    { "Shift+G", letter ('G', shift), 0, true },
    { "Ctrl+g", letter ('g', ctrl), 0, false },
    { "Alt+g", letter ('g', alt), 0, false },
};
} // namespace

// Crosses each of the 25 cases with the 8 combinations of the three flags, 200 checks in all.
TEST (EditorKeyMap, KeysGiveTheirCommandOnlyWithTheSwitchOnAndNothingElseInTheWay)
{
    for (const auto& c : keyCases)
        for (const bool shortcutsOn : { true, false })
            for (const bool dialogOpen : { false, true })
                for (const bool textFieldFocused : { false, true })
                {
                    // Names the failing combination, for example "b, switch on, dialog open",
                    // since the loops otherwise give no context.
                    SCOPED_TRACE (testing::Message() << c.name << (shortcutsOn ? ", switch on" : ", switch off")
                                                     << (dialogOpen ? ", dialog open" : "")
                                                     << (textFieldFocused ? ", text field focused" : ""));
                    // Either a dialog or a focused text field blocks both functions: "b" with the
                    // switch on and a dialog open must give 0, and "g" with a text field focused
                    // must not open the panel.
                    const bool free = ! dialogOpen && ! textFieldFocused;
                    EXPECT_EQ (commandForKey (c.key, shortcutsOn, dialogOpen, textFieldFocused),
                               shortcutsOn && free ? c.command : 0);
                    // The "g" key does not follow the shortcut switch.
                    EXPECT_EQ (isTuningPanelKey (c.key, dialogOpen, textFieldFocused), c.tuningPanel && free);
                }
}

// The switch is a flag word of which only bit zero counts: 1 and 3 enable shortcuts, while 0 and 2
// do not, so bit one alone leaves them off.
TEST (EditorKeyMap, EditorFollowsBitZeroOfTheSwitchButGAlwaysTogglesTheTuningPanel)
{
    kesta::test::HeadlessEditor h;
    using Access = kesta::test::HeadlessEditor::Access;

    const struct
    {
        int flagWord;
        bool on;
    } words[] = { { 1, true }, { 3, true }, { 0, false }, { 2, false } };

    for (const auto& w : words)
    {
        SCOPED_TRACE (w.flagWord);
        // Written straight into the processor with no tick, so shortcutCommandFor must read the
        // current word on every call.
        h.processor.uiShortcutsEnabled = w.flagWord;
        // The cast keeps both arms of the conditional int so EXPECT_EQ compares like types.
        EXPECT_EQ (h.editor.shortcutCommandFor (letter ('b')), w.on ? (int) cmdToggleBypass : 0);
        EXPECT_EQ (h.editor.shortcutCommandFor (arrow (juce::KeyPress::rightKey, shift)), w.on ? (int) cmdNextPreset : 0);

        // The editor's own key handler takes only "g": open, then closed again.
        EXPECT_FALSE (h.editor.keyPressed (letter ('b')));
        // Two presses per flag word, the first showing the panel and the second hiding it, so each
        // pass starts and ends with it hidden; keyPressed must return true for "g" whatever the
        // word, and both the editor's flag and the component's visibility must agree.
        for (const bool shown : { true, false })
        {
            EXPECT_TRUE (h.editor.keyPressed (letter ('g')));
            EXPECT_EQ (Access::tuningPanelShown (h.editor), shown);
            EXPECT_EQ (Access::tuningPanel (h.editor).isVisible(), shown);
        }
    }
}

TEST (EditorKeyMap, CommandIdsWithoutACommandChangeNothing)
{
    kesta::test::HeadlessEditor h;
    using Access = kesta::test::HeadlessEditor::Access;
    auto& e = h.editor;

    // Folds every visible piece of editor and processor state into one string, so a single
    // comparison catches a change in any of them.
    const auto describe = [&] {
        juce::StringArray parts;
        for (const auto& [id, value] : kesta::test::snapshotParameters (h.processor.apvts))
            parts.add (id + "=" + juce::String (value));
        parts.add ("live=" + juce::String (h.processor.getLiveSlotIndex()));
        parts.add ("refs=" + h.processor.getSlotPresetRef (0) + "," + h.processor.getSlotPresetRef (1));
        // Two digits, for example "10" while slot A is highlighted and B is not.
        parts.add ("highlights=" + juce::String ((int) Access::slotAButton (e).isHighlighted())
                   + juce::String ((int) Access::slotBButton (e).isHighlighted()));
        parts.add ("label=" + h.presetText());
        // Button text, toggle state and panel visibility together, so a change to any one of the
        // three shows.
        parts.add ("advanced=" + Access::advancedButton (e).getButtonText()
                   + juce::String ((int) Access::advancedButton (e).getToggleState())
                   + juce::String ((int) Access::advancedPanel (e).isVisible()));
        parts.add ("tuning=" + juce::String ((int) Access::tuningPanelShown (e)));
        parts.add ("info=" + juce::String ((int) Access::infoPanel (e).isVisible()));
        // A digit 1 for each menu whose call-out box currently exists.
        parts.add ("menus=" + juce::String ((int) (Access::presetMenu (e) != nullptr))
                   + juce::String ((int) (Access::stateMenu (e) != nullptr)));
        parts.add ("flash=" + juce::String ((int) Access::buttonFlash (e).isVisible()));
        return parts.joinIntoString (" ").toStdString();
    };

    // The tick comes before the baseline so that work the first poller tick does is already in it
    // and is not mistaken for an effect of a command.
    h.tick();
    const auto before = describe();
    // Five consecutive ids, each delivered on its own and followed by a tick so that a deferred
    // effect would show too.
    for (int id = 0x7A55; id <= 0x7A59; ++id)
    {
        SCOPED_TRACE (id);
        e.handleCommandMessage (id);
        h.tick();
        EXPECT_EQ (describe(), before);
    }

    // The description does see a command that acts.
    e.handleCommandMessage (cmdToggleBypass);
    // Guards against a description blind to commands: the bypass command must alter it even
    // without a tick.
    EXPECT_NE (describe(), before);
}
