// Factory preset installation on real temporary folders: the 60 files, the marker, repairs, and
// failures that leave everything as it was.
#include "presets/EmbeddedResources.h"
#include "presets/FactoryPresetInstaller.h"
#include "support/FileSizeLimit.h"
#include "support/RunTogether.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// These are the seven category folders a first install must create. Factory and User are checked
// separately.
const char* const categories[] = { "Bass", "Drums & Percussion", "Guitars", "Keys & Synths", "Loops & Creative FX", "Mix Bus", "Vocals" };

// Finds the entry whose file name equals fileName exactly and returns the bytes stored under the
// resource name at the same index. An unknown name gives an empty block, so a comparison against
// it fails without crashing.
juce::MemoryBlock embeddedText (const juce::String& fileName)
{
    for (int i = 0; i < EmbeddedResources::resourceCount; ++i)
    {
        if (fileName == EmbeddedResources::fileNames[i])
        {
            int size = 0;
            auto* data = EmbeddedResources::getResource (EmbeddedResources::resourceNames[i], size);
            return { data, (size_t) size };
        }
    }
    return {};
}

// A missing or unreadable file leaves the block empty.
juce::MemoryBlock contentOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

// Each test gets its own temporary folder with a Presets root that does not exist yet, plus a
// freshly built shipped table.
class FactoryInstallTest : public ::testing::Test
{
protected:
    kesta::test::TemporaryFolder tempFolder;
    juce::File root = tempFolder / "Presets";
    juce::Array<ShippedPresetEntry> table = buildShippedPresetTable();

    juce::File marker() const { return root.getChildFile (shippedPresetsMarkerName); }

    // This counts .sarn files directly in root plus every file, whatever its extension, one level
    // down. A stray temporary file in a category therefore raises the total, while deeper levels
    // are not counted.
    int countPresetFiles() const { return root.getNumberOfChildFiles (juce::File::findFiles, "*.sarn") + countInSubfolders(); }

    int countInSubfolders() const
    {
        int count = 0;
        for (auto& folder : root.findChildFiles (juce::File::findDirectories, false))
            count += folder.getNumberOfChildFiles (juce::File::findFiles, "*");
        return count;
    }

    // Pushes every file's modification time into the past, so a rewrite shows.
    void ageAllFiles() const
    {
        for (auto& file : root.findChildFiles (juce::File::findFiles, true))
            file.setLastModificationTime (juce::Time (2001, 0, 1, 0, 0));
    }

    // The year 2001 set by ageAllFiles is the sentinel: any .sarn file whose year differs has been
    // written since. Only .sarn files are examined.
    juce::StringArray filesNewerThanTheAge() const
    {
        juce::StringArray rewritten;
        for (auto& file : root.findChildFiles (juce::File::findFiles, true, "*.sarn"))
            if (file.getLastModificationTime().getYear() != 2001)
                rewritten.add (file.getRelativePathFrom (root));
        return rewritten;
    }
};
// Installation order starts with the Factory default, then Bass, and ends in Loops & Creative FX.
TEST (ShippedPresetTable, ListsTheSixtyPresetsInInstallationOrder)
{
    const auto table = buildShippedPresetTable();
    ASSERT_EQ (table.size(), 60);
    EXPECT_EQ (table[0].resourceKey, "Default.sarn");
    EXPECT_EQ (table[0].relativePath, "Factory/Default.sarn");
    EXPECT_EQ (table[1].relativePath, "Bass/Pick Attack.sarn");
    EXPECT_EQ (table[59].relativePath, "Loops & Creative FX/Parallel Punch.sarn");

    juce::StringArray paths;
    for (auto& entry : table)
    {
        // Each path must end in "/" plus its resource key, so the file on disk carries the
        // embedded file name. Each text must be longer than 500 bytes, proving the key finds a
        // real preset.
        EXPECT_TRUE (entry.relativePath.endsWith ("/" + entry.resourceKey)) << entry.relativePath;
        EXPECT_GT (embeddedText (entry.resourceKey).getSize(), 500u) << entry.resourceKey;
        paths.addIfNotAlreadyThere (entry.relativePath);
    }
    // addIfNotAlreadyThere drops repeats, so 60 here means no two entries share a path.
    EXPECT_EQ (paths.size(), 60);
}

