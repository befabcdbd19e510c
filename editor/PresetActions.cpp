// Loading a preset into the live slot, saving the current settings as a user preset, deleting the
// live user preset, and the two functions that open the editor's embedded dialogs.
#include "editor/KestaAudioProcessorEditor.h"

#include "presets/PresetNames.h"
#include "presets/PresetPaths.h"
#include "ui/dialog/ShowEmbeddedDialog.h"

namespace
{
constexpr const char* invalidNameTitle = "Invalid Name";
constexpr const char* invalidNameMessage = "This preset name can't be used. Please choose another name.";
constexpr const char* saveFailedMessage = "We couldn't save your preset. Please try again.";
constexpr const char* deleteTitle = "Delete Preset";
constexpr const char* deleteFailedMessage = "We couldn't delete this preset. Please try again.";

juce::String quoted (const juce::String& name) { return "\"" + name + "\""; }

} // namespace

bool KestaAudioProcessorEditor::loadPreset (const juce::String& reference)
{
    const juce::ScopedLock lock (processor.stateLock);

    if (presetLibrary == nullptr)
        return false;

    auto ref = reference.trim();
    if (ref.isEmpty())
    {
        if (! presetListScanned)
            rescanPresetList();
        ref = getDefaultPresetRef (presetList);
    }

    const auto file = presetLibrary->resolvePresetFile (ref);

    if (presetMenu != nullptr)
        closePresetMenu();

    auto* bypass = processor.apvts.getParameter (ParameterIds::bypassOn);
    const auto bypassWasOn = bypass != nullptr && bypass->getValue() > 0.5f;
    const auto live = liveSlot();

    suppressDirtyTracking (80);

    if (! presetLibrary->loadPresetFile (file))
    {
        showConfirmDialog ("Preset not loaded", "We couldn't load this preset. Please try again.", "OK", {}, nullptr);
        return false;
    }

    // The list's entry of this very file, so that the menu ticks it and "<" and ">" go on from it (a save
    // of "my lead" over "My Lead" where names ignore case writes "My Lead.sarn"); else the reference that
    // loads the file, so that the slot (and a project saved with it) reopens it; one exists whenever a
    // reference led here, but the one given is kept if not.
    const auto root = presetLibrary->getPresetsRoot();
    const auto loading = PresetPaths::referenceThatLoads (root, file);
    const auto entry = findPresetEntry (presetList, loading, root);
    auto newRef = entry >= 0 ? presetList[(size_t) entry].id : loading;
    if (newRef.isEmpty())
        newRef = ref;
    slotPresetRef[live] = newRef;
    processor.setSlotPresetRef (live, newRef);

    // A preset never changes the bypass, whatever the file held.
    if (bypass != nullptr && (bypass->getValue() > 0.5f) != bypassWasOn)
        bypass->setValueNotifyingHost (bypassWasOn ? 1.0f : 0.0f);

    presetFlash.setBounds (presetDisplay.getBounds());
    presetFlash.toFront (false);
    presetFlash.startFlash (0.4f, 50, 300, 1);
    bringTopDialogToFront();

    processor.captureBaseline (live);
    slotDirty[live] = processor.slots[(size_t) live].dirty.load();
    slotHasBaseline[live] = processor.slots[(size_t) live].hasBaseline.load();

    presetLabelDirty = true;
    uiPoller.request();
    refreshToggleButtons();
    refreshModeButton();
    refreshPresetLabel();
    return true;
}

juce::String KestaAudioProcessorEditor::proposedPresetName() const
{
    const auto ref = slotPresetRef[liveSlot()].trim();
    if (ref.isEmpty() || ref.equalsIgnoreCase (KestaAudioProcessor::defaultPresetReference))
        return "My Preset";

    juce::String category, name;
    return splitPresetRef (ref, category, name) ? name : ref;
}

void KestaAudioProcessorEditor::savePresetAs()
{
    closeStateMenu();
    if (! presetListScanned)
        rescanPresetList();

    juce::Component::SafePointer<KestaAudioProcessorEditor> editor (this);
    showPresetNameDialog ("Save Preset", "Enter a name for the new preset", proposedPresetName(),
                          [editor] (int result, const juce::String& text) {
                              if (editor != nullptr)
                                  editor->onPresetNameEntered (result, text);
                          });
}

