// The preset library on a temporary application-data folder: folders, references, loading, name
// cleaning, saving and deleting.
#include "presets/PresetLibrary.h"
#include "presets/PresetNames.h"
#include "support/FileSizeLimit.h"
#include "support/ParameterStateHost.h"
#include "support/RunTogether.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>
#include <vector>

using kesta::test::plainValue;
using kesta::test::setPlainValue;
using kesta::test::snapshotParameters;

namespace
{
bool runningAsRoot() { return geteuid() == 0; }

class PresetLibraryTest : public ::testing::Test
{
protected:
    kesta::test::ParameterStateHost host;
    // Members are initialised in declaration order, so host, state and appData must stay above
    // library, and root must stay below it, or the library would be built on an unconstructed
    // state or folder.
    juce::AudioProcessorValueTreeState& state = host.apvts;
    kesta::test::TemporaryFolder appData;
    PresetLibrary library { state, "KESTA", appData.get() };
    juce::File root = library.getPresetsRoot();

    juce::String relative (const juce::File& file) const
    {
        return file == juce::File() ? juce::String ("<none>") : file.getRelativePathFrom (root);
    }

    juce::File writePreset (const juce::String& relativePath, const juce::String& text) const
    {
        // Writes unvalidated text straight to disk under the root, bypassing the library, so tests
        // can plant broken or oddly named files; missing parent folders are created first.
        const auto file = root.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
        return file;
    }

