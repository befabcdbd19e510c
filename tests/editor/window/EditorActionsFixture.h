// What the tests of the editor's actions add to its window: the preset menu, the slot menu, the
// embedded dialogs and the preset files on disk, and a fresh start for every test.
#pragma once

#include "EditorWindowFixture.h"

#include "editor/SlotClipboard.h"
#include "platform/Platform.h"
#include "ui/dialog/DialogContents.h"
#include "ui/dialog/PresetCalloutContent.h"
#include "ui/dialog/SarnStateMenu.h"
#include "ui/shortcuts/ShortcutSwitch.h"

#include <functional>

namespace kesta::test::actions
{
inline juce::File presetsRoot()
{
    return kesta::platform::getApplicationDataFolder().getChildFile ("sarnworks/KESTA/Presets");
}

// A preset file as the factory set writes them; only SLAM and the bypass differ between our presets.
inline void writePreset (const juce::File& file, float slam, bool bypassOn = false)
{
    file.getParentDirectory().createDirectory();
    const auto text = juce::String ("<KESTAParams filterOffSentinelsVersion=\"1\">\n")
                      + "  <PARAM id=\"bypassOn\" value=\"" + (bypassOn ? "1" : "0") + "\" />\n"
                      + "  <PARAM id=\"outputGain\" value=\"0.00\" />\n"
                      + "  <PARAM id=\"outLowCutFreq\" value=\"0\" />\n"
                      + "  <PARAM id=\"outHighCutFreq\" value=\"20001\" />\n"
                      + "  <PARAM id=\"clipMode\" value=\"1\" />\n"
                      + "  <PARAM id=\"slam\" value=\"" + juce::String (slam, 2) + "\" />\n"
                      + "  <PARAM id=\"attitude\" value=\"0.00\" />\n"
                      + "  <PARAM id=\"sculpt\" value=\"0.00\" />\n"
                      + "  <PARAM id=\"mix\" value=\"100.0\" />\n"
                      + "  <PARAM id=\"filterPosition\" value=\"1\" />\n"
                      + "  <PARAM id=\"wetPolarity\" value=\"0\" />\n"
                      + "  <PARAM id=\"msDelayForPhase\" value=\"0.00\" />\n"
                      + "</KESTAParams>\n";
    ASSERT_TRUE (file.replaceWithText (text)) << file.getFullPathName();
}

// The small preset folder of the list tests, in place of everything below the presets root: each
// preset gets its own SLAM value (its index times 5), and every second one a stored bypass that a
// load must ignore.
inline const juce::StringArray& presetListFolderFiles()
{
    static const juce::StringArray files { "Factory/Default.sarn", "Factory/Zeta.sarn", "Factory/alpha.sarn",
                                           "Bass/Kick 9.sarn",     "Bass/Kick 10.sarn", "User/Mine.sarn",
                                           "User/Sub/Deep.sarn",   "Old.sarn",          "Default.sarn",
                                           "Tape.sarn.sarn" };
    return files;
}

inline void replacePresetsWithListFolder()
{
    const auto root = presetsRoot();
    for (const auto& child : root.findChildFiles (juce::File::findFilesAndDirectories, false))
        ASSERT_TRUE (child.deleteRecursively()) << child.getFullPathName();

    const auto& files = presetListFolderFiles();
    for (int i = 0; i < files.size(); ++i)
        writePreset (root.getChildFile (files[i]), (float) (5 * i), i % 2 == 1);
    ASSERT_TRUE (root.getChildFile ("notes.txt").replaceWithText ("not a preset"));
}

inline juce::File userPresetFile (const juce::String& name)
{
    return presetsRoot().getChildFile ("User").getChildFile (name + ".sarn");
}

// The project as the host would restore it, with this text stored as slot A's preset reference (a
// project of another version, or edited, may hold any form of a reference that a load accepts).
inline void restoreWithSlotAReference (KestaAudioProcessor& processor, const juce::String& reference)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    ASSERT_NE (xml, nullptr);
    auto* ui = xml->getChildByName ("UI");
    ASSERT_NE (ui, nullptr);
    for (auto* attribute : { "presetA", "presetAPath" })
        ui->setAttribute (attribute, reference);
    juce::MemoryBlock edited;
    juce::AudioProcessor::copyXmlToBinary (*xml, edited);
    processor.setStateInformation (edited.getData(), (int) edited.getSize());
}

// The editor in its window with the helpers of the action tests: the preset menu, the slot menu, the
// embedded dialogs and a user's change.
class EditorActionsWindow : public EditorWindow
{
public:
    using EditorWindow::EditorWindow;

    // Preset menu.
    juce::CallOutBox* presetMenu() { return Access::presetMenu (editor()); }

    SarnDialog::PresetCalloutContent* browser()
    {
        return presetMenu() != nullptr ? findChild<SarnDialog::PresetCalloutContent> (*presetMenu()) : nullptr;
    }

    bool openPresetMenu()
    {
        if (presetMenu() == nullptr)
            click (Access::presetDisplay (editor()));
        return waitUntil ([this] { return browser() != nullptr && browser()->getList().isShowing(); });
    }

    int visibleRowIndex (const std::function<bool (const PresetBrowserRow&)>& matches)
    {
        const auto& rows = browser()->getVisibleRows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (matches (rows[i]))
                return (int) i;
        return -1;
    }

