// Cleaning a typed preset name into a safe file name.
#pragma once

#include <juce_core/juce_core.h>

// The name trimmed, its ".sarn" removed, characters that file systems refuse turned into blanks,
// white-space runs collapsed, trailing dots and blanks dropped, cut to 64 characters and to 250 UTF-8
// bytes (so that the file name with ".sarn" fits every file system's 255-byte limit), all of it
// repeated until nothing changes: a cleaned name cleans to itself, so it never ends with ".sarn" or
// with a blank or dot before it. An empty result (also for "." and "..", and for Windows device names
// such as "CON" or "com1") means the name cannot be used. Independent of the process locale.
juce::String sanitisePresetName (const juce::String& name);