    // A non-default value on every parameter, so that a load shows what it changed.
    void setDistinctValues()
    {
        // Every value differs from what the factory Default and "Bass/Deep and Dark" set, so a
        // load that skips a parameter, or a refused load that leaks a change, shows up in the
        // snapshot comparison.
        setPlainValue (state, "outputGain", -3.3f);
        setPlainValue (state, "mix", 77.0f);
        setPlainValue (state, "outLowCutFreq", 123.0f);
        setPlainValue (state, "outHighCutFreq", 4567.0f);
        setPlainValue (state, "clipMode", 2.0f);
        setPlainValue (state, "filterPosition", 0.0f);
        setPlainValue (state, "wetPolarity", 1.0f);
        setPlainValue (state, "msDelayForPhase", 2.5f);
        setPlainValue (state, "slam", 31.4159f);
        setPlainValue (state, "attitude", 27.1828f);
        setPlainValue (state, "sculpt", 14.142f);
    }
};
TEST_F (PresetLibraryTest, CreatesTheFoldersAndInstallsBelowTheApplicationDataFolder)
{
    // The root is the application-data folder plus "sarnworks/KESTA/Presets", with the product
    // name passed to the constructor forming the middle part.
    EXPECT_EQ (root, appData / "sarnworks/KESTA/Presets");
    // Nine folders are expected: the two writable ones, Factory and User, plus seven category
    // folders that only the reading resolver accepts.
    for (auto* folder : { "Factory", "User", "Bass", "Drums & Percussion", "Guitars", "Keys & Synths",
                          "Loops & Creative FX", "Mix Bus", "Vocals" })
        EXPECT_TRUE (root.getChildFile (folder).isDirectory()) << folder;
    EXPECT_TRUE (root.getChildFile ("Factory/Default.sarn").existsAsFile());
    // The marker file records that the shipped presets were installed; together with the problem
    // flag below it shows the install finished on the first construction.
    EXPECT_TRUE (root.getChildFile (".sarnworks-shipped-presets-v1.txt").existsAsFile());
    EXPECT_FALSE (factoryPresetInstallHadProblems());

    // A second library on the same folders installs nothing new.
    PresetLibrary second (state, "KESTA", appData.get());
    // Building a second library over an existing tree must reach the same root without failing on
    // folders and files that already exist.
    EXPECT_EQ (second.getPresetsRoot(), root);
}

TEST_F (PresetLibraryTest, AnEmptyApplicationDataFolderCreatesNothing)
{
    // The framework would build "/sarnworks/KESTA/Presets" from an empty folder.
    const bool existedBefore = juce::File ("/sarnworks").exists();
    // An empty juce::File as the data folder must give an empty root rather than a path under the
    // file-system root, and every later call must refuse instead of touching disk.
    PresetLibrary nowhere (state, "KESTA", juce::File());
    EXPECT_EQ (nowhere.getPresetsRoot(), juce::File());
    EXPECT_TRUE (factoryPresetInstallHadProblems());
    EXPECT_EQ (juce::File ("/sarnworks").exists(), existedBefore);
    EXPECT_EQ (nowhere.resolvePresetFile ("Factory/Default"), juce::File());
    EXPECT_EQ (nowhere.resolvePresetFile ("Default"), juce::File());
    EXPECT_EQ (nowhere.getPresetFileForReference ("User/x"), juce::File());
    EXPECT_EQ (nowhere.getUserPresetFile ("x"), juce::File());

    juce::String reference, path;
    // Code 1 is the same code that SavingReportsEachFailure expects for an empty name, so a
    // missing root is reported like a name with no usable path.
    EXPECT_EQ (nowhere.saveUserPreset ("x", reference, path).code, 1);
    EXPECT_FALSE (nowhere.deleteUserPreset ("User/x"));
}

TEST_F (PresetLibraryTest, ResolvesReferencesInsideTheRootOnly)
{
    // Only User/Mine is planted here, so the bare "Mine" case can show that a bare name reaches
    // the User folder only when that file exists.
    writePreset ("User/Mine.sarn", "x");

    // Reading resolver rules traced by the table: blanks are trimmed, backslashes become slashes,
    // leading and repeated slashes collapse, folder names match case-insensitively and map to
    // their real spelling, and the extension is matched case-insensitively and appended. A bare
    // name goes to User when that file exists ("Mine"), otherwise to the root ("Absent"). A "."
    // segment, any "..", a colon, or an empty or blank-only reference gives no file. A missing
    // file still resolves ("Bass/Not There"), and "Mine .sarn" loses the blank before the
    // extension.
    const std::pair<const char*, const char*> cases[] = {
        { "Factory/Default", "Factory/Default.sarn" },
        { "  Factory\\Default.SARN  ", "Factory/Default.sarn" },
        { "///Bass/Pick Attack", "Bass/Pick Attack.sarn" },
        { "Bass/Not There", "Bass/Not There.sarn" },
        { "Mine", "User/Mine.sarn" },
        { "Absent", "Absent.sarn" },
        { "User/Mine .sarn", "User/Mine.sarn" },
        { "user/Mine", "User/Mine.sarn" },
        { "FACTORY/Default", "Factory/Default.sarn" },
        { "bass/Pick Attack", "Bass/Pick Attack.sarn" },
        { "~Foo", "~Foo.sarn" },
        { "~root/x", "~root/x.sarn" },
        { "User/~/x", "User/~/x.sarn" },
        { "Bass//Pick Attack", "Bass/Pick Attack.sarn" },
        { "Bass/./Pick Attack", "<none>" },
        { "..", "<none>" },
        { "User/../../x", "<none>" },
        { "a..b", "<none>" },
        { "C:/x", "<none>" },
        { "Bass:x", "<none>" },
        { "", "<none>" },
        { "   ", "<none>" },
        { "/", "<none>" },
        { ".sarn", "<none>" },
    };
    for (auto& [reference, expected] : cases)
        EXPECT_EQ (relative (library.resolvePresetFile (reference)), expected) << reference;
}

TEST_F (PresetLibraryTest, TheWritingResolverAcceptsOnlyFactoryAndUser)
{
    // The writing resolver accepts only Factory and User. Unlike the reading one, it keeps "Mine
    // .sarn" as written, allows nested subfolders under User, and refuses a bare name or a
    // category folder. Dot-dot segments and colons are refused as before.
    const std::pair<const char*, const char*> cases[] = {
        { "Factory/Default", "Factory/Default.sarn" },
        { "User/Mine", "User/Mine.sarn" },
        { "user/Mine", "User/Mine.sarn" },
        { "User/Mine .sarn", "User/Mine .sarn" },
        { "/User\\Sub\\Deeper", "User/Sub/Deeper.sarn" },
        { "User/~Foo", "User/~Foo.sarn" },
        { "Bass/Pick Attack", "<none>" },
        { "Mine", "<none>" },
        { "User/../Factory/Default", "<none>" },
        { "User/a:b", "<none>" },
        { "", "<none>" },
    };
    for (auto& [reference, expected] : cases)
        EXPECT_EQ (relative (library.getPresetFileForReference (reference)), expected) << reference;
}

TEST_F (PresetLibraryTest, LoadsAFactoryPresetAndKeepsTheBypass)
{
    setDistinctValues();
    // Bypass is set on before the load so the final check can show the factory preset did not
    // switch it off.
    setPlainValue (state, "bypassOn", 1.0f);

    // "Bass/Deep and Dark" is one of the installed factory presets; the expected values below are
    // what it holds, and each of them differs from setDistinctValues.
    ASSERT_TRUE (library.loadPresetFile (library.resolvePresetFile ("Bass/Deep and Dark")));
    EXPECT_FLOAT_EQ (plainValue (state, "slam"), 25.0f);
    EXPECT_FLOAT_EQ (plainValue (state, "attitude"), 20.0f);
    EXPECT_FLOAT_EQ (plainValue (state, "sculpt"), 50.0f);
    EXPECT_FLOAT_EQ (plainValue (state, "mix"), 100.0f);
    EXPECT_FLOAT_EQ (plainValue (state, "outLowCutFreq"), 25.0f);
    EXPECT_FLOAT_EQ (plainValue (state, "outHighCutFreq"), 3200.0f);
    EXPECT_FLOAT_EQ (plainValue (state, "clipMode"), 1.0f);
    EXPECT_FLOAT_EQ (plainValue (state, "filterPosition"), 1.0f);
    EXPECT_FLOAT_EQ (plainValue (state, "outputGain"), 0.0f);
    EXPECT_FLOAT_EQ (plainValue (state, "wetPolarity"), 0.0f);
    EXPECT_FLOAT_EQ (plainValue (state, "msDelayForPhase"), 0.0f);
    EXPECT_FLOAT_EQ (plainValue (state, "bypassOn"), 1.0f);
}

TEST_F (PresetLibraryTest, RefusedFilesChangeNothing)
{
    // 30000 levels of nesting, built in one go, so the reader's depth cap must refuse the file
    // without recursing into every level.
    const auto deep = juce::String::repeatedString ("<a>", 30000) + juce::String::repeatedString ("</a>", 30000);
    // Each file is refused as a whole. Wrong or miscased root tag, an unknown parameter id, a
    // number that does not parse, the same id twice with different values, text inside PARAM, an
    // external DTD, excessive depth, a base64 attribute, a repeated attribute and a truncated file
    // all fail before any parameter is touched.
    const std::pair<const char*, juce::String> cases[] = {
        { "empty", "" },
        { "not XML", "just some text" },
        { "wrong root", "<Other><PARAM id=\"slam\" value=\"50\"/></Other>" },
        { "root in other case", "<kestaparams><PARAM id=\"slam\" value=\"50\"/></kestaparams>" },
        { "unknown id", "<KESTAParams><PARAM id=\"slam\" value=\"50\"/><PARAM id=\"drive\" value=\"1\"/></KESTAParams>" },
        { "bad number", "<KESTAParams><PARAM id=\"slam\" value=\"50\"/><PARAM id=\"mix\" value=\"1e4294967297\"/></KESTAParams>" },
        { "conflicting repeat", "<KESTAParams><PARAM id=\"slam\" value=\"50\"/><PARAM id=\"slam\" value=\"51\"/></KESTAParams>" },
        { "content in PARAM", "<KESTAParams><PARAM id=\"slam\" value=\"50\">x</PARAM></KESTAParams>" },
        { "external DTD", "<!DOCTYPE KESTAParams SYSTEM \"/dev/zero\"><KESTAParams><PARAM id=\"slam\" value=\"50\"/>&e;</KESTAParams>" },
        { "deep nesting", "<KESTAParams>" + deep + "</KESTAParams>" },
        { "base64 attribute", "<KESTAParams><PARAM id=\"slam\" value=\"50\" base64:x=\"-1.AAAA\"/></KESTAParams>" },
        { "repeated attribute", "<KESTAParams><PARAM id=\"slam\" value=\"50\" value=\"500\"/></KESTAParams>" },
        { "truncated", "<KESTAParams><PARAM id=\"slam\" value=\"50\"/><PARAM id=\"mix\" val" },
    };

    setDistinctValues();
    setPlainValue (state, "bypassOn", 1.0f);
    // Both the parameter snapshot and a full tree copy are kept, so the final check also catches
    // changed properties that are not parameters.
    const auto before = snapshotParameters (state);
    const auto treeBefore = state.copyState();

    for (auto& [name, text] : cases)
    {
        SCOPED_TRACE (name);
        const auto file = writePreset (juce::String ("User/") + name + ".sarn", text);
        EXPECT_FALSE (library.loadPresetFile (file));
        // Checked after every case, so a partial apply by any single refused file is caught at the
        // case that caused it.
        EXPECT_EQ (snapshotParameters (state), before);
    }

    // A missing file, a folder and an empty juce::File are refused too.
    EXPECT_FALSE (library.loadPresetFile (root.getChildFile ("User/missing.sarn")));
    EXPECT_FALSE (library.loadPresetFile (root.getChildFile ("Bass")));
    EXPECT_FALSE (library.loadPresetFile (juce::File()));
    EXPECT_EQ (snapshotParameters (state), before);
    EXPECT_TRUE (state.copyState().isEquivalentTo (treeBefore));
}

TEST_F (PresetLibraryTest, APartialFileChangesOnlyWhatItNames)
{
    setDistinctValues();
    auto expected = snapshotParameters (state);

    // Only slam and outputGain are named; an outputGain of 99 lies above its range, and the check
    // below expects it clamped to 24.
    const auto file = writePreset ("User/Partial.sarn", "<KESTAParams><PARAM id=\"slam\" value=\"80\"/>"
                                                        "<PARAM id=\"outputGain\" value=\"99\"/></KESTAParams>");
    ASSERT_TRUE (library.loadPresetFile (file));
    EXPECT_FLOAT_EQ (plainValue (state, "slam"), 80.0f);
    EXPECT_FLOAT_EQ (plainValue (state, "outputGain"), 24.0f);

    auto after = snapshotParameters (state);
    // The two named parameters are removed from both snapshots so the exact comparison covers only
    // the untouched ones.
    after.erase ("slam");
    after.erase ("outputGain");
    expected.erase ("slam");
    expected.erase ("outputGain");
    EXPECT_EQ (after, expected); // exact: no value moved by a rounding step
}

TEST_F (PresetLibraryTest, LoadingNeverChangesTheBypass)
{
    for (const float bypass : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (bypass);
        setPlainValue (state, "bypassOn", bypass);
        // The file always asks for the opposite bypass (0 when bypass is on, 1 when off); mix set
        // to 40 shows the rest of the file was applied.
        const auto file = writePreset ("User/Bypass.sarn", juce::String ("<KESTAParams><PARAM id=\"bypassOn\" value=\"")
                                                               + (bypass > 0.5f ? "0" : "1")
                                                               + "\"/><PARAM id=\"mix\" value=\"40\"/></KESTAParams>");
        ASSERT_TRUE (library.loadPresetFile (file));
        EXPECT_FLOAT_EQ (plainValue (state, "bypassOn"), bypass);
        EXPECT_FLOAT_EQ (plainValue (state, "mix"), 40.0f);
    }
}

TEST_F (PresetLibraryTest, FilesAreNotMigrated)
{
    // Without the version property 10 Hz stays 10 Hz here (the slot and host paths migrate).
    const auto file = writePreset ("User/Old.sarn", "<KESTAParams><PARAM id=\"outLowCutFreq\" value=\"10\"/>"
                                                    "<PARAM id=\"outHighCutFreq\" value=\"20000\"/></KESTAParams>");
    ASSERT_TRUE (library.loadPresetFile (file));
    EXPECT_FLOAT_EQ (plainValue (state, "outLowCutFreq"), 10.0f);
    EXPECT_FLOAT_EQ (plainValue (state, "outHighCutFreq"), 20000.0f);
}

// The table traces the cleaning rules. Blanks are trimmed and runs of whitespace, including
// non-ASCII spaces, become one blank. Path and reserved characters become blanks. Repeated
// extensions and trailing dots and blanks are stripped. Windows device names, with or without an
// extension and in any case, clean to empty. Near misses such as COM0, COM10 and CONSOLE survive,
// as do leading dots, inner dots, a tilde and accented letters.
TEST (PresetNames, CleansTypedNames)
{
    const std::pair<const char*, const char*> cases[] = {
        { "  My Preset.SARN  ", "My Preset" },
        { "a/b:c", "a b c" },
        { "one\ttwo", "one two" },
        { "one \t \n two", "one two" },
        { "one\xc2\xa0\xe3\x80\x80two", "one two" }, // no-break and ideographic spaces
        { "trailing. . .", "trailing" },
        { "x\"*<>?|\\y", "x y" },
        { "Foo.sarn.sarn", "Foo" },
        { "...", "" },
        { "", "" },
        { "   ", "" },
        { ".", "" },
        { "..", "" },
        { "CON", "" },
        { "con", "" },
        { "Nul.txt", "" },
        { "aux.sarn", "" },
        { "COM1", "" },
        { "lpt9.x", "" },
        { "COM\xc2\xb9", "" }, // superscript one: also a device name on Windows
        { "COM0", "COM0" },
        { "COM10", "COM10" },
        { "CONSOLE", "CONSOLE" },
        { ".hidden", ".hidden" },
        { "a..b", "a..b" },
        { "~Foo", "~Foo" },
        { "\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9" },
    };
    for (auto& [input, expected] : cases)
        EXPECT_EQ (sanitisePresetName (juce::String::fromUTF8 (input)), juce::String::fromUTF8 (expected)) << input;

    const auto seventy = juce::String::repeatedString ("abcdefghij", 7);
    // Seventy characters are cut to the first 64.
    EXPECT_EQ (sanitisePresetName (seventy), seventy.substring (0, 64));
    // Sixty letters plus "  ..  xyz" make 69 characters. The cut at 64 leaves the 60 letters
    // followed by "  ..", and trailing blanks and dots are then dropped, giving the 60 letters
    // alone.
    const auto cutAtBlanks = juce::String::repeatedString ("a", 60) + "  ..  xyz";
    EXPECT_EQ (sanitisePresetName (cutAtBlanks), juce::String::repeatedString ("a", 60));
    // 64 characters, not 64 bytes.
    const auto accented = juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 70);
    EXPECT_EQ (sanitisePresetName (accented).length(), 64);

