// Preset files placed by hand beside the factory set (copied from another machine, renamed in a file
// manager), through the editor's own scan: every entry of the list loads the very file it stands for
// and becomes the live reference, files that no reference loads are not offered, and "<" and ">"
// pass every entry once.
#include "editor/HeadlessEditor.h"
#include "presets/SafeXml.h"
#include "support/ApplicationDataOverride.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
struct HandPlacedFile
{
    const char* path; // below the presets root
    float slam;       // distinct for every file, so that loading another one shows
    const char* listedAs; // nullptr: no reference loads it, so it is not offered
};

const HandPlacedFile handPlacedFiles[] = {
    { "User/Lead.sarn", 12.0f, "User/Lead" },
    // What renaming "Lead" to "Lead.sarn" gives with the extensions hidden.
    { "User/Lead.sarn.sarn", 61.0f, "User/Lead.sarn.sarn" },
    { "User/Mine.SARN.sarn", 13.0f, "User/Mine.SARN.sarn" },
    { "Vocals/Tape.sarn.sarn", 14.0f, "Vocals/Tape.sarn.sarn" },
    { "User/Solo.sarn", 15.0f, "User/Solo" },
    { "User/Sub/Deep.sarn", 16.0f, "User/Sub/Deep" },
    { "Bass/Kick.sarn", 17.0f, "Bass/Kick" },
    { "Bass/kick.sarn", 18.0f, "Bass/kick" }, // another file on Linux
    { "Loose.sarn", 19.0f, "Loose" },
    // A load makes the first folder "Factory" and "User": these load the canonical folder's file.
    { "factory/Default.sarn", 33.0f, nullptr },
    { "user/Lower.sarn", 34.0f, nullptr },
    // A bare name is looked up in "User" first.
    { "Solo.sarn", 35.0f, nullptr },
    // A load turns "\\" into "/", refuses ".." and ":", and trims blanks.
    { "User/e\\f.sarn", 36.0f, nullptr },
    { "User/a..b.sarn", 37.0f, nullptr },
    { "User/c:d.sarn", 38.0f, nullptr },
    { "User/x .sarn", 39.0f, nullptr },
    { " y.sarn", 40.0f, nullptr },
    // Not a preset file name on Linux.
    { "Bass/Glue.Sarn", 41.0f, nullptr },
};

float slamInFile (const juce::File& file)
{
    if (const auto xml = SafeXml::readFile (file))
        for (const auto* param : xml->getChildWithTagNameIterator ("PARAM"))
            if (param->getStringAttribute ("id") == "slam")
                return (float) param->getDoubleAttribute ("value");
    ADD_FAILURE() << "no slam in " << file.getFullPathName();
    return -1.0f;
}

class HandPlacedPresetTest : public ::testing::Test
{
protected:
    using Access = kesta::test::HeadlessEditor::Access;

    kesta::test::TemporaryFolder appData;
    kesta::test::ApplicationDataOverride useAppData { appData.get() };
    kesta::test::HeadlessEditor h;
    PresetLibrary& library = h.processor.getPresetLibrary();
    juce::File root = library.getPresetsRoot();
    std::map<juce::String, juce::File> expected; // entry id -> the file it must load

    void SetUp() override
    {
        // The factory set, as installed: each file under its path without the extension.
        for (const auto& file : root.findChildFiles (juce::File::findFiles, true, "*.sarn"))
            expected[file.getRelativePathFrom (root).dropLastCharacters (5)] = file;
        ASSERT_EQ (expected.size(), 60u);

        for (const auto& placed : handPlacedFiles)
        {
            // Built by hand: the framework's getChildFile would read "\\" and a leading blank its own way.
            const juce::File file (root.getFullPathName() + "/" + placed.path);
            ASSERT_TRUE (file.getParentDirectory().createDirectory());
            h.set ("slam", placed.slam);
            ASSERT_EQ (library.writePresetFile (file).code, 0) << placed.path;
            if (placed.listedAs != nullptr)
                expected[placed.listedAs] = file;
        }

        h.editor.rescanPresetList();
    }

    juce::String liveReference() { return h.processor.getSlotPresetRef (h.processor.getLiveSlotIndex()); }

    void click (BarButton& button) { h.editor.buttonClicked (&button); }
};

std::string sortedAndJoined (juce::StringArray items)
{
    items.sort (false);
    return items.joinIntoString (" | ").toStdString();
}
TEST_F (HandPlacedPresetTest, EveryEntryLoadsItsOwnFileAndBecomesTheLiveReference)
{
    juce::StringArray listed, wanted;
    for (const auto& entry : Access::presetList (h.editor))
        listed.add (entry.id);
    for (const auto& [id, file] : expected)
        wanted.add (id);
    ASSERT_EQ (sortedAndJoined (listed), sortedAndJoined (wanted));

    for (const auto& entry : Access::presetList (h.editor))
    {
        SCOPED_TRACE (entry.id);
        h.set ("slam", 99.0f);
        h.editor.loadPreset (entry.id);

        EXPECT_EQ (Access::dialogCount (h.editor), 0); // no "Preset not loaded"
        EXPECT_FLOAT_EQ (h.plain ("slam"), slamInFile (expected[entry.id]));
        EXPECT_EQ (liveReference(), entry.id);
        EXPECT_EQ (Access::slotPresetRef (h.editor, h.processor.getLiveSlotIndex()), entry.id);
    }
}

TEST_F (HandPlacedPresetTest, PreviousAndNextPassEveryEntryOnce)
{
    const auto& list = Access::presetList (h.editor);
    const auto n = list.size();

    for (const auto direction : { 1, -1 })
    {
        SCOPED_TRACE (direction > 0 ? ">" : "<");
        h.editor.loadPreset (list.front().id);
        auto& button = direction > 0 ? Access::nextPresetButton (h.editor) : Access::prevPresetButton (h.editor);

        for (size_t step = 1; step <= n; ++step)
        {
            click (button);
            const auto& entry = list[direction > 0 ? step % n : (n - step % n) % n];
            ASSERT_EQ (liveReference(), entry.id) << "step " << step;
            EXPECT_FLOAT_EQ (h.plain ("slam"), slamInFile (expected[entry.id])) << entry.id;
        }
    }
    EXPECT_EQ (Access::dialogCount (h.editor), 0);
}
} // namespace