    // Clicks the first visible row that matches, scrolled into view as a user would.
    bool clickMenuRow (const std::function<bool (const PresetBrowserRow&)>& matches)
    {
        if (browser() == nullptr)
            return false;
        const auto index = visibleRowIndex (matches);
        if (index < 0)
            return false;
        auto& list = browser()->getList();
        list.scrollToEnsureRowIsOnscreen (index);
        click (list, list.getRowPosition (index, true).getCentre());
        return true;
    }

    bool clickMenuHeader (const juce::String& label)
    {
        return clickMenuRow ([label] (const PresetBrowserRow& row) {
            return row.kind == PresetBrowserRow::header && row.label == label;
        });
    }

    bool clickMenuKind (int kind)
    {
        return clickMenuRow ([kind] (const PresetBrowserRow& row) { return row.kind == kind; });
    }

    bool clickMenuPreset (const juce::String& reference)
    {
        return clickMenuRow ([reference] (const PresetBrowserRow& row) {
            return row.kind == PresetBrowserRow::preset && row.id == reference;
        });
    }

    // A dismissed call-out stays modal, and takes every key, until the framework's dismiss message has
    // run: a user never types that fast, a test must wait for it.
    static bool waitForMenusGone()
    {
        return waitUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; });
    }

    // Slot menu.
    SarnDialog::SarnStateMenu* slotMenu()
    {
        auto* box = Access::stateMenu (editor());
        return box != nullptr ? findChild<SarnDialog::SarnStateMenu> (*box) : nullptr;
    }

    SarnDialog::SarnStateMenu* openSlotMenu (int slot)
    {
        rightClick (slot == 0 ? Access::slotAButton (editor()) : Access::slotBButton (editor()));
        waitUntil ([this] { return slotMenu() != nullptr && slotMenu()->isShowing(); });
        return slotMenu();
    }

    // Dialogs.
    template <typename Content>
    Content* topDialog()
    {
        auto* host = dynamic_cast<SarnDialog::EmbeddedDialogHost*> (Access::topDialog (editor()));
        return host != nullptr ? dynamic_cast<Content*> (host->getContent()) : nullptr;
    }

    SarnDialog::ConfirmContent* confirmDialog() { return topDialog<SarnDialog::ConfirmContent>(); }

    // Waits for a dialog's fade-out to end and the editor to take it off its stack.
    bool waitForNoDialog()
    {
        return waitUntil ([this] { return Access::dialogCount (editor()) == 0; });
    }

    // Answers the top confirm dialog with its button of that text and waits for every dialog to go.
    bool answer (const juce::String& buttonText)
    {
        auto* dialog = confirmDialog();
        if (dialog == nullptr)
            return false;
        auto& button = dialog->confirmButton.getButtonText() == buttonText ? dialog->confirmButton
                                                                            : dialog->cancelButton;
        if (button.getButtonText() != buttonText || ! button.isVisible())
            return false;
        click (button);
        return waitForNoDialog();
    }

    // Opens the name dialog from the preset menu's "Save Preset", waiting for its text field's focus.
    SarnDialog::PresetNameContent* openSaveDialog()
    {
        if (! openPresetMenu() || ! clickMenuKind (PresetBrowserRow::savePreset) || ! waitForMenusGone())
            return nullptr;
        const auto focused = waitUntil ([this] {
            auto* dialog = topDialog<SarnDialog::PresetNameContent>();
            return dialog != nullptr && dialog->textEditor.hasKeyboardFocus (true);
        });
        return focused ? topDialog<SarnDialog::PresetNameContent>() : nullptr;
    }

    // A user's change: SLAM moved after the last load, so the live slot turns modified.
    bool modifySlam (float slam)
    {
        const auto live = processor.getLiveSlotIndex();
        // Changes right after a load are not counted against its baseline: wait that time out.
        waitUntil ([this] { return ! processor.changeSuppressedUntil.contains (processor.millisecondCounter()); });
        setAsHost (processor, ParameterIds::slam, slam);
        return waitUntil ([this, live] {
            return processor.slots[(size_t) live].dirty.load() && Access::slotDirty (editor(), live)
                   && displayText().contains ("*");
        });
    }

    juce::String liveRef() { return processor.getSlotPresetRef (processor.getLiveSlotIndex()); }

private:
    template <typename Child>
    static Child* findChild (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
            if (auto* found = dynamic_cast<Child*> (child))
                return found;
        return nullptr;
    }
};

// Every test starts from a freshly installed factory set, the shortcuts on and an empty slot clipboard,
// whatever an earlier test in the same process left behind.
struct FreshStart
{
    FreshStart()
    {
        presetsRoot().deleteRecursively();
        sarnUiShortcuts::getSettingsFile ("KESTA").deleteFile();
        auto& clipboard = getSlotClipboard();
        const juce::ScopedLock lock (clipboard.lock);
        clipboard.state.reset();
        clipboard.presetRef.clear();
        clipboard.dirty = clipboard.hasBaseline = false;
        clipboard.baseline.clear();
    }
};

class EditorActionsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (ui.waitForFocus()); }

    FreshStart freshStart;
    KestaAudioProcessor processor;
    EditorActionsWindow ui { processor };
};
} // namespace kesta::test::actions