    // At most 250 UTF-8 bytes, so that the name with ".sarn" fits the 255-byte file-name limit; the
    // cut falls between characters and drops a blank it leaves at the end.
    const auto guitar = juce::String::fromUTF8 ("\xf0\x9f\x8e\xb8"); // four bytes in UTF-8
    // Traced: 64 four-byte characters make 256 bytes, cut to 62 (248), since 63 would be 252. "a"
    // plus 63 makes 253, cut to "a" plus 62 (249). 62 plus a blank plus one more makes 253; the
    // cut leaves 62 and the blank (249), and the blank is dropped. "ab" plus 62 is exactly 250 and
    // stays.
    const std::pair<juce::String, juce::String> longInBytes[] = {
        { juce::String::repeatedString (guitar, 64), juce::String::repeatedString (guitar, 62) },
        { "a" + juce::String::repeatedString (guitar, 63), "a" + juce::String::repeatedString (guitar, 62) },
        { juce::String::repeatedString (guitar, 62) + " " + guitar, juce::String::repeatedString (guitar, 62) },
        { "ab" + juce::String::repeatedString (guitar, 62), "ab" + juce::String::repeatedString (guitar, 62) },
    };
    for (auto& [input, expected] : longInBytes)
    {
        SCOPED_TRACE (input.getNumBytesAsUTF8());
        const auto cleaned = sanitisePresetName (input);
        EXPECT_EQ (cleaned, expected);
        EXPECT_LE (cleaned.getNumBytesAsUTF8(), 250u);
    }
}

