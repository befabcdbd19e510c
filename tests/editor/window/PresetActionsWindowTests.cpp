// Saving, deleting and loading presets in a real window, through the preset menu, the embedded
// dialogs and the keys: the proposed name, the cleaned name on disk, the overwrite question, refused
// names, a failed load that changes nothing, the bypass kept through every load, and a delete that
// removes the preset it named even when the live preset changed while it asked.
#include "EditorActionsFixture.h"

#include <unistd.h>

namespace kesta::test::actions
{
namespace
{
// Lists every file under the folder, recursively, as paths relative to it, sorted
// case-sensitively, so two listings compare equal whatever order the file search returns. The
// tests use it to prove that nothing was written or removed.
juce::StringArray filesBelow (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, true))
        names.add (file.getRelativePathFrom (folder));
    names.sort (false);
    return names;
}

// Reads the whole file so that an overwrite, or its absence, can be checked byte for byte.
juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

// Parses the preset as XML and returns the value of the first PARAM whose id is the slam
// parameter. It returns -1.0 when the file doesn't parse or has no such PARAM, a value no test
// expects, so a broken file shows up as a mismatch.
double storedSlam (const juce::File& presetFile)
{
    const auto xml = juce::XmlDocument::parse (presetFile);
    if (xml == nullptr)
        return -1.0;
    for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
        if (param->getStringAttribute ("id") == ParameterIds::slam)
            return param->getDoubleAttribute ("value");
    return -1.0;
}

// Types a name into the open name dialog and confirms it with Return.
void enterName (EditorActionsWindow& ui, const juce::String& name)
{
    ui.type (name);
    ui.press (juce::KeyPress::returnKey);
}
} // namespace

// The proposal is the last part of the live reference, so "User/Sub/Deep" gives "Deep" however
// deep the folder is. The factory default proposes "My Preset" instead of "Default".
TEST_F (EditorActionsTest, SaveProposesTheLivePresetsName)
{
    // The nested preset must be on disk and rescanned before loadPreset can find "User/Sub/Deep".
    writePreset (presetsRoot().getChildFile ("User/Sub/Deep.sarn"), 25.0f);
    ui.editor().rescanPresetList();

    const struct
    {
        const char* live;
        const char* proposed;
    } cases[] = { { "Factory/Default", "My Preset" }, { "Bass/Pick Attack", "Pick Attack" }, { "User/Sub/Deep", "Deep" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.live);
        ui.editor().loadPreset (c.live);
        // ASSERT, so that a load that didn't happen stops this case instead of checking the
        // proposal against the wrong live preset.
        ASSERT_EQ (ui.liveRef(), c.live);

        auto* dialog = ui.openSaveDialog();
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->titleLabel.getText(), "Save Preset");
        EXPECT_EQ (dialog->messageLabel.getText(), "Enter a name for the new preset");
        EXPECT_EQ (dialog->textEditor.getText(), c.proposed);
        EXPECT_EQ (dialog->textEditor.getHighlightedText(), c.proposed) << "typing replaces it";

        // Cancel and wait until the dialog has gone, so that the next case opens a fresh dialog.
        ui.click (dialog->cancelButton);
        ASSERT_TRUE (ui.waitForNoDialog());
    }
}

