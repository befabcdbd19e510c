// The slot clipboard: one record per module and process through which a slot is copied in one plug-in
// instance and pasted into another. Its lock is always taken before a processor's stateLock.
#pragma once

#include <juce_core/juce_core.h>

#include <vector>

class KestaAudioProcessor;

struct SlotClipboard
{
    juce::CriticalSection lock;
    juce::MemoryBlock state;
    juce::String presetRef;
    bool dirty = false;
    bool hasBaseline = false;
    std::vector<float> baseline;
};

SlotClipboard& getSlotClipboard();

// Whether the clipboard holds a state this processor can take (checked under its stateLock).
bool clipboardFitsProcessor (SlotClipboard& clipboard, KestaAudioProcessor& processor);

// The slot's complete state, reference, flags and baseline into the clipboard; false leaves it as it was.
bool copyProcessorSlotToClipboard (KestaAudioProcessor& processor, int slot, SlotClipboard& clipboard);

// The clipboard into the slot (applied at once when the slot is live, the bypass kept); false when the
// clipboard is empty or foreign, or the slot refused it.
bool pasteClipboardIntoProcessorSlot (SlotClipboard& clipboard, KestaAudioProcessor& processor, int slot);