TEST (ShippedPresetTable, NormalisesPaths)
{
    // Normalising trims surrounding spaces, turns backslashes into slashes, collapses runs of
    // slashes and drops leading ones. For example, "///Factory//Default.sarn" becomes
    // "Factory/Default.sarn", and empty stays empty.
    const std::pair<const char*, const char*> cases[] = {
        { " Bass\\Pick Attack.sarn ", "Bass/Pick Attack.sarn" },
        { "///Factory//Default.sarn", "Factory/Default.sarn" },
        { "a////b", "a/b" },
        { "", "" },
    };
    for (auto& [input, expected] : cases)
        EXPECT_EQ (normaliseShippedPath (input), expected) << input;
}

TEST_F (FactoryInstallTest, FirstRunInstallsEveryPresetAndTheMarker)
{
    const auto report = installShippedPresets (root, table);
    EXPECT_EQ (report.missingCount, 0);
    EXPECT_EQ (report.failedCount, 0);
    EXPECT_TRUE (report.markerWritten);
    // The problem flag is shared state set by the latest run, so a clean run must leave it clear.
    EXPECT_FALSE (factoryPresetInstallHadProblems());

    for (auto& entry : table)
    {
        const auto file = root.getChildFile (entry.relativePath);
        ASSERT_TRUE (file.existsAsFile()) << entry.relativePath;
        EXPECT_EQ (contentOf (file), embeddedText (entry.resourceKey)) << entry.relativePath;
    }
    for (auto* category : categories)
        EXPECT_TRUE (root.getChildFile (category).isDirectory()) << category;
    // Factory holds only Default.sarn, and the installer never creates User.
    EXPECT_EQ (root.getChildFile ("Factory").getNumberOfChildFiles (juce::File::findFiles), 1);
    EXPECT_FALSE (root.getChildFile ("User").exists());
    EXPECT_EQ (countPresetFiles(), 60);

    // 60 lines in natural order ignoring case, each ending in one LF; fully determined by the table.
    const auto markerBytes = contentOf (marker());
    // The marker's 60 lines, each ending in one LF, total 1893 bytes.
    EXPECT_EQ (markerBytes.getSize(), 1893u);
    juce::StringArray lines;
    lines.addTokens (markerBytes.toString(), "\n", {});
    // Splitting on LF yields 61 tokens with an empty last one, which shows the final line ends in
    // LF.
    ASSERT_EQ (lines.size(), 61);
    EXPECT_TRUE (lines[60].isEmpty());
    lines.removeEmptyStrings();
    EXPECT_EQ (lines[0], "Bass/A Little Grit.sarn");
    EXPECT_EQ (lines[59], "Vocals/Warm Lead.sarn");
    // A strictly rising natural order means the lines are sorted with no repeats.
    // Factory/Default.sarn falls between other categories, so it is checked by presence rather
    // than position.
    for (int i = 1; i < lines.size(); ++i)
        EXPECT_LT (lines[i - 1].compareNatural (lines[i]), 0) << lines[i];
    EXPECT_TRUE (lines.contains ("Factory/Default.sarn"));
}

// Instances started together on a fresh machine install over the same fresh folder at once: each one
// must succeed (a failure shows the user a warning) and the folder must end complete.
TEST_F (FactoryInstallTest, InstallationsRacingOverAFreshFolderAllSucceed)
{
    // Eight installers race over a path that is new in each of four rounds, so creating the nested
    // folders races too.
    constexpr int instances = 8;
    for (int round = 0; round < 4; ++round)
    {
        SCOPED_TRACE (round);
        const auto fresh = tempFolder / ("round " + juce::String (round) + "/sarnworks/KESTA/Presets");
        std::vector<FactoryInstallReport> reports (instances);
        // Each thread writes only its own slot of reports, so the vector needs no lock.
        kesta::test::runTogether (instances, [&] (int i) { reports[(size_t) i] = installShippedPresets (fresh, table); });

        for (const auto& report : reports)
        {
            EXPECT_EQ (report.failedCount, 0);
            EXPECT_EQ (report.missingCount, 0);
            EXPECT_TRUE (report.markerWritten);
        }
        for (auto& entry : table)
            EXPECT_EQ (contentOf (fresh.getChildFile (entry.relativePath)), embeddedText (entry.resourceKey)) << entry.relativePath;
        EXPECT_EQ (fresh.getChildFile (shippedPresetsMarkerName).getSize(), 1893);
        // A writer that lost a race must not leave its temporary file behind.
        EXPECT_TRUE (fresh.findChildFiles (juce::File::findFiles, true, "*.tmp").isEmpty());
    }
}