TEST_F (EditorActionsTest, SaveWritesTheCleanedNameAndAsksBeforeOverwriting)
{
    ASSERT_NE (ui.openSaveDialog(), nullptr);
    // The typed name becomes "My Preset": the spaces around it and the ".SARN" suffix are dropped,
    // whatever their case, and the colon becomes a space.
    enterName (ui, " My:Preset.SARN ");
    ASSERT_TRUE (ui.waitForNoDialog());

    const auto file = userPresetFile ("My Preset");
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_EQ (ui.liveRef(), "User/My Preset");
    // The display pads the name with a space on each side; an unsaved change adds " * ".
    EXPECT_EQ (ui.displayText(), " My Preset ");

    // The first save's bytes are kept before slam changes, so each answer below can be told apart
    // on disk.
    const auto firstBytes = bytesOf (file);
    ASSERT_TRUE (ui.modifySlam (61.0f));

    // CANCEL runs first, so OVERWRITE then meets the same unchanged file with the same unsaved
    // edit.
    for (const auto* answer : { "CANCEL", "OVERWRITE" })
    {
        SCOPED_TRACE (answer);
        auto* nameDialog = ui.openSaveDialog();
        ASSERT_NE (nameDialog, nullptr);
        EXPECT_EQ (nameDialog->textEditor.getText(), "My Preset");
        // Return accepts the proposed name unchanged; that name's file exists, so the overwrite
        // question follows.
        ui.press (juce::KeyPress::returnKey);

        auto* question = ui.confirmDialog();
        ASSERT_NE (question, nullptr);
        EXPECT_EQ (question->titleLabel.getText(), "Overwrite Preset");
        EXPECT_EQ (question->messageLabel.getText(), "\"My Preset\" already exists. Overwrite it?");
        ASSERT_TRUE (ui.answer (answer));

        if (juce::String (answer) == "CANCEL")
        {
            EXPECT_EQ (bytesOf (file), firstBytes);
            EXPECT_EQ (ui.displayText(), " My Preset * ");
        }
    }

    // OVERWRITE wrote the modified settings and made them the new baseline.
    EXPECT_NE (bytesOf (file), firstBytes);
    EXPECT_DOUBLE_EQ (storedSlam (file), 61.0);
    EXPECT_EQ (ui.displayText(), " My Preset ");
    // Only one file is in User, so the overwrite replaced the file and did not add a second one.
    EXPECT_EQ (filesBelow (presetsRoot().getChildFile ("User")), juce::StringArray ("My Preset.sarn"));
}

// The host automates while the user types a name: the text field keeps the keyboard focus.
TEST_F (EditorActionsTest, TheNameFieldKeepsTheFocusWhileTheHostChangesParameters)
{
    ASSERT_NE (ui.openSaveDialog(), nullptr);

    // The host changes slam and bypass while the dialog is open. The change message and the wait
    // let the editor's deferred updates run before any typing.
    setAsHost (ui.processor, ParameterIds::slam, 20.0f);
    setAsHost (ui.processor, ParameterIds::bypassOn, 1.0f);
    ui.processor.sendChangeMessage();
    ASSERT_TRUE (waitForPendingDelays (50));

    enterName (ui, "Glue");
    ASSERT_TRUE (ui.waitForNoDialog());
    EXPECT_TRUE (userPresetFile ("Glue").existsAsFile());
    // No " * ": the saved file holds the settings as the host left them, so they are the new
    // baseline.
    EXPECT_EQ (ui.displayText(), " Glue ");
}

TEST_F (EditorActionsTest, UnusableNamesAreRefusedAndNothingIsWritten)
{
    // Taken once; every refused name must leave the whole tree exactly like this.
    const auto before = filesBelow (presetsRoot());

    for (const auto* name : { "CON", "a..b" })
    {
        SCOPED_TRACE (name);
        ASSERT_NE (ui.openSaveDialog(), nullptr);
        enterName (ui, name);

        auto* notice = ui.confirmDialog();
        ASSERT_NE (notice, nullptr);
        EXPECT_EQ (notice->titleLabel.getText(), "Invalid Name");
        EXPECT_EQ (notice->messageLabel.getText(), "This preset name can't be used. Please choose another name.");
        ASSERT_TRUE (ui.answer ("OK"));

        EXPECT_EQ (filesBelow (presetsRoot()), before);
        // A refused name also leaves the live preset where it was.
        EXPECT_EQ (ui.liveRef(), "Factory/Default");
    }
}

