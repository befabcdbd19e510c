// The preset menu's rows and height from the grouped list of a real presets folder: category order,
// root-level presets under "USER" without repeats of factory names, the current row, and the height
// with categories expanded and collapsed.
#include "editor/PresetMenuRows.h"

#include "editor/PresetListFolder.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace
{
// One line per row: "[KEY] LABEL" for a header, "id" for a preset ("id <" when current), and the
// three closing rows by kind.
std::string describe (const std::vector<PresetBrowserRow>& rows)
{
    // Each row becomes one line, so a whole menu compares as a single string and a failure shows
    // every row that differs.
    juce::StringArray lines;
    for (const auto& row : rows)
    {
        switch (row.kind)
        {
            case PresetBrowserRow::header: lines.add ("[" + row.id + "] " + row.label); break;
            // A preset line shows both the reference and the displayed label, e.g. "User/Sub/Deep
            // as Deep", so a label that strips too much or too little of the reference shows up.
            case PresetBrowserRow::preset: lines.add (row.id + " as " + row.label + (row.isCurrent ? " <" : "")); break;
            case PresetBrowserRow::separator: lines.add ("---"); break;
            case PresetBrowserRow::savePreset: lines.add ("save"); break;
            case PresetBrowserRow::deletePreset: lines.add ("delete"); break;
            // A row of any other kind prints "?", which makes the expected text fail instead of
            // dropping the row unseen.
            default: lines.add ("?"); break;
        }
    }
    // The lines are joined without a trailing newline, matching the expected strings below.
    return lines.joinIntoString ("\n").toStdString();
}

// Writes the named files into a fresh temporary folder, scans and groups them, then builds the
// rows with currentRef marked.
std::vector<PresetBrowserRow> rowsForFolder (const juce::StringArray& files, const juce::String& currentRef)
{
    // The folder exists only for this call; the scan runs inside the return expression, before the
    // folder is destroyed.
    const kesta::test::TemporaryFolder folder;
    kesta::test::writePresetFiles (folder.get(), files);
    return buildPresetMenuRows (groupPresetList (kesta::test::scanPresetFolder (folder.get())), currentRef);
}
} // namespace

TEST (PresetMenuRows, CaseFolderGivesFactoryFirstThenCategoriesThenRootPresetsUnderUser)
{
    const auto rows = rowsForFolder (kesta::test::presetListFolderFiles(), "Bass/Kick 10");

    // The root-level "Default" is missing because the Factory category has the same name, and
    // "Tape.sarn.sarn" keeps its inner ".sarn". Root presets get a second "USER" header of their
    // own. The count is 16 rows: 4 headers, 9 presets and 3 closing rows.
    EXPECT_EQ (describe (rows), "[Factory] FACTORY\n"
                                "Factory/Default as Default\n"
                                "Factory/alpha as alpha\n"
                                "Factory/Zeta as Zeta\n"
                                "[Bass] BASS\n"
                                "Bass/Kick 9 as Kick 9\n"
                                "Bass/Kick 10 as Kick 10 <\n"
                                "[User] USER\n"
                                "User/Sub/Deep as Deep\n"
                                "User/Mine as Mine\n"
                                "[User] USER\n"
                                "Old as Old\n"
                                "Tape.sarn.sarn as Tape.sarn.sarn\n"
                                "---\n"
                                "save\n"
                                "delete");
}

TEST (PresetMenuRows, HeightCountsShownRowsAtTwentyEightPixelsUpToTen)
{
    const auto caseFolder = kesta::test::presetListFolderFiles();
    const juce::StringArray threeCategories { "Factory/Default.sarn", "Bass/One.sarn", "Keys/Two.sarn" };

    const struct
    {
        const char* name;
        juce::StringArray files;
        // A category missing from this map counts as expanded, as the empty maps show.
        std::map<juce::String, bool> expanded;
        size_t rows;
        int height;
    } cases[] = {
        { "case folder, all expanded", caseFolder, {}, 16, 288 },
        { "case folder, expanded named", caseFolder, { { "Factory", true }, { "Bass", true }, { "User", true } }, 16, 288 },
        // Both "USER" headers share the key "User": collapsing it hides the root presets too.
        { "case folder, Factory, Bass and User collapsed", caseFolder,
          { { "Factory", false }, { "Bass", false }, { "User", false } }, 16, 7 * 28 + 8 },
        { "case folder, Bass collapsed", caseFolder, { { "Bass", false } }, 16, 288 },
        { "three categories, all collapsed", threeCategories,
          { { "Factory", false }, { "Bass", false }, { "Keys", false } }, 9, 6 * 28 + 8 },
        { "three categories, expanded", threeCategories, {}, 9, 9 * 28 + 8 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto rows = rowsForFolder (c.files, "Factory/Default");
        // The row count ignores collapsing; only the height depends on the expanded map.
        EXPECT_EQ (rows.size(), c.rows);
        EXPECT_EQ (presetMenuHeight (rows, c.expanded), c.height);
    }
}

TEST (PresetMenuRows, RootPresetRepeatingAFactoryNameIsHidden)
{
    const auto rows = rowsForFolder ({ "Factory/Default.sarn", "Default.sarn", "Other.sarn", "default.sarn" },
                                     "Factory/Default");
    // Neither spelling of the root "Default" appears, while "Other" stays.
    EXPECT_EQ (describe (rows), "[Factory] FACTORY\n"
                                "Factory/Default as Default <\n"
                                "[User] USER\n"
                                "Other as Other\n"
                                "---\n"
                                "save\n"
                                "delete");

    // Without a "Factory" category nothing is hidden.
    EXPECT_EQ (describe (rowsForFolder ({ "Default.sarn" }, "Default")), "[User] USER\n"
                                                                         "Default as Default <\n"
                                                                         "---\n"
                                                                         "save\n"
                                                                         "delete");
}
