// The editor's preset list over a real presets folder: scan and natural order, default reference,
// display labels, factory and split references, grouping, previous/next stepping, and folders whose
// symbolic links loop back into themselves.
#include "editor/PresetList.h"

#include "editor/PresetListFolder.h"
#include "support/JoinedText.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using kesta::test::idsOf;
using kesta::test::joined;
using kesta::test::scanPresetFolder;

namespace
{
const juce::StringArray caseFolderOrder { "Bass/Kick 9", "Bass/Kick 10",   "Default",   "Factory/alpha",
                                          "Factory/Default", "Factory/Zeta", "Old",    "Tape.sarn.sarn",
                                          "User/Mine",   "User/Sub/Deep" };

class PresetListFolderTest : public ::testing::Test
{
protected:
    kesta::test::TemporaryFolder folder;
    std::vector<PresetListEntry> list;

    void SetUp() override
    {
        kesta::test::writePresetFiles (folder.get(), kesta::test::presetListFolderFiles());
        list = scanPresetFolder (folder.get());
    }
};

std::vector<PresetListEntry> listOf (std::initializer_list<const char*> ids)
{
    std::vector<PresetListEntry> entries;
    for (const auto* id : ids)
        entries.push_back ({ id, id });
    return entries;
}
TEST_F (PresetListFolderTest, ScanFindsEveryPresetOnceInNaturalOrder)
{
    EXPECT_EQ (joined (idsOf (list)), joined (caseFolderOrder));
    for (const auto& entry : list)
        EXPECT_EQ (entry.name, entry.id);
}

// A load trims the reference, so a file whose name has white space at the start or before ".sarn"
// would load another file, or none: it is not offered, while the same name without it is.
TEST_F (PresetListFolderTest, FilesThatTheirReferenceCannotLoadAreNotListed)
{
    kesta::test::writePresetFiles (folder.get(), { "User/x .sarn", "User/x\f.sarn", " y.sarn", "User/x.sarn" });
    auto expected = caseFolderOrder;
    expected.add ("User/x");
    EXPECT_EQ (joined (idsOf (scanPresetFolder (folder.get()))), joined (expected));
}

TEST_F (PresetListFolderTest, GroupsByCategoryWithFactoryDefaultFirst)
{
    const auto groups = groupPresetList (list);

    std::map<std::string, std::string> names;
    for (const auto& [category, entries] : groups.byCategory)
    {
        juce::StringArray shown;
        for (const auto& entry : entries)
            shown.add (entry.id + " as " + entry.name);
        names[category.toStdString()] = joined (shown);
    }
    const std::map<std::string, std::string> expected {
        { "Bass", "Bass/Kick 9 as Kick 9 | Bass/Kick 10 as Kick 10" },
        { "Factory", "Factory/Default as Default | Factory/alpha as alpha | Factory/Zeta as Zeta" },
        { "User", "User/Sub/Deep as Deep | User/Mine as Mine" },
    };
    EXPECT_EQ (names, expected);
    EXPECT_EQ (joined (idsOf (groups.uncategorised)), "Default | Old | Tape.sarn.sarn");

    const auto empty = groupPresetList ({});
    EXPECT_TRUE (empty.byCategory.empty());
    EXPECT_EQ (joined (idsOf (empty.uncategorised)), "Default");
}

TEST_F (PresetListFolderTest, StepsThroughTheListWrappingBothWays)
{
    const struct
    {
        const char* current;
        int direction;
        const char* expected;
    } cases[] = {
        { "Factory/Default", 1, "Factory/Zeta" },
        { "Factory/Default", -1, "Factory/alpha" },
        { "User/Sub/Deep", 1, "Bass/Kick 9" },
        { "Bass/Kick 9", -1, "User/Sub/Deep" },
        // A reference without an entry (its file deleted since) steps from where it would sort, in any of
        // its forms, and wraps at both ends.
        { "Nope/Gone", 1, "Old" },
        { "Nope/Gone", -1, "Factory/Zeta" },
        { "User/Gone", 1, "User/Mine" },
        { "User/Gone", -1, "Tape.sarn.sarn" },
        { "user\\Gone.sarn", 1, "User/Mine" },
        { "/User/Gone", -1, "Tape.sarn.sarn" },
        // A bare name stands for the user preset of that name, where a load looks first, whether or not
        // a file is there.
        { "Gone", 1, "User/Mine" },
        { "Gone", -1, "Tape.sarn.sarn" },
        { "/Gone", 1, "User/Mine" },
        { "Gone.sarn", -1, "Tape.sarn.sarn" },
        { "Aa", -1, "Tape.sarn.sarn" },
        { "User/Zz", 1, "Bass/Kick 9" },
        { "User/Zz", -1, "User/Sub/Deep" },
        { "Aa/Gone", -1, "User/Sub/Deep" },
        { "Aa/Gone", 1, "Bass/Kick 9" },
        { "Bass/Kick 9.5", 1, "Bass/Kick 10" },
        { "", 1, "Bass/Kick 10" },
        { "factory/default", 1, "Factory/Zeta" },
        // A project may store any form of a reference that loads "User/Mine.sarn": stepping goes on from
        // that file's entry.
        { "Mine", 1, "User/Sub/Deep" },
        { "User\\Mine", -1, "Tape.sarn.sarn" },
        { "/User/Mine", 1, "User/Sub/Deep" },
        { "User/Mine.sarn", -1, "Tape.sarn.sarn" },
        { "User/Mine ", 1, "User/Sub/Deep" },
        { "user/Mine", -1, "Tape.sarn.sarn" },
        { "Factory\\Zeta.SARN", -1, "Factory/Default" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.current) + (c.direction > 0 ? " >" : " <"));
        EXPECT_EQ (stepPresetRef (list, c.current, c.direction, folder.get()), c.expected);
    }

