// "<" and ">" in a real window over the installed factory set: past preset files that do not load, on
// from the entry of the file a restored project's reference loads, on from the place of a preset whose
// file has gone, and over the presets on disk as they are at the click, whoever saved, added or deleted
// them since the editor opened.
#include "EditorActionsFixture.h"

#include <functional>

#include <unistd.h>

namespace kesta::test::actions
{
namespace
{
// The factory entries between which a user's file sorts, first "User/..." ones included.
constexpr const char* lastBeforeUser = "Mix Bus/Parallel Glue";
constexpr const char* firstAfterUser = "Vocals/Backing Glue";
// A user preset: as "User/Air" it sorts between them, while the bare "Air" sorts before every entry.
constexpr const char* userPresetName = "Air";

void clickAndAnswerNotices (EditorActionsWindow& ui, BarButton& button, juce::StringArray& notices)
{
    ui.click (button);
    while (auto* notice = ui.confirmDialog())
    {
        notices.add (notice->titleLabel.getText());
        if (! ui.answer ("OK"))
            return;
    }
}
} // namespace

// One damaged file must not keep a user from every preset after it: each click on a preset that does
// not load says so, leaves the live preset as it was, and the next click goes on beyond it.
TEST_F (EditorActionsTest, StepsGetPastPresetsThatDoNotLoad)
{
    const auto user = presetsRoot().getChildFile ("User");
    ASSERT_TRUE (user.getChildFile ("Broken.sarn").replaceWithText ("<not a preset/>"));
    ASSERT_TRUE (user.getChildFile ("Empty.sarn").create());
    ASSERT_EQ (symlink ("Missing.sarn", user.getChildFile ("Dangling.sarn").getFullPathName().toRawUTF8()), 0);

    const struct
    {
        const char* from;
        int direction;
        const char* to;
    } cases[] = { { lastBeforeUser, 1, firstAfterUser }, { firstAfterUser, -1, lastBeforeUser } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.direction > 0 ? ">" : "<");
        ASSERT_TRUE (ui.editor().loadPreset (c.from));
        const auto slam = plainValue (ui.processor, ParameterIds::slam);
        auto& button = c.direction > 0 ? Access::nextPresetButton (ui.editor()) : Access::prevPresetButton (ui.editor());

        for (int failure = 1; failure <= 3; ++failure)
        {
            SCOPED_TRACE (failure);
            juce::StringArray notices;
            clickAndAnswerNotices (ui, button, notices);
            EXPECT_EQ (notices.joinIntoString (", "), "Preset not loaded");
            EXPECT_EQ (ui.liveRef(), c.from);
            EXPECT_FLOAT_EQ (plainValue (ui.processor, ParameterIds::slam), slam);
        }

        juce::StringArray notices;
        clickAndAnswerNotices (ui, button, notices);
        EXPECT_TRUE (notices.isEmpty()) << notices.joinIntoString (", ");
        EXPECT_EQ (ui.liveRef(), c.to);
    }
}

// A project stores the live reference as text, and a load accepts several forms of one preset: after
// the restore, "<" and ">" go on from the entry of the file that the stored form loads.
TEST_F (EditorActionsTest, StepsGoOnFromTheEntryOfTheFileARestoredReferenceLoads)
{
    writePreset (userPresetFile ("Solo"), 42.0f);
    ui.editor().rescanPresetList();
    ASSERT_TRUE (ui.editor().loadPreset ("User/Solo"));
    const auto& list = Access::presetList (ui.editor());
    const auto n = (int) list.size();
    const auto solo = findPresetEntry (list, "User/Solo", presetsRoot());
    ASSERT_GE (solo, 0);
    const auto after = list[(size_t) ((solo + 1) % n)].id, before = list[(size_t) ((solo + n - 1) % n)].id;

    for (const auto* stored : { "Solo", "User\\Solo", "/User/Solo", "User/Solo.sarn", "User/Solo " })
    {
        SCOPED_TRACE (stored);
        for (const auto direction : { 1, -1 })
        {
            restoreWithSlotAReference (ui.processor, stored);
            ASSERT_TRUE (waitUntil ([&] { return Access::slotPresetRef (ui.editor(), 0) == stored; }));

            ui.click (direction > 0 ? Access::nextPresetButton (ui.editor()) : Access::prevPresetButton (ui.editor()));
            EXPECT_EQ (ui.liveRef(), direction > 0 ? after : before);
            EXPECT_EQ (Access::dialogCount (ui.editor()), 0);
        }
    }
}