// The editor cleans a typed name and the library cleans it again: a second cleaning must change
// nothing, or the file written, the one asked about and the reference kept would part ways.
TEST (PresetNames, CleaningACleanedNameChangesNothing)
{
    const auto guitar = juce::String::fromUTF8 ("\xf0\x9f\x8e\xb8");
    // Inputs mix repeated and mixed-case extensions, blanks, tabs, form feeds and dots around
    // them, device names hidden behind extensions, and names whose extension lands near the
    // 64-character or 250-byte cuts, where a single pass could leave a fresh trailing extension,
    // dot or blank.
    const juce::String names[] = {
        "x .sarn.sarn.",
        "x\f.sarn.sarn.",
        "\f.sarn.sarn.",
        "Foo.sarn.sarn",
        "a . .sarn",
        "x.sarn. .sarn",
        "  Kick 9  ",
        "My:Preset.SARN",
        "Mine",
        ".sarn.sarn.sarn",
        "a..sarn",
        "x. . .SARN.sarn",
        "a .SaRn . sarn",
        "\t\tname\t.sarn\t",
        "a\t.\t.sarn",
        "one\t. .\ttwo .sarn..",
        "x:.sarn",
        "x/.sarn.sarn",
        juce::String::repeatedString ("a", 59) + ".sarn" + juce::String::repeatedString ("z", 10),
        juce::String::repeatedString ("a", 58) + " .sarn" + juce::String::repeatedString ("z", 10),
        juce::String::repeatedString ("abcdefghij", 7) + ".sarn",
        juce::String::repeatedString ("a", 60) + " . .sarn.sarn",
        juce::String::repeatedString (guitar, 61) + ".sarn" + guitar,
        "CON.sarn.sarn",
        "com1.txt.sarn",
        "LPT1 .sarn",
        "nul. .sarn",
        "aux.sarn.",
        "COM0.sarn.sarn",
    };
    for (const auto& name : names)
    {
        // Tabs and form feeds are escaped so the trace line shows them.
        SCOPED_TRACE (name.replace ("\t", "\\t").replace ("\f", "\\f"));
        const auto once = sanitisePresetName (name);
        EXPECT_EQ (sanitisePresetName (once), once);
        // A single pass must already leave no extension and no trailing blank or dot, not just be
        // stable under a second pass.
        EXPECT_FALSE (once.endsWithIgnoreCase (".sarn"));
        EXPECT_FALSE (once.endsWithChar (' ') || once.endsWithChar ('.'));
    }
}