    const auto single = listOf ({ "Bass/Only" });
    EXPECT_EQ (stepPresetRef (single, "Bass/Only", 1, folder.get()), "Bass/Only");
    EXPECT_EQ (stepPresetRef (single, "Bass/Only", -1, folder.get()), "Bass/Only");
    EXPECT_EQ (stepPresetRef ({}, "Bass/Only", 1, folder.get()), "");

    // A root-level file that is there but not in the list (scanned before it came) keeps its own place.
    EXPECT_EQ (stepPresetRef (listOf ({ "Bass/Kick 9", "User/Mine" }), "Old", 1, folder.get()), "User/Mine");
}

TEST_F (PresetListFolderTest, DefaultReferencePrefersFactoryDefaultThenDefaultThenTheFirstEntry)
{
    EXPECT_EQ (defaultPresetRefIn (list), "Factory/Default");

    const struct
    {
        std::vector<PresetListEntry> entries;
        const char* expected;
    } cases[] = {
        { listOf ({ "Bass/A", "factory/default", "Default" }), "factory/default" },
        { listOf ({ "Bass/A", "Bass/B", "DEFAULT" }), "DEFAULT" },
        { listOf ({ "Bass/A", "Bass/B" }), "Bass/A" },
        { {}, "Default" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expected);
        EXPECT_EQ (defaultPresetRefIn (c.entries), c.expected);
    }
}

TEST (PresetList, DisplayLabelShowsTheNameBetweenSpacesWithAStarWhenModified)
{
    const struct
    {
        const char* ref;
        bool modified;
        const char* expected;
    } cases[] = {
        { "User/Sub/Deep", false, " Deep " },
        { "Bass/Kick 9", true, " Kick 9 * " },
        { "Factory/Default", false, " Default " },
        { "Old", false, " Old " },
        { "Bass/Sub/", true, " Bass/Sub/ * " },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.ref);
        EXPECT_EQ (presetLabelText (c.ref, c.modified), c.expected);
    }

    // No presets at all, or no presets folder: the display still names the default.
    const kesta::test::TemporaryFolder empty;
    empty.get().getChildFile ("notes.txt").replaceWithText ("not a preset");
    for (const auto& root : { empty.get(), empty.get().getChildFile ("missing") })
    {
        const auto scanned = scanPresetFolder (root);
        EXPECT_TRUE (scanned.empty());
        EXPECT_EQ (presetLabelText (defaultPresetRefIn (scanned), false), " Default ");
    }
}

