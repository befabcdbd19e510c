// The key map of the editor's shortcuts.
#include "editor/EditorCommands.h"

namespace
{
bool ctrlOrAltHeld (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Command counts too, so Cmd with a letter or arrow gives no command either.
    return mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown();
}
} // namespace

int commandForKey (const juce::KeyPress& key, bool shortcutsOn, bool dialogOpen, bool textFieldFocused)
{
    // These guards run before any key is looked at, so neither the letters nor the arrows can fire
    // past them.
    if (textFieldFocused || dialogOpen || ctrlOrAltHeld (key) || ! shortcutsOn)
        return 0;

    // The character is lower-cased first, so Shift+B still toggles bypass; the arrow check below
    // runs only when no letter matched.
    switch (juce::CharacterFunctions::toLowerCase (key.getTextCharacter()))
    {
        case 'i': return cmdToggleAdvancedPanel;
        case 'a': return cmdSwitchSlot;
        case 'b': return cmdToggleBypass;
        case 'c': return cmdCopyToOtherSlot;
        case 'p': return cmdTogglePresetMenu;
        default: break;
    }

    if (key.getModifiers().isShiftDown())
    {
        if (key.getKeyCode() == juce::KeyPress::rightKey)
            return cmdNextPreset;
        if (key.getKeyCode() == juce::KeyPress::leftKey)
            return cmdPreviousPreset;
    }
    return 0;
}

bool isTuningPanelKey (const juce::KeyPress& key, bool dialogOpen, bool textFieldFocused)
{
    // Shift+G also matches, since the character is lower-cased before the comparison.
    return ! textFieldFocused && ! dialogOpen && ! ctrlOrAltHeld (key)
           && juce::CharacterFunctions::toLowerCase (key.getTextCharacter()) == 'g';
}
