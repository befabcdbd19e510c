// Ends a mouse press held in an editor that a host takes away, as if the button had come up.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace sarnRescale
{
// A host may close an editor, or delete its instance, while a mouse button is held in it (a knob
// mid-drag). The release then comes over a window the module no longer has and never reaches it: the
// drag's host edit would stay open, and the module's mouse, which all its editors share, would keep
// the button down and lose the next click and wheel of every other editor. To be called while the
// editor and everything in it still exist.
void releaseMouseHeldIn (juce::Component& editor);

// For an editor that has come on screen: passes on to the module's mouse a release that found no
// window of the module to go through.
void passOnPendingMouseRelease (juce::Component& editor);
} // namespace sarnRescale
