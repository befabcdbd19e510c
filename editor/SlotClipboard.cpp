// The slot clipboard's copy and paste over a processor.
#include "editor/SlotClipboard.h"

#include "processor/KestaAudioProcessor.h"

namespace
{
// A snapshot of the clipboard fields, taken under its lock, so paste can work on it after the lock
// is released.
struct SlotClipboardCopy
{
    juce::MemoryBlock state;
    juce::String presetRef;
    bool dirty;
    bool hasBaseline;
    std::vector<float> baseline;
};

bool isCompatibleUnderStateLock (KestaAudioProcessor& processor, const juce::MemoryBlock& state)
{
    const juce::ScopedLock lock (processor.stateLock);
    return processor.isCompatibleState (state);
}

// Copies the state under the clipboard lock and releases it before clipboardFitsProcessor takes
// the processor's stateLock.
juce::MemoryBlock copyState (SlotClipboard& clipboard)
{
    const juce::ScopedLock lock (clipboard.lock);
    return clipboard.state;
}
} // namespace

SlotClipboard& getSlotClipboard()
{
    // A function-local static: one clipboard, created on first use, shared by every editor in the
    // process.
    static SlotClipboard clipboard;
    return clipboard;
}

bool clipboardFitsProcessor (SlotClipboard& clipboard, KestaAudioProcessor& processor)
{
    return isCompatibleUnderStateLock (processor, copyState (clipboard));
}

bool copyProcessorSlotToClipboard (KestaAudioProcessor& processor, int slot, SlotClipboard& clipboard)
{
    slot = KestaAudioProcessor::clampSlotIndex (slot);

    juce::MemoryBlock blob;
    // When the read fails, the clipboard keeps its earlier contents.
    if (! processor.readSlotState (slot, blob))
        return false;

    const juce::ScopedLock lock (clipboard.lock);
    clipboard.state = blob; // never empty here: a compatible state was read
    const auto ref = processor.getSlotPresetRef (slot).trim();
    // An empty or whitespace-only reference is stored as the default reference.
    clipboard.presetRef = ref.isEmpty() ? juce::String (KestaAudioProcessor::defaultPresetReference) : ref;
    clipboard.dirty = processor.slots[(size_t) slot].dirty.load();
    clipboard.hasBaseline = processor.slots[(size_t) slot].hasBaseline.load();
    // The state, reference, flags and baseline are all written under the one lock, so a paste sees
    // either the whole old record or the whole new one.
    processor.getSlotBaseline (slot, clipboard.baseline);
    return true;
}

bool pasteClipboardIntoProcessorSlot (SlotClipboard& clipboard, KestaAudioProcessor& processor, int slot)
{
    slot = KestaAudioProcessor::clampSlotIndex (slot);

    // Copied field by field through the copy constructors (assigning an empty MemoryBlock copies from a
    // null pointer).
    const auto copy = [&clipboard] {
        const juce::ScopedLock lock (clipboard.lock);
        return SlotClipboardCopy { clipboard.state, clipboard.presetRef, clipboard.dirty, clipboard.hasBaseline,
                                   clipboard.baseline };
    }();
    const auto& state = copy.state;

    // Compatibility is checked again, because the clipboard may have changed since the menu was
    // opened. With an incompatible state, the store is never tried.
    if (! isCompatibleUnderStateLock (processor, state) || ! processor.storeSlotState (slot, state))
        return false;

    // Slot info is set only after the state was stored.
    processor.setSlotInfo (slot,
                           copy.presetRef.isEmpty() ? juce::String (KestaAudioProcessor::defaultPresetReference)
                                                    : copy.presetRef,
                           copy.dirty, copy.hasBaseline, copy.baseline);
    return true;
}
