// The editor's own preset list: rescanning the presets root, grouping, the default reference and the
// preset display's text.
#include "editor/KestaAudioProcessorEditor.h"

void KestaAudioProcessorEditor::rescanPresetList()
{
    // Without a library the list stays as it was and presetListScanned is not set.
    if (presetLibrary == nullptr)
        return;

    const auto root = findPresetScanRoot (presetLibrary);
    juce::StringArray references;
    collectPresetRefs (root, root, references);
    presetList = makePresetList (references);
    // The flag lets refreshPresetLabel and initialiseSlotDisplay scan lazily, only the first time
    // they find an empty reference.
    presetListScanned = true;
}

PresetCategoryGroups KestaAudioProcessorEditor::buildPresetCategoryGroups() const { return groupPresetList (presetList); }

juce::String KestaAudioProcessorEditor::getDefaultPresetRef (const std::vector<PresetListEntry>& list) const
{
    return defaultPresetRefIn (list);
}

void KestaAudioProcessorEditor::refreshPresetLabel()
{
    const auto slot = liveSlot();
    auto ref = slotPresetRef[slot].trim();
    // An empty reference is filled from the list's default, or else from "Default". It is stored
    // in the slot, so later refreshes skip this branch.
    if (ref.isEmpty())
    {
        if (! presetListScanned)
            rescanPresetList();
        ref = getDefaultPresetRef (presetList);
        if (ref.isEmpty())
            ref = "Default";
        slotPresetRef[slot] = ref;
    }

    // The slot's modified flag goes to presetLabelText along with the reference, so the label can
    // show it.
    presetDisplay.setButtonText (presetLabelText (ref, slotDirty[slot]));
    ++presetLabelRefreshes;
}
