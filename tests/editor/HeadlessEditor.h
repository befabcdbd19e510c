// A processor and its product editor built without a window: tests call the editor's handlers and
// run its poller ticks directly. The processor installs the factory presets in this process's HOME.
#pragma once

#include "editor/EditorTestAccess.h"
#include "support/ParameterStateHost.h"

namespace kesta::test
{
struct HeadlessEditor
{
    KestaAudioProcessor processor;
    KestaAudioProcessorEditor editor { processor };

    using Access = KestaEditorTestAccess;

    void tick() { Access::tick (editor); }
    juce::String presetText() { return Access::presetDisplay (editor).getButtonText(); }
    float plain (const char* id) { return plainValue (processor.apvts, id); }
    void set (const char* id, float value) { setPlainValue (processor.apvts, id, value); }
};
} // namespace kesta::test
