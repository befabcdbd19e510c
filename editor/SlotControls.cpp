// The A/B buttons' slot menu (copy to the other slot, copy and paste through the slot clipboard,
// reset), and the sync and flash that follow every slot change.
#include "editor/KestaAudioProcessorEditor.h"

#include "editor/SlotClipboard.h"
#include "ui/dialog/SarnStateMenu.h"

void KestaAudioProcessorEditor::showStateMenu (int slot, juce::Component& anchor)
{
    if (closing)
        return;

    slot = KestaAudioProcessor::clampSlotIndex (slot);

    // An open state menu is replaced, and the preset menu is closed, so only this call-out
    // remains.
    if (stateMenu != nullptr && stateMenu->isShowing())
        closeStateMenu();
    if (presetMenu != nullptr)
    {
        closePresetMenu();
        presetMenu = nullptr;
    }

    // Paste is enabled only if the clipboard fits this processor when the menu opens; the paste
    // itself checks again.
    const auto pasteEnabled = clipboardFitsProcessor (getSlotClipboard(), processor);

    juce::Component::SafePointer<KestaAudioProcessorEditor> editor (this);
    // Slot 0 gives 1 and slot 1 gives 0.
    const auto other = 1 - slot;
    auto menu = std::make_unique<SarnDialog::SarnStateMenu> (
        slot == 0 ? "Copy A to B" : "Copy B to A", pasteEnabled,
        [editor, slot, other] {
            // After a successful copy, the target slot's cached info is refreshed and its button
            // flashes.
            if (editor != nullptr && editor->processor.copySlot (slot, other))
            {
                editor->syncSlotFromProcessor (other);
                editor->flashSlotButton (other);
            }
        },
        [editor, slot] {
            // Copying to the clipboard leaves the slot unchanged, so it only flashes.
            if (editor != nullptr && editor->copySlotToClipboard (slot))
                editor->flashSlotButton (slot);
        },
        [editor, slot] {
            if (editor != nullptr && editor->pasteClipboardIntoSlot (slot))
                editor->flashSlotButton (slot);
        },
        [editor, slot] {
            if (editor != nullptr && editor->processor.resetSlotToDefaults (slot))
            {
                editor->syncSlotFromProcessor (slot);
                editor->flashSlotButton (slot);
            }
        },
        [editor] {
            if (editor != nullptr)
                editor->closeStateMenu();
        });
    // The menu has a fixed 160 by 128 size.
    menu->setSize (160, 128);

    // The anchor's bounds are converted from its parent's coordinates into the editor's, then
    // raised 12 pixels.
    const auto area = getLocalArea (anchor.getParentComponent(), anchor.getBounds()).translated (0, -12);
    auto* box = launchCallOut (std::move (menu), area);
    box->setAlpha (0.0f);
    juce::Desktop::getInstance().getAnimator().fadeIn (box, 250);

    stateMenu = box;
    restackOverlays();
}

bool KestaAudioProcessorEditor::copySlotToClipboard (int slot)
{
    return copyProcessorSlotToClipboard (processor, slot, getSlotClipboard());
}

bool KestaAudioProcessorEditor::pasteClipboardIntoSlot (int slot)
{
    if (! pasteClipboardIntoProcessorSlot (getSlotClipboard(), processor, slot))
        return false;
    // The cached slot info is refreshed only after a successful paste.
    syncSlotFromProcessor (slot);
    return true;
}

void KestaAudioProcessorEditor::syncSlotFromProcessor (int slot)
{
    slot = KestaAudioProcessor::clampSlotIndex (slot);
    // The editor's cached reference and flags are refreshed from the processor, then the preset
    // label is redrawn from them.
    slotPresetRef[slot] = processor.getSlotPresetRef (slot);
    slotDirty[slot] = processor.slots[(size_t) slot].dirty.load();
    slotHasBaseline[slot] = processor.slots[(size_t) slot].hasBaseline.load();
    refreshPresetLabel();
}

void KestaAudioProcessorEditor::flashSlotButton (int slot)
{
    // Two flashes, so a change to the slot that is not live is noticed.
    startButtonFlash (KestaAudioProcessor::clampSlotIndex (slot) == 0 ? slotAButton : slotBButton, 0.4f, 2);
}
