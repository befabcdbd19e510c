// The few operating-system calls the product makes, behind one small interface with a Linux and a
// Windows side (platform/linux, platform/windows).
#pragma once

#include <juce_core/juce_core.h>

namespace kesta::platform
{
// The user's application-data folder (Linux: ~/.config; Windows: %APPDATA%), or a test override.
juce::File getApplicationDataFolder();

// Tests point the application-data folder elsewhere; an empty File removes the override.
void setApplicationDataFolderOverride (const juce::File& folder);

// State of the keys and mouse buttons that the AAX automation click looks at, read asynchronously
// (the state right now, not the state of the event being handled).
struct KeyState
{
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    bool leftWindows = false;
    bool rightWindows = false;
    bool leftButton = false;
    bool rightButton = false;
    bool middleButton = false;
};

KeyState readAsyncKeyState();

// Puts the finished file source in the place of target in one step, replacing a file that is there
// (POSIX rename; on Windows a move that replaces an existing file). The target is never deleted
// first, so of several writers of one file each succeeds and readers see one whole file or another.
// On Windows a read-only file or a folder at the target fails at once, and other refusals (a scanner
// holding the file open) are retried for up to half a second.
bool replaceFile (const juce::File& source, const juce::File& target);

// Opens an http or https page in the user's default browser, never through a shell; any other
// address is refused. Returns whether the browser was started.
bool openWebPage (const juce::URL& page);

// Shared by both sides: only plain web addresses may leave the program.
bool isOpenableWebAddress (const juce::URL& page);

namespace detail
{
// Each side's own answer, without the test override.
juce::File systemApplicationDataFolder();
} // namespace detail
} // namespace kesta::platform