void KestaAudioProcessorEditor::onPresetNameEntered (int result, const juce::String& text)
{
    if (result != 1 || presetLibrary == nullptr)
    {
        repaint();
        return;
    }

    const auto clean = sanitisePresetName (text);
    if (clean.isEmpty())
    {
        showConfirmDialog (invalidNameTitle, invalidNameMessage, "OK", {}, nullptr);
        repaint();
        return;
    }

    if (presetLibrary->getUserPresetFile (clean).existsAsFile())
    {
        juce::Component::SafePointer<KestaAudioProcessorEditor> editor (this);
        showConfirmDialog ("Overwrite Preset", quoted (clean) + " already exists. Overwrite it?", "OVERWRITE", "CANCEL",
                           [editor, clean] (int answer) {
                               if (editor == nullptr)
                                   return;
                               if (answer == 1)
                                   editor->saveUserPreset (clean);
                               editor->repaint();
                           });
        return;
    }

    saveUserPreset (clean);
    repaint();
}

void KestaAudioProcessorEditor::saveUserPreset (const juce::String& name)
{
    const juce::ScopedLock lock (processor.stateLock);

    if (presetLibrary == nullptr)
        return;

    juce::String reference, path;
    const auto result = presetLibrary->saveUserPreset (name, reference, path);

    if (result.code == 0)
    {
        rescanPresetList();
        loadPreset (reference);
    }
    else if (result.code == 1)
    {
        showConfirmDialog (invalidNameTitle, invalidNameMessage, "OK", {}, nullptr);
    }
    else
    {
        showConfirmDialog (result.code == 7 ? "Save Failed" : "Preset not saved", saveFailedMessage, "OK", {}, nullptr);
    }
}

void KestaAudioProcessorEditor::deleteCurrentPreset()
{
    closeStateMenu();
    if (! presetListScanned)
        rescanPresetList();

    const auto ref = slotPresetRef[liveSlot()];

    if (ref.isEmpty())
    {
        showConfirmDialog (deleteTitle, "No preset selected. Select a preset to delete.", "OK", {}, nullptr);
        return;
    }
    // The menu offers the row by the same rule: the user preset that a load of the reference reads, in
    // whatever form a project stored it ("/User/Solo", "User\\Solo").
    const auto file = presetLibrary != nullptr ? presetLibrary->userPresetLoadedBy (ref) : juce::File();
    if (file == juce::File())
    {
        const auto factory = isFactoryPresetRef (ref) && presetLibrary != nullptr
                             && PresetPaths::isExistingFile (presetLibrary->resolvePresetFile (ref));
        showConfirmDialog (deleteTitle, factory ? "Factory presets cannot be deleted." : deleteFailedMessage, "OK", {}, nullptr);
        return;
    }
    const auto name = file.getFileNameWithoutExtension();

    // The reference is taken now: a host restore while the question is open must not change which
    // file goes.
    juce::Component::SafePointer<KestaAudioProcessorEditor> editor (this);
    showConfirmDialog (deleteTitle, "Are you sure you want to permanently delete\n" + quoted (name) + "?", "Delete",
                       "Cancel", [editor, ref] (int result) {
                           if (editor != nullptr)
                               editor->onDeleteConfirmed (result, ref);
                       });
}

void KestaAudioProcessorEditor::onDeleteConfirmed (int result, const juce::String& reference)
{
    if (result != 1)
    {
        repaint();
        return;
    }

    if (presetLibrary == nullptr || ! presetLibrary->deleteUserPreset (reference))
    {
        showConfirmDialog (deleteTitle, deleteFailedMessage, "OK", {}, nullptr);
        return;
    }

    rescanPresetList();
    // Only when the live slot still names the deleted preset do its settings give way to the default.
    if (processor.getSlotPresetRef (liveSlot()) == reference)
        loadPreset (KestaAudioProcessor::defaultPresetReference);
    repaint();
}

void KestaAudioProcessorEditor::showConfirmDialog (const juce::String& title, const juce::String& message,
                                                   const juce::String& confirmText, const juce::String& cancelText,
                                                   std::function<void (int)> onResult)
{
    SarnDialog::showEmbeddedDialog<SarnDialog::ConfirmContent> (
        this,
        [title, message, confirmText, cancelText] {
            return new SarnDialog::ConfirmContent (title, message, confirmText, cancelText);
        },
        SarnDialog::wireConfirmDialog,
        [onResult] (SarnDialog::ConfirmContent*, int result) {
            if (onResult != nullptr)
                onResult (result);
        });
}

void KestaAudioProcessorEditor::showPresetNameDialog (const juce::String& title, const juce::String& prompt,
                                                      const juce::String& initialText,
                                                      std::function<void (int, const juce::String&)> onResult)
{
    SarnDialog::showEmbeddedDialog<SarnDialog::PresetNameContent> (
        this,
        [title, prompt, initialText] { return new SarnDialog::PresetNameContent (title, prompt, initialText); },
        SarnDialog::wirePresetNameDialog,
        [onResult] (SarnDialog::PresetNameContent* content, int result) {
            if (onResult != nullptr)
                onResult (result, content != nullptr ? content->textEditor.getText() : juce::String());
        });
}