// The live preset's file goes after it was loaded (by hand, or deleted in another instance), or the file
// a step failed on is then removed: "<" and ">" go on to the neighbours of its place in the list, also
// when a restored project names it by its bare name.
TEST_F (EditorActionsTest, StepsFromAPresetWhoseFileHasGoneGoOnFromItsPlace)
{
    const auto removedByHand = [] { return userPresetFile (userPresetName).deleteFile(); };
    const auto deletedInAnotherInstance = [] {
        KestaAudioProcessor other;
        return other.getPresetLibrary().deleteUserPreset (juce::String ("User/") + userPresetName);
    };
    const struct
    {
        const char* name;
        std::function<bool()> remove;
        bool failedStepFirst;
        bool restoredAsBareName;
    } cases[] = {
        { "the live preset removed by hand", removedByHand, false, false },
        { "the live preset deleted in another instance", deletedInAnotherInstance, false, false },
        { "a preset that failed to load, then removed", removedByHand, true, false },
        { "the live preset restored as its bare name, then removed by hand", removedByHand, false, true },
    };

    for (const auto& c : cases)
        for (const auto direction : { 1, -1 })
        {
            SCOPED_TRACE (juce::String (c.name) + (direction > 0 ? ", >" : ", <"));
            auto& button = direction > 0 ? Access::nextPresetButton (ui.editor()) : Access::prevPresetButton (ui.editor());
            const auto* beside = direction > 0 ? firstAfterUser : lastBeforeUser;
            if (c.failedStepFirst)
            {
                ASSERT_TRUE (userPresetFile (userPresetName).replaceWithText ("<not a preset/>"));
                ASSERT_TRUE (ui.editor().loadPreset (direction > 0 ? lastBeforeUser : firstAfterUser));
                juce::StringArray notices;
                clickAndAnswerNotices (ui, button, notices);
                ASSERT_EQ (notices.joinIntoString (", "), "Preset not loaded");
            }
            else
            {
                writePreset (userPresetFile (userPresetName), 42.0f);
                ASSERT_TRUE (ui.editor().loadPreset (juce::String ("User/") + userPresetName));
            }
            if (c.restoredAsBareName)
            {
                restoreWithSlotAReference (ui.processor, userPresetName);
                ASSERT_TRUE (waitUntil ([&] { return Access::slotPresetRef (ui.editor(), 0) == userPresetName; }));
            }

            ASSERT_TRUE (c.remove());
            ui.click (button);
            EXPECT_EQ (ui.liveRef(), beside);
            EXPECT_EQ (Access::dialogCount (ui.editor()), 0);
        }
}

// Another instance saves a preset, the user adds and removes files by hand: the menu, when it opens,
// and "<" and ">", when clicked, see the folder as it is then.
TEST_F (EditorActionsTest, TheListFollowsPresetsSavedAddedOrDeletedElsewhere)
{
    // Saved by another instance of this process, added by hand.
    {
        KestaAudioProcessor other;
        juce::String reference, path;
        ASSERT_EQ (other.getPresetLibrary().saveUserPreset ("Aaa", reference, path).code, 0);
    }
    writePreset (userPresetFile ("Aab"), 17.0f);

    const auto stepsFrom = [this] (const char* from) {
        ui.editor().loadPreset (from);
        juce::StringArray reached;
        for (int i = 0; i < 3; ++i)
        {
            ui.click (Access::nextPresetButton (ui.editor()));
            reached.add (ui.liveRef());
        }
        return reached.joinIntoString (", ");
    };
    const auto menuHas = [this] (const char* reference) {
        const auto opened = ui.openPresetMenu();
        const auto found = opened && ui.visibleRowIndex ([reference] (const PresetBrowserRow& row) {
            return row.kind == PresetBrowserRow::preset && row.id == reference;
        }) >= 0;
        ui.clickBackground();
        waitUntil ([this] { return ui.presetMenu() == nullptr; });
        return found;
    };

    EXPECT_TRUE (menuHas ("User/Aaa"));
    EXPECT_TRUE (menuHas ("User/Aab"));
    EXPECT_EQ (stepsFrom (lastBeforeUser), "User/Aaa, User/Aab, " + juce::String (firstAfterUser));

    ASSERT_TRUE (userPresetFile ("Aaa").deleteFile());
    EXPECT_FALSE (menuHas ("User/Aaa"));
    EXPECT_EQ (stepsFrom (lastBeforeUser).upToFirstOccurrenceOf (",", false, false), "User/Aab");
    EXPECT_EQ (Access::dialogCount (ui.editor()), 0);
}
} // namespace kesta::test::actions