TEST_F (PresetLibraryTest, ANameLongInBytesIsSaved)
{
    // 64 characters of four bytes each: accepted by the character cap, 261 bytes as a file name.
    const auto name = juce::String::repeatedString (juce::String::fromUTF8 ("\xf0\x9f\x8e\xb8"), 64);
    juce::String reference, path;
    // The save must apply the byte cap: the returned reference carries the cleaned name, and
    // getUserPresetFile on the raw name must point to the same path.
    const auto result = library.saveUserPreset (name, reference, path);
    EXPECT_EQ (result.code, 0) << result.message;
    EXPECT_EQ (reference, "User/" + sanitisePresetName (name));
    EXPECT_TRUE (juce::File (path).existsAsFile());
    EXPECT_EQ (library.getUserPresetFile (name).getFullPathName(), path);
    EXPECT_TRUE (library.loadPresetFile (library.resolvePresetFile (reference)));
}

TEST_F (PresetLibraryTest, SavesTheCurrentStateAsAUserPreset)
{
    setDistinctValues();
    // A property that is not a parameter, used to show the saved file leaves such state properties
    // out.
    state.state.setProperty ("isStateA", true, nullptr);

    juce::String reference, path;
    // Cleaning turns "  My/Preset.sarn " into "My Preset": blanks trimmed, the slash made a blank,
    // the extension dropped.
    const auto result = library.saveUserPreset ("  My/Preset.sarn ", reference, path);
    EXPECT_EQ (result.code, 0);
    EXPECT_EQ (result.message, "");
    EXPECT_EQ (reference, "User/My Preset");
    const auto file = root.getChildFile ("User/My Preset.sarn");
    EXPECT_EQ (path, file.getFullPathName());
    EXPECT_EQ (library.getUserPresetFile ("  My/Preset.sarn "), file);

    const auto text = file.loadFileAsString();
    // The checks pin the file layout: XML declaration, CRLF line ends, the KESTAParams root and
    // the version attribute. bypassOn is written even though loads ignore it.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<KESTAParams"));
    EXPECT_TRUE (text.endsWith ("</KESTAParams>\r\n"));
    EXPECT_FALSE (text.contains ("isStateA"));
    EXPECT_TRUE (text.contains ("filterOffSentinelsVersion=\"1\""));
    EXPECT_TRUE (text.contains ("\"bypassOn\""));

    // Saved and loaded into a fresh state: the same values.
    const auto saved = snapshotParameters (state);
    // A second host and library over the same folder stand in for a fresh instance reading the
    // saved preset.
    kesta::test::ParameterStateHost other;
    PresetLibrary otherLibrary (other.apvts, "KESTA", appData.get());
    ASSERT_TRUE (otherLibrary.loadPresetFile (otherLibrary.resolvePresetFile (reference)));
    auto loaded = snapshotParameters (other.apvts);
    for (auto& [id, value] : saved)
    {
        // bypassOn is skipped because loads never change it; the other values must round-trip
        // within a float tolerance.
        if (id != "bypassOn")
        {
            EXPECT_NEAR (loaded[id], value, 1.0e-6f) << id;
        }
    }

    // Saves go through a temporary file, and none may be left behind in User or its subfolders.
    EXPECT_TRUE (root.getChildFile ("User").findChildFiles (juce::File::findFiles, true, "*.tmp").isEmpty());
}

