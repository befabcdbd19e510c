// The editor's command ids and the keys that reach them.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

enum EditorCommand
{
    cmdToggleAdvancedPanel = 0x7A51,
    cmdSwitchSlot = 0x7A52,
    cmdToggleBypass = 0x7A53,
    cmdCopyToOtherSlot = 0x7A54,
    cmdTogglePresetMenu = 0x7A5A,
    cmdNextPreset = 0x7A5B,
    cmdPreviousPreset = 0x7A5C
};

// The command a shortcut key gives, or 0: never while a dialog is open, text is being typed, Ctrl or
// Alt is held, or the shortcut switch is off. I, A, B, C and P (either case); Shift with the right or
// left arrow.
int commandForKey (const juce::KeyPress& key, bool shortcutsOn, bool dialogOpen, bool textFieldFocused);

// The tuning panel's "g" key, which does not follow the shortcut switch.
bool isTuningPanelKey (const juce::KeyPress& key, bool dialogOpen, bool textFieldFocused);
