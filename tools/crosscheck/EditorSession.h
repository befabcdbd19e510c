// The module's editor in a window of the check host, for screenshots and for clicks on its controls.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kesta::crosscheck
{
// Shows the module's editor in a window until RELEASE_FILE appears. Once the editor has been on
// screen long enough to have painted, its screen bounds go to READY_FILE ("x y width height"), so
// that a screenshot or clicks on the editor's controls can follow. Fails when the module has no
// editor.
int runEditorSession (juce::AudioPluginInstance& plugin, const juce::File& readyFile, const juce::File& releaseFile);

// The same for a fresh instance of the module (the show-editor command).
int showEditor (const juce::File& bundle, const juce::File& readyFile, const juce::File& releaseFile);
} // namespace kesta::crosscheck