// Several instances saving the same name at once into a "User" folder that does not exist yet: each
// save succeeds and the file that stays is one of them, whole.
TEST_F (PresetLibraryTest, SavesRacingOverAFreshFolderAllSucceed)
{
    constexpr int instances = 8;
    std::vector<std::unique_ptr<kesta::test::ParameterStateHost>> hosts;
    std::vector<std::unique_ptr<PresetLibrary>> libraries;
    for (int i = 0; i < instances; ++i)
    {
        hosts.push_back (std::make_unique<kesta::test::ParameterStateHost>());
        // Each instance gets a distinct mix (10 to 17), so the surviving file shows which save won
        // and that it was written whole.
        setPlainValue (hosts.back()->apvts, "mix", (float) (10 + i));
        libraries.push_back (std::make_unique<PresetLibrary> (hosts.back()->apvts, "KESTA", appData.get()));
    }

    for (int round = 0; round < 4; ++round)
    {
        SCOPED_TRACE (round);
        // Removing User at the start of each round makes every save race to create the folder as
        // well as the file.
        ASSERT_TRUE (root.getChildFile ("User").deleteRecursively());
        std::vector<PresetResult> results (instances);
        kesta::test::runTogether (instances, [&] (int i) {
            juce::String reference, path;
            results[(size_t) i] = libraries[(size_t) i]->saveUserPreset ("Shared", reference, path);
        });

        for (const auto& result : results)
            EXPECT_EQ (result.code, 0) << result.message;
        ASSERT_TRUE (library.loadPresetFile (root.getChildFile ("User/Shared.sarn")));
        const auto mix = plainValue (state, "mix");
        // The value must be one of the instances' mixes, not a blend or a default; a single file
        // in User means no temporary files were left behind.
        EXPECT_TRUE (mix >= 10.0f && mix < 10.0f + instances) << mix;
        EXPECT_EQ (root.getChildFile ("User").getNumberOfChildFiles (juce::File::findFiles), 1);
    }
}