TEST_F (EditorActionsTest, AReadOnlyUserFolderGivesPresetNotSaved)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders, and the framework's write-access test "
                        "answers yes for root: run as an ordinary user";

    // Its destructor makes the folder writable again, also when an ASSERT ends the test early.
    const struct ReadOnlyFolder
    {
        juce::File folder;
        ~ReadOnlyFolder() { folder.setReadOnly (false); }
    } userFolder { presetsRoot().getChildFile ("User") };
    ASSERT_TRUE (userFolder.folder.setReadOnly (true));
    // Taken after the folder became read-only, so the comparison below covers only the save
    // attempt.
    const auto before = filesBelow (presetsRoot());

    ASSERT_NE (ui.openSaveDialog(), nullptr);
    enterName (ui, "Fresh");

    auto* notice = ui.confirmDialog();
    ASSERT_NE (notice, nullptr);
    EXPECT_EQ (notice->titleLabel.getText(), "Preset not saved");
    EXPECT_EQ (notice->messageLabel.getText(), "We couldn't save your preset. Please try again.");
    EXPECT_TRUE (ui.answer ("OK"));

    EXPECT_EQ (filesBelow (presetsRoot()), before);
    EXPECT_EQ (ui.liveRef(), "Factory/Default");
}

TEST_F (EditorActionsTest, DeleteAsksAndThenRemovesTheFileAndLoadsTheDefault)
{
    writePreset (userPresetFile ("Mine"), 40.0f);
    ui.editor().rescanPresetList();
    ui.editor().loadPreset ("User/Mine");

    // CANCEL first: the file, the live preset and slam 40 must all survive it. Then DELETE runs on
    // that same state.
    for (const auto* answer : { "CANCEL", "DELETE" })
    {
        SCOPED_TRACE (answer);
        ASSERT_TRUE (ui.openPresetMenu());
        ASSERT_TRUE (ui.clickMenuKind (PresetBrowserRow::deletePreset));

        auto* question = ui.confirmDialog();
        ASSERT_NE (question, nullptr);
        EXPECT_EQ (question->titleLabel.getText(), "Delete Preset");
        EXPECT_EQ (question->messageLabel.getText(), "Are you sure you want to permanently delete\n\"Mine\"?");
        ASSERT_TRUE (ui.answer (answer));

        if (juce::String (answer) == "CANCEL")
        {
            EXPECT_TRUE (userPresetFile ("Mine").existsAsFile());
            EXPECT_EQ (ui.liveRef(), "User/Mine");
            EXPECT_FLOAT_EQ (plainValue (ui.processor, ParameterIds::slam), 40.0f);
        }
    }

    EXPECT_FALSE (userPresetFile ("Mine").exists());
    EXPECT_EQ (ui.liveRef(), "Factory/Default");
    EXPECT_EQ (ui.displayText(), " Default ");
    // 0 is slam's value in Factory/Default, so the default was really loaded and not only named.
    EXPECT_FLOAT_EQ (plainValue (ui.processor, ParameterIds::slam), 0.0f);
}

// The question names a preset; a host restore or another load may change the live one before the
// answer. The named file goes, and the live settings stay as they now are.
TEST_F (EditorActionsTest, DeleteRemovesThePresetItNamedWhenTheLivePresetChangedMeanwhile)
{
    // Both files are written again on each pass, since the previous pass deleted "Mine".
    for (const auto change : { "host restore", "load" })
    {
        SCOPED_TRACE (change);
        writePreset (userPresetFile ("Mine"), 40.0f);
        writePreset (userPresetFile ("Other"), 70.0f);
        ui.editor().rescanPresetList();

        ui.editor().loadPreset ("User/Other");
        // This session is taken while "Other" is live, so restoring it later acts like a host
        // putting "Other" back.
        juce::MemoryBlock otherSession;
        ui.processor.getStateInformation (otherSession);
        ui.editor().loadPreset ("User/Mine");

        ASSERT_TRUE (ui.openPresetMenu());
        ASSERT_TRUE (ui.clickMenuKind (PresetBrowserRow::deletePreset));
        // The question now names "Mine"; the live preset changes only after it is shown.
        ASSERT_NE (ui.confirmDialog(), nullptr);

        if (juce::String (change) == "load")
            ui.editor().loadPreset ("User/Other");
        else
            ui.processor.setStateInformation (otherSession.getData(), (int) otherSession.getSize());
        // This is the situation under test: the question names "Mine" while "Other" is live.
        ASSERT_EQ (ui.liveRef(), "User/Other");

        ASSERT_TRUE (ui.answer ("DELETE"));
        EXPECT_FALSE (userPresetFile ("Mine").exists());
        EXPECT_TRUE (userPresetFile ("Other").existsAsFile());
        EXPECT_EQ (ui.liveRef(), "User/Other");
        // Slam is still Other's 70, so deleting a preset that isn't live loads nothing.
        EXPECT_FLOAT_EQ (plainValue (ui.processor, ParameterIds::slam), 70.0f);
        // The display follows asynchronously, so the test waits, and prints the text on failure.
        EXPECT_TRUE (waitUntil ([&] { return ui.displayText() == " Other "; })) << ui.displayText();
    }
}

