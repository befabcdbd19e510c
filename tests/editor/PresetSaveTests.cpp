// Saving a typed name the way the editor does, without a window: the name typed, the file the
// overwrite question asks about, the file written, the live slot's reference and the file that
// reference loads all agree, or the name is refused and nothing is written.
#include "editor/HeadlessEditor.h"
#include "presets/PresetNames.h"
#include "support/JoinedText.h"

#include <gtest/gtest.h>

using kesta::test::joined;

namespace
{
juce::StringArray userFiles (const juce::File& presetsRoot)
{
    juce::StringArray files;
    for (const auto& file : presetsRoot.getChildFile ("User").findChildFiles (juce::File::findFiles, true))
        files.add (file.getRelativePathFrom (presetsRoot));
    files.sort (false);
    return files;
}

} // namespace

TEST (EditorPresetSave, TheNameTypedTheFileWrittenAndTheFileLoadedAgree)
{
    kesta::test::HeadlessEditor h;
    using Access = kesta::test::HeadlessEditor::Access;
    auto& library = h.processor.getPresetLibrary();
    const auto root = library.getPresetsRoot();

    const char* const typedNames[] = { "x .sarn.sarn.", "x\f.sarn.sarn.", "\f.sarn.sarn.",
                                       "Foo.sarn.sarn", "a . .sarn",      "x.sarn. .sarn",
                                       "  Kick 9  ",    "My:Preset.SARN", "Mine" };
    for (const auto* typed : typedNames)
    {
        SCOPED_TRACE (juce::String (typed).replace ("\f", "\\f"));

        // A preset "x" with another SLAM, so that loading it in place of the saved one shows.
        h.set ("slam", 12.0f);
        juce::String reference, path;
        ASSERT_EQ (library.saveUserPreset ("x", reference, path).code, 0);
        const auto filesBefore = userFiles (root);

        h.set ("slam", 61.0f);
        const auto clean = sanitisePresetName (typed);
        const auto asked = library.getUserPresetFile (clean);
        const auto result = library.saveUserPreset (clean, reference, path);
        if (result.code != 0)
        {
            EXPECT_EQ (result.code, 1);
            EXPECT_EQ (joined (userFiles (root)), joined (filesBefore));
            continue;
        }

        const juce::File written (path);
        EXPECT_EQ (path, asked.getFullPathName());
        EXPECT_EQ (reference, "User/" + clean); // the name the overwrite question shows

        h.set ("slam", 5.0f);
        h.editor.rescanPresetList();
        h.editor.loadPreset (reference);
        EXPECT_EQ (Access::dialogCount (h.editor), 0); // no "Preset not loaded"
        EXPECT_FLOAT_EQ (h.plain ("slam"), 61.0f);

        const auto live = h.processor.getLiveSlotIndex();
        const auto slotReference = h.processor.getSlotPresetRef (live);
        EXPECT_EQ (Access::slotPresetRef (h.editor, live), slotReference);
        EXPECT_EQ (library.resolvePresetFile (slotReference).getFullPathName(), path);

        EXPECT_TRUE (library.deleteUserPreset (reference));
        EXPECT_FALSE (written.exists());
        auto expected = filesBefore;
        expected.removeString (written.getRelativePathFrom (root));
        EXPECT_EQ (joined (userFiles (root)), joined (expected));
    }
}