TEST_F (FactoryInstallTest, SecondRunWritesNoPresetFile)
{
    // The first run's report is ignored; only the second run is under test.
    installShippedPresets (root, table);
    ageAllFiles();

    // Every file already matches, so none is rewritten. The run still reports the marker written,
    // and its size is unchanged.
    const auto report = installShippedPresets (root, table);
    EXPECT_EQ (report.failedCount, 0);
    EXPECT_TRUE (report.markerWritten);
    EXPECT_TRUE (filesNewerThanTheAge().isEmpty()) << filesNewerThanTheAge().joinIntoString (", ");
    EXPECT_EQ (marker().getSize(), 1893);
}

TEST_F (FactoryInstallTest, RestoresEditedAndDeletedFactoryFilesAndLeavesUserFilesAlone)
{
    installShippedPresets (root, table);
    const auto edited = root.getChildFile ("Bass/Pick Attack.sarn");
    const auto deleted = root.getChildFile ("Factory/Default.sarn");
    // Content differing from the shipped text marks this factory file for restoring.
    ASSERT_TRUE (edited.replaceWithText ("<KESTAParams><PARAM id=\"slam\" value=\"99\"/></KESTAParams>"));
    ASSERT_TRUE (deleted.deleteFile());

    // These three files are not in the table: a user's preset in a category, one in User, and a
    // renamed factory copy. The installer must leave all three untouched.
    const auto ownInCategory = root.getChildFile ("Bass/My Bass.sarn");
    const auto ownInUser = root.getChildFile ("User/Mine.sarn");
    const auto renamedFactoryCopy = root.getChildFile ("Vocals/Warm Lead copy.sarn");
    ASSERT_TRUE (ownInCategory.replaceWithText ("mine"));
    ASSERT_TRUE (ownInUser.create().wasOk() && ownInUser.replaceWithText ("user"));
    ASSERT_TRUE (renamedFactoryCopy.replaceWithText ("copy"));
    ageAllFiles();

    const auto report = installShippedPresets (root, table);
    EXPECT_EQ (report.failedCount, 0);
    EXPECT_TRUE (report.markerWritten);
    EXPECT_EQ (contentOf (edited), embeddedText ("Pick Attack.sarn"));
    EXPECT_EQ (contentOf (deleted), embeddedText ("Default.sarn"));

    // Only the two restored files carry a new time. Sorting makes the expected order fixed.
    auto rewritten = filesNewerThanTheAge();
    rewritten.sort (false);
    EXPECT_EQ (rewritten.joinIntoString (","), "Bass/Pick Attack.sarn,Factory/Default.sarn");
    EXPECT_EQ (ownInCategory.loadFileAsString(), "mine");
    EXPECT_EQ (ownInUser.loadFileAsString(), "user");
    EXPECT_EQ (renamedFactoryCopy.loadFileAsString(), "copy");
}