// "Delete Current Preset" is offered exactly when the live reference, in whatever form a project stored
// it, loads a user preset; and it asks about and removes that file, never one beside it that the user did
// not see loaded.
TEST_F (EditorActionsTest, DeleteIsOfferedForTheUserPresetTheLiveReferenceLoadsAndRemovesThatFile)
{
    // "User/X .sarn" sits beside "User/X.sarn" with a trailing space, and "Old.sarn" sits at the
    // root outside User. Each stored form must remove only the file it loads. "Old" is not a user
    // preset and "User/Gone" has no file, so neither is offered.
    const char* files[] = { "User/X.sarn", "User/X .sarn", "User/Solo.sarn", "Old.sarn" };
    const struct
    {
        const char* stored;
        const char* removed; // nullptr: not offered
    } cases[] = {
        { "User/X", "User/X.sarn" },
        { "User/X .sarn", "User/X.sarn" },
        { "User/X .SARN", "User/X.sarn" },
        { "Solo", "User/Solo.sarn" },
        { "/User/Solo", "User/Solo.sarn" },
        { "\\User\\Solo", "User/Solo.sarn" },
        { "//User/Solo", "User/Solo.sarn" },
        { "Old", nullptr },
        { "Bass/Pick Attack", nullptr },
        { "User/Gone", nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        // Every file is written again on each case, since the previous case may have deleted one.
        for (auto* path : files)
            writePreset (presetsRoot().getChildFile (path), 10.0f);
        restoreWithSlotAReference (ui.processor, c.stored);
        // The slot keeps the stored text exactly as given, so the menu acts on that form and not
        // on a cleaned copy.
        ASSERT_TRUE (waitUntil ([&] { return Access::slotPresetRef (ui.editor(), 0) == c.stored; }));

        ASSERT_TRUE (ui.openPresetMenu());
        ASSERT_TRUE (ui.clickMenuKind (PresetBrowserRow::deletePreset));
        if (c.removed == nullptr)
        {
            EXPECT_EQ (ui.confirmDialog(), nullptr);
            // No question was asked, but the menu still has to close before the next case opens
            // it.
            ASSERT_TRUE (EditorActionsWindow::waitForMenusGone());
        }
        else
        {
            auto* question = ui.confirmDialog();
            ASSERT_NE (question, nullptr);
            // For example, "User/X.sarn" must end the message with "\"X\"?", naming the file that
            // goes.
            EXPECT_TRUE (question->messageLabel.getText().endsWith (
                "\"" + juce::File (c.removed).getFileNameWithoutExtension() + "\"?"))
                << question->messageLabel.getText();
            ASSERT_TRUE (ui.answer ("DELETE"));
            // A failed delete would show up as a further dialog.
            EXPECT_EQ (ui.confirmDialog(), nullptr) << "the delete failed";
        }

        // Every file is still there except the one removed; when nothing was offered, all four
        // remain.
        for (auto* path : files)
            EXPECT_EQ (presetsRoot().getChildFile (path).existsAsFile(),
                       c.removed == nullptr || juce::String (path) != c.removed) << path;
        ASSERT_TRUE (ui.waitForNoDialog());
    }
}

TEST_F (EditorActionsTest, AFailedLoadShowsANoticeAndChangesNothing)
{
    // "Nope/Gone" is listed, but its file is damaged.
    ASSERT_TRUE (presetsRoot().getChildFile ("Nope/Gone.sarn").create());
    ASSERT_TRUE (presetsRoot().getChildFile ("Nope/Gone.sarn").replaceWithText ("<KESTAParams"));
    ui.editor().rescanPresetList();

    const auto& list = Access::presetList (ui.editor());
    const auto n = (int) list.size();
    int index = 0;
    // Finds the damaged entry's place in the list; reaching n means the scan left it out, and the
    // ASSERT below stops the test.
    while (index < n && list[(size_t) index].id != "Nope/Gone")
        ++index;
    ASSERT_LT (index, n);

    const struct
    {
        const char* how;
        juce::String live;
        int keyCode;
    } cases[] = { { "loadPreset", "Bass/Pick Attack", 0 },
                  { "Shift+Right", list[(size_t) ((index + n - 1) % n)].id, juce::KeyPress::rightKey },
                  { "Shift+Left", list[(size_t) ((index + 1) % n)].id, juce::KeyPress::leftKey } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.how);
        ui.editor().loadPreset (c.live);
        // An unsaved edit is made first, so a failed load must also keep the edit and its " * ".
        ASSERT_TRUE (ui.modifySlam (33.0f));
        const auto display = ui.displayText();
        ASSERT_TRUE (display.endsWith (" * "));

        // Records every parameter's normalized value, to compare after the failure.
        std::vector<float> values;
        for (const auto* id : ParameterIds::all)
            values.push_back (parameter (ui.processor, id).getValue());

        // keyCode 0 marks the case that calls loadPreset directly, without a key.
        if (c.keyCode == 0)
        {
            ui.editor().loadPreset ("Nope/Gone");
        }
        else
        {
            ASSERT_TRUE (ui.focusEditor());
            EXPECT_TRUE (ui.press (c.keyCode, juce::ModifierKeys::shiftModifier));
        }

        auto* notice = ui.confirmDialog();
        ASSERT_NE (notice, nullptr);
        EXPECT_EQ (notice->titleLabel.getText(), "Preset not loaded");
        EXPECT_EQ (notice->messageLabel.getText(), "We couldn't load this preset. Please try again.");
        // The notice offers only OK.
        EXPECT_FALSE (notice->cancelButton.isVisible());
        ASSERT_TRUE (ui.answer ("OK"));

        std::vector<float> after;
        for (const auto* id : ParameterIds::all)
            after.push_back (parameter (ui.processor, id).getValue());
        EXPECT_EQ (after, values);
        EXPECT_EQ (ui.liveRef(), c.live);
        EXPECT_EQ (ui.displayText(), display);
    }
}