TEST (PresetList, FactoryAndSplitReferences)
{
    const struct
    {
        const char* ref;
        bool factory;
        const char* category; // nullptr: does not split
        const char* name;
    } cases[] = {
        { "Factory/Default", true, "Factory", "Default" },
        { "Bass/Pick Attack", true, "Bass", "Pick Attack" },
        { "Bass/Sub/Warm", true, "Bass", "Warm" },
        { " Factory\\Default ", true, nullptr, nullptr },
        { "User/Mine", false, "User", "Mine" },
        { "user/Mine", false, "user", "Mine" },
        { "USER\\Mine", false, nullptr, nullptr },
        { "Users/Mine", true, "Users", "Mine" },
        { "Mine", false, nullptr, nullptr },
        { "Bass/Sub/", true, nullptr, nullptr },
        { "Bass/", true, nullptr, nullptr },
        { "/Mine", true, nullptr, nullptr },
        { "", false, nullptr, nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string ("\"") + c.ref + "\"");
        EXPECT_EQ (isFactoryPresetRef (c.ref), c.factory);

        juce::String category ("unchanged"), name ("unchanged");
        EXPECT_EQ (splitPresetRef (c.ref, category, name), c.category != nullptr);
        if (c.category != nullptr)
        {
            EXPECT_EQ (category, c.category);
            EXPECT_EQ (name, c.name);
        }
    }
}

// Links that lead back up the tree: the scan ends, and every preset is found once, under its own path.
TEST (PresetList, ScanOfAFolderWithLoopingLinksFindsEachPresetOnce)
{
    const struct
    {
        const char* name;
        bool scanThroughAlias; // the presets root is reached through a linked folder
        std::vector<std::pair<const char*, const char*>> links; // link below the root, target ("ROOT": the root's real path)
    } cases[] = {
        { "absolute link to the root", false, { { "Bass/loop", "ROOT" } } },
        { "relative link to the root", false, { { "User/Sub/up", "../.." } } },
        { "link to its own folder", false, { { "Bass/here", "." } } },
        { "two links to the root", false, { { "Bass/loop", "ROOT" }, { "User/Sub/up", "../.." } } },
        { "link to a link to the root", false, { { "Bass/up", "../Factory/back" }, { "Factory/back", ".." } } },
        { "root's real path from a linked root", true, { { "Bass/loop", "ROOT" } } },
        { "two links from a linked root", true, { { "Bass/loop", "ROOT" }, { "User/loop", "ROOT" } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const kesta::test::TemporaryFolder temp;
        const auto real = temp.get().getChildFile ("real");
        real.createDirectory();
        kesta::test::writePresetFiles (real, kesta::test::presetListFolderFiles());
        const auto realPath = juce::String (std::filesystem::canonical (real.getFullPathName().toStdString()).string());

        for (const auto& [link, target] : c.links)
            ASSERT_TRUE (juce::File::createSymbolicLink (real.getChildFile (link),
                                                         juce::String (target) == "ROOT" ? realPath : juce::String (target),
                                                         false));

        auto root = real;
        if (c.scanThroughAlias)
        {
            root = temp.get().getChildFile ("alias");
            ASSERT_TRUE (juce::File::createSymbolicLink (root, realPath, false));
        }

        juce::StringArray found;
        collectPresetRefs (root, root, found);
        found.sort (false);
        auto expected = caseFolderOrder;
        expected.sort (false);
        EXPECT_EQ (joined (found), joined (expected));
    }
}
} // namespace