TEST_F (PresetLibraryTest, OverwriteReplacesTheWholeFile)
{
    // 25000 bytes of junk, so a save that wrote over the file in place without truncating it would
    // leave junk past the new text.
    const auto file = writePreset ("User/Mine.sarn", juce::String::repeatedString ("junk ", 5000));
    juce::String reference, path;
    ASSERT_EQ (library.saveUserPreset ("Mine", reference, path).code, 0);
    EXPECT_LT (file.getSize(), 2000);
    EXPECT_FALSE (file.loadFileAsString().contains ("junk"));
    EXPECT_EQ (root.getChildFile ("User").getNumberOfChildFiles (juce::File::findFiles), 1);
}

// A file system that takes fewer bytes than asked without reporting an error: the save fails and the
// preset it was to replace keeps every byte.
TEST_F (PresetLibraryTest, AWriteCutShortFailsAndKeepsTheOldPreset)
{
    juce::String reference, path;
    ASSERT_EQ (library.saveUserPreset ("Keep", reference, path).code, 0);
    const juce::File file (path);
    juce::MemoryBlock before;
    ASSERT_TRUE (file.loadFileAsData (before));
    // The saved preset must exceed the 200-byte limit below, or the short write would not happen.
    ASSERT_GT (before.getSize(), 200u);

    setPlainValue (state, "slam", 77.0f);
    PresetResult result;
    {
        // The limit holds only inside this scope, so the checks after it read and compare files
        // without it.
        const kesta::test::FileSizeLimit limit (200);
        ASSERT_TRUE (limit.isActive());
        result = library.saveUserPreset ("Keep", reference, path);
    }
    // Code 5 is the temporary-file write failure; both outputs are cleared, and the old preset
    // keeps every byte with no temporary file left.
    EXPECT_EQ (result.code, 5);
    EXPECT_EQ (result.message, "Failed while writing temporary preset file.");
    EXPECT_TRUE (reference.isEmpty());
    EXPECT_TRUE (path.isEmpty());

    juce::MemoryBlock after;
    ASSERT_TRUE (file.loadFileAsData (after));
    EXPECT_EQ (after, before);
    EXPECT_EQ (root.getChildFile ("User").getNumberOfChildFiles (juce::File::findFiles), 1); // no temporary file
}

TEST_F (PresetLibraryTest, TheFileAskedAboutIsTheFileWritten)
{
    // "Foo.sarn.sarn" cleans to "Foo": the overwrite question must be asked about the file of "Foo",
    // exactly that file is written, and the reference kept loads it.
    const auto existing = writePreset ("User/Foo.sarn", "old");
    // getUserPresetFile cleans the name the same way saveUserPreset does, so the overwrite
    // question and the write name one file.
    const auto asked = library.getUserPresetFile ("Foo.sarn.sarn");
    EXPECT_EQ (asked, existing);

    juce::String reference, path;
    ASSERT_EQ (library.saveUserPreset ("Foo.sarn.sarn", reference, path).code, 0);
    EXPECT_EQ (reference, "User/Foo");
    EXPECT_EQ (path, asked.getFullPathName());
    EXPECT_EQ (library.resolvePresetFile (reference), asked);
    EXPECT_EQ (root.getChildFile ("User").getNumberOfChildFiles (juce::File::findFiles), 1);

    // Tilde names must stay literal file names under User and never expand to a home folder.
    const std::pair<const char*, const char*> names[] = {
        { "~Foo", "User/~Foo.sarn" }, { "~", "User/~.sarn" }, { "~root", "User/~root.sarn" }, { "Plain", "User/Plain.sarn" },
    };
    for (auto& [name, expected] : names)
    {
        SCOPED_TRACE (name);
        const auto target = library.getUserPresetFile (name);
        EXPECT_EQ (relative (target), expected);
        ASSERT_EQ (library.saveUserPreset (name, reference, path).code, 0);
        EXPECT_EQ (path, target.getFullPathName());
        EXPECT_TRUE (target.existsAsFile());
    }
}