TEST_F (EditorActionsTest, BypassSurvivesEveryLoad)
{
    // Every second preset of this folder stores the bypass on; a load never takes it.
    replacePresetsWithListFolder();
    ui.editor().rescanPresetList();
    auto& bypassButton = Access::bypassButton (ui.editor());

    for (const auto on : { true, false })
    {
        SCOPED_TRACE (on ? "bypassed" : "not bypassed");
        // The button is clicked only when bypass differs from what this pass wants, since each
        // click toggles it.
        if (isBypassed (ui.processor) != on)
            ui.click (bypassButton);
        ASSERT_EQ (isBypassed (ui.processor), on);

        juce::StringArray loaded;
        ASSERT_TRUE (ui.openPresetMenu());
        ASSERT_TRUE (ui.clickMenuPreset ("Bass/Kick 9"));
        loaded.add (ui.liveRef());
        EXPECT_EQ (isBypassed (ui.processor), on);

        ASSERT_TRUE (ui.focusEditor());
        // Right, right, then left: the last load must return to the preset reached by the first
        // step.
        for (const auto key : { juce::KeyPress::rightKey, juce::KeyPress::rightKey, juce::KeyPress::leftKey })
        {
            EXPECT_TRUE (ui.press (key, juce::ModifierKeys::shiftModifier));
            loaded.add (ui.liveRef());
            EXPECT_EQ (isBypassed (ui.processor), on) << loaded.joinIntoString (", ");
        }

        // No load here may show a notice.
        EXPECT_EQ (Access::dialogCount (ui.editor()), 0);
        EXPECT_EQ (loaded.size(), 4);
        EXPECT_NE (loaded[0], loaded[1]);
        EXPECT_NE (loaded[1], loaded[2]);
        EXPECT_EQ (loaded[3], loaded[1]);
    }
}
} // namespace kesta::test::actions