TEST_F (FactoryInstallTest, AFolderInThePlaceOfAPresetFailsThatEntryOnly)
{
    // Fails for root too: no permission can turn a non-empty folder into a file.
    const auto obstacle = root.getChildFile ("Bass/Pick Attack.sarn");
    // Creating keep.txt also creates the folder at the preset's path, before any install runs.
    ASSERT_TRUE (obstacle.getChildFile ("keep.txt").create().wasOk());
    ASSERT_TRUE (obstacle.getChildFile ("keep.txt").replaceWithText ("keep"));

    // The blocked entry fails while the rest still install. Because the set is incomplete, no
    // marker is written.
    const auto report = installShippedPresets (root, table);
    EXPECT_EQ (report.missingCount, 0);
    EXPECT_EQ (report.failedCount, 1);
    EXPECT_FALSE (report.markerWritten);
    EXPECT_FALSE (marker().exists());
    EXPECT_TRUE (factoryPresetInstallHadProblems());

    EXPECT_TRUE (obstacle.isDirectory());
    EXPECT_EQ (obstacle.getChildFile ("keep.txt").loadFileAsString(), "keep");
    EXPECT_EQ (obstacle.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    // A sibling preset in the same category installs despite the failure beside it.
    EXPECT_EQ (contentOf (root.getChildFile ("Bass/Deep and Dark.sarn")), embeddedText ("Deep and Dark.sarn"));

    // No temporary file stays behind anywhere.
    EXPECT_TRUE (root.findChildFiles (juce::File::findFiles, true, "*.tmp").isEmpty());

    // A later run that succeeds clears the flag.
    ASSERT_TRUE (obstacle.deleteRecursively());
    // Once the obstacle is gone, a full run succeeds and clears the shared flag.
    EXPECT_TRUE (installShippedPresets (root, table).markerWritten);
    EXPECT_FALSE (factoryPresetInstallHadProblems());
}

// A file system that takes fewer bytes than asked without reporting an error: the rewrite of an
// edited factory file, or of the marker, fails and the file keeps every byte.
TEST_F (FactoryInstallTest, AWriteCutShortFailsAndKeepsTheFile)
{
    // Each pass starts from a complete install, then edits one file: first a preset, then the
    // marker.
    for (const auto* edited : { "Bass/Pick Attack.sarn", shippedPresetsMarkerName })
    {
        SCOPED_TRACE (edited);
        ASSERT_TRUE (installShippedPresets (root, table).markerWritten);
        const auto file = root.getChildFile (edited);
        ASSERT_TRUE (file.replaceWithText ("<KESTAParams><PARAM id=\"slam\" value=\"99\"/></KESTAParams>"));
        const auto before = contentOf (file);

        FactoryInstallReport report;
        {
            // The limit lasts only for this install. It is below every shipped text (each over 500
            // bytes) and below the 1893-byte marker.
            const kesta::test::FileSizeLimit limit (200); // below the size of every shipped text
            ASSERT_TRUE (limit.isActive());
            report = installShippedPresets (root, table);
        }
        // Only the edited file needs rewriting, so it is the single failure, whether it is a
        // preset or the marker.
        EXPECT_EQ (report.failedCount, 1);
        EXPECT_FALSE (report.markerWritten);
        EXPECT_TRUE (factoryPresetInstallHadProblems());
        // The file keeps its edited bytes and no temporary file remains, so the short write never
        // replaced it.
        EXPECT_EQ (contentOf (file), before);
        EXPECT_TRUE (root.findChildFiles (juce::File::findFiles, true, "*.tmp").isEmpty());
    }
}

TEST_F (FactoryInstallTest, RefusesBadTablePathsAndCountsMissingTexts)
{
    // The first six paths are refused: into User, climbing out with "..", a drive path, no file
    // name, no category folder, and empty. The seventh names a text that is not embedded, so it
    // counts as missing rather than failed.
    const ShippedPresetEntry badEntries[] = {
        { "Default.sarn", "User/Default.sarn" },    { "Default.sarn", "Bass/../../Default.sarn" },
        { "Default.sarn", "C:/Default.sarn" },      { "Default.sarn", "Bass/" },
        { "Default.sarn", "Default.sarn" },         { "Default.sarn", "" },
        { "Nothing Like It.sarn", "Bass/Nothing Like It.sarn" },
    };
    const juce::Array<ShippedPresetEntry> badTable (badEntries, (int) std::size (badEntries));
    const auto report = installShippedPresets (root, badTable);
    EXPECT_EQ (report.failedCount, 6);
    EXPECT_EQ (report.missingCount, 1);
    EXPECT_FALSE (report.markerWritten);
    EXPECT_TRUE (factoryPresetInstallHadProblems());
    // Nothing is written, neither under root nor beside it where the ".." path would have led.
    EXPECT_TRUE (root.findChildFiles (juce::File::findFiles, true).isEmpty());
    EXPECT_FALSE ((tempFolder / "Default.sarn").exists());
}

TEST_F (FactoryInstallTest, AnUnusableFolderEndsTheRunAtOnce)
{
    ASSERT_TRUE (root.replaceWithText ("a file where the folder should be"));

    // A file in place of root and an empty File both stop the run at once, with a single failure
    // instead of one per entry.
    for (const auto& target : { root, juce::File() })
    {
        const auto report = installShippedPresets (target, table);
        EXPECT_EQ (report.failedCount, 1);
        EXPECT_EQ (report.missingCount, 0);
        EXPECT_FALSE (report.markerWritten);
        EXPECT_TRUE (factoryPresetInstallHadProblems());
    }
    // The run must not overwrite the file standing where root should be.
    EXPECT_EQ (root.loadFileAsString(), "a file where the folder should be");
}

TEST_F (FactoryInstallTest, WritesAndVerifiesTheMarkerThroughATemporaryFile)
{
    const auto file = root.getChildFile ("nested/marker.txt");
    // Missing parent folders, here "nested", are created before writing.
    EXPECT_TRUE (writeFileAndVerify (file, "abc", 3));
    EXPECT_EQ (file.loadFileAsString(), "abc");
    // Zero length and null data are both refused. Afterwards the folder holds only the marker, so
    // no temporary file is left behind.
    EXPECT_FALSE (writeFileAndVerify (file, "abc", 0));
    EXPECT_FALSE (writeFileAndVerify (file, nullptr, 3));
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "*"), 1);
}
} // namespace