TEST_F (PresetLibraryTest, SavingReportsEachFailure)
{
    struct Case
    {
        const char* name;
        int code;
        const char* message;
    };
    // A folder in the place of the preset file fails for root too.
    const auto obstacle = root.getChildFile ("User/Taken.sarn");
    ASSERT_TRUE (obstacle.getChildFile ("inside.txt").create().wasOk());

    // Names that clean to empty give code 1 with the empty-name message; "a..b" survives cleaning
    // but its path is refused, also with code 1; the blocked target gives code 6. Each failure
    // clears the reference and path preset to "stale".
    const Case cases[] = {
        { "", 1, "Preset name cannot be empty." },
        { " .sarn ", 1, "Preset name cannot be empty." },
        { "CON", 1, "Preset name cannot be empty." },
        { "a..b", 1, "Invalid user preset path." },
        { "Taken", 6, "Failed to replace preset target with temporary file." },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::String reference ("stale"), path ("stale");
        const auto result = library.saveUserPreset (c.name, reference, path);
        EXPECT_EQ (result.code, c.code);
        EXPECT_EQ (result.message, c.message);
        EXPECT_TRUE (reference.isEmpty());
        EXPECT_TRUE (path.isEmpty());
    }
    EXPECT_TRUE (obstacle.getChildFile ("inside.txt").existsAsFile());
    // The count looks only at files directly in User, so the obstacle folder is not counted; zero
    // shows no failed save left a temporary file.
    EXPECT_EQ (root.getChildFile ("User").getNumberOfChildFiles (juce::File::findFiles), 0);

    // The "User" folder replaced by a file: its folder cannot be created.
    const auto user = root.getChildFile ("User");
    ASSERT_TRUE (user.deleteRecursively());
    // A plain file named User leaves the parent folder impossible to create; code 2 follows, and
    // the file is left untouched.
    ASSERT_TRUE (user.replaceWithText ("not a folder"));
    juce::String reference, path;
    const auto noFolder = library.saveUserPreset ("Mine", reference, path);
    EXPECT_EQ (noFolder.code, 2);
    EXPECT_EQ (noFolder.message, "Failed to create preset parent directory.");
    EXPECT_EQ (user.loadFileAsString(), "not a folder");
}

TEST_F (PresetLibraryTest, SavingOverAReadOnlyPresetIsRefused)
{
    // Root can usually write read-only files, so the refusal would not be tested.
    if (runningAsRoot())
        GTEST_SKIP() << "root may write read-only files";

    const auto file = writePreset ("User/Locked.sarn", "locked");
    ASSERT_TRUE (file.setReadOnly (true));
    juce::String reference, path;
    const auto result = library.saveUserPreset ("Locked", reference, path);
    // Code 3 means the write-access check on the target refused it before anything was written.
    EXPECT_EQ (result.code, 3);
    EXPECT_EQ (result.message, "Write access denied for preset target.");
    EXPECT_EQ (file.loadFileAsString(), "locked");
}

// A delete removes exactly the file that a load of the same reference reads, and only inside "User":
// never a file beside it that the user did not see loaded, never a factory or root-level file.
TEST_F (PresetLibraryTest, ADeleteRemovesTheUserPresetALoadReadsAndNothingElse)
{
    // "X .sarn" beside "X.sarn" checks that a delete follows the load's trimming, and the two
    // root-level files are loadable by bare name but are not user presets.
    const char* files[] = { "User/X.sarn", "User/X .sarn", "User/Solo.sarn", "User/Sub/Deep.sarn", "Old.sarn",
                            "Mine.sarn" };
    const struct
    {
        const char* reference;
        const char* removed; // nullptr: refused, nothing removed
    } cases[] = {
        { "User/X", "User/X.sarn" },
        { "User/X .sarn", "User/X.sarn" }, // loads "X.sarn", not "X .sarn"
        { "User/X .SARN", "User/X.sarn" },
        { "  user\\X ", "User/X.sarn" },
        { "Solo", "User/Solo.sarn" }, // a bare name loads the user preset first
        { "/User/Solo", "User/Solo.sarn" },
        { "User/Sub/Deep.sarn", "User/Sub/Deep.sarn" },
        { "Old", nullptr }, // a root-level file is no user preset
        { "Mine", nullptr },
        { "Factory/Default", nullptr },
        { "Bass/Pick Attack", nullptr },
        { "User/Absent", nullptr },
        { "User/Sub", nullptr },
        { "User/../Factory/Default", nullptr },
        { "Factory/../User/X", nullptr },
        { "", nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.reference);
        // All files are rewritten before each case, so a delete made by an earlier case does not
        // hide what a later one removes.
        for (auto* path : files)
            writePreset (path, path);

        const auto expected = c.removed != nullptr ? root.getChildFile (c.removed) : juce::File();
        // userPresetLoadedBy must name the same file that the delete then removes, or the empty
        // file when the delete is refused.
        EXPECT_EQ (relative (library.userPresetLoadedBy (c.reference)), relative (expected));
        EXPECT_EQ (library.deleteUserPreset (c.reference), c.removed != nullptr);
        for (auto* path : files)
            EXPECT_EQ (root.getChildFile (path).existsAsFile(), c.removed == nullptr || juce::String (path) != c.removed) << path;
        EXPECT_TRUE (root.getChildFile ("Factory/Default.sarn").existsAsFile());
    }
}
} // namespace
