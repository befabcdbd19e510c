// The preset browser: menu heights as categories open and close, the shared expanded state, the
// first scroll to the current preset, clicks that call back once and close once (also when the
// owner deletes the browser on the way), the install warning, and wheel events relayed by the rows.
#include "presets/FactoryPresetInstaller.h"
#include "ui/dialog/PresetCalloutContent.h"
#include "../widgets/SyntheticMouse.h"

#include <gtest/gtest.h>

namespace
{
using Row = PresetBrowserRow;

// The flag is set by the factory installation itself: a run into an unusable folder has problems,
// a run that writes its marker has none.
void setFactoryInstallProblems (bool problems)
{
    // An empty entry table is enough, since this run only has to fail.
    if (problems)
    {
        installShippedPresets (juce::File ("/nonexistent-kesta-folder/presets"), {});
        return;
    }

    // A one-entry table installed into a fresh temporary folder gives a run that succeeds. The
    // folder is removed afterwards so no installed files stay behind.
    juce::Array<ShippedPresetEntry> onePreset;
    onePreset.add (buildShippedPresetTable()[0]);

    // TemporaryFile only names a path and does not create it, so the path is made into a directory
    // before the install writes into it.
    const juce::TemporaryFile folder;
    folder.getFile().createDirectory();
    installShippedPresets (folder.getFile(), onePreset);
    folder.getFile().deleteRecursively();
}
using SarnDialog::PresetCalloutContent;

// Builds rows in the form the browser receives them. Each category gives one header keyed
// "Factory/<name>" with an upper-case label, then count preset rows with ids "Factory/<name>/<i>",
// and only the preset whose id equals current is marked. A separator, a save row and a delete row
// always close the list. For example, { "Drums", 2 } gives DRUMS, Drums 0, Drums 1 and then the
// three closing rows.
std::vector<Row> categories (std::initializer_list<std::pair<const char*, int>> sizes, juce::String current = {})
{
    std::vector<Row> rows;

    for (const auto& [name, count] : sizes)
    {
        rows.push_back ({ Row::header, juce::String ("Factory/") + name, juce::String (name).toUpperCase(), false });

        for (int i = 0; i < count; ++i)
        {
            const auto id = juce::String ("Factory/") + name + "/" + juce::String (i);
            rows.push_back ({ Row::preset, id, juce::String (name) + " " + juce::String (i), id == current });
        }
    }

    rows.push_back ({ Row::separator, {}, {}, false });
    rows.push_back ({ Row::savePreset, {}, {}, false });
    rows.push_back ({ Row::deletePreset, {}, {}, false });
    return rows;
}

// Searches only the visible rows, so presets of a collapsed category give −1. The id is matched
// only when one is given, and otherwise the first row of that kind is returned.
int rowIndex (const PresetCalloutContent& content, int kind, const juce::String& id = {})
{
    const auto& rows = content.getVisibleRows();

    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].kind == kind && (id.isEmpty() || rows[i].id == id))
            return (int) i;

    return -1;
}

class BrowserTest : public ::testing::Test
{
protected:
    // Each callback appends a word to log, so tests check both which callbacks ran and in what
    // order. Every browser starts at (10, 20) with a size of 240 by 288.
    std::unique_ptr<PresetCalloutContent> make (std::vector<Row> rows, bool canDelete = true,
                                                std::map<juce::String, bool>* expanded = nullptr)
    {
        auto content = std::make_unique<PresetCalloutContent> (
            std::move (rows), [this] (const juce::String& id) { log.add ("chosen " + id); }, [this] { log.add ("save"); },
            [this] { log.add ("delete"); }, canDelete, expanded, [this] { log.add ("close"); });
        content->setBounds (10, 20, 240, 288);
        return content;
    }

    // Clicks at (20, 10) in the list, with the row index passed straight through; tests use this
    // to try invalid indices as well.
    void click (PresetCalloutContent& content, int row)
    {
        content.listBoxItemClicked (row, testmouse::event (content.getList(), { 20.0f, 10.0f }));
    }

    // Clears the install-problems flag after each test so a test that sets it does not change
    // later ones.
    void TearDown() override { setFactoryInstallProblems (false); }

    juce::StringArray log;
};

// Two categories of five presets plus two headers and three closing rows make 15 rows. The height
// is 28 per row plus 8 for at most 10 rows: ten or more rows give 10 × 28 + 8 = 288, and five rows
// give 5 × 28 + 8 = 148. Collapsing Drums removes 5 rows, and collapsing Keys leaves the two
// headers and the three closing rows.
TEST_F (BrowserTest, HeightFollowsVisibleRowsUpToTen)
{
    auto content = make (categories ({ { "Drums", 5 }, { "Keys", 5 } }));
    EXPECT_EQ (content->getNumRows(), 15);
    EXPECT_EQ (content->getHeight(), 288);

    click (*content, rowIndex (*content, Row::header, "Factory/Drums"));
    EXPECT_EQ (content->getNumRows(), 10);
    EXPECT_EQ (content->getHeight(), 288);

    click (*content, rowIndex (*content, Row::header, "Factory/Keys"));
    EXPECT_EQ (content->getNumRows(), 5);
    EXPECT_EQ (content->getHeight(), 148);
    EXPECT_EQ (content->getBounds(), juce::Rectangle<int> (10, 20, 240, 148)) << "top-left corner and width kept";

    content->anchorWidth = 300;
    // Re-expanding Keys brings back 10 rows and so a height of 288, and the width is now taken
    // from anchorWidth, which is 300.
    click (*content, rowIndex (*content, Row::header, "Factory/Keys"));
    EXPECT_EQ (content->getBounds(), juce::Rectangle<int> (10, 20, 300, 288)) << "the owner's width when given";
}

// With 28-pixel rows, the header's index × 28 is the scroll position that puts the clicked header
// at the top. A header click collapses or expands its category and leaves no row selected.
TEST_F (BrowserTest, HeaderClickTogglesScrollsToItAndDeselects)
{
    auto content = make (categories ({ { "Drums", 12 }, { "Keys", 12 }, { "Pads", 12 } }));
    const auto keys = rowIndex (*content, Row::header, "Factory/Keys");

    click (*content, keys);
    EXPECT_FALSE (content->isCategoryExpanded ("Factory/Keys"));
    EXPECT_EQ (content->getList().getViewport()->getViewPositionY(), keys * 28) << "the clicked header at the top";
    EXPECT_EQ (content->getList().getNumSelectedRows(), 0);
    EXPECT_EQ (rowIndex (*content, Row::preset, "Factory/Keys/0"), -1);

    click (*content, keys);
    EXPECT_TRUE (content->isCategoryExpanded ("Factory/Keys"));
    EXPECT_EQ (rowIndex (*content, Row::preset, "Factory/Keys/0"), keys + 1);
}

// The owner's map is filled at construction: unknown keys are added as expanded, while known keys
// keep their value. A header with an empty id is keyed by its label. Two headers with the same key
// collapse together. Because the map outlives the first browser, the reopened browser keeps Drums
// collapsed.
TEST_F (BrowserTest, ExpandedStateIsSharedAndKeptByTheOwner)
{
    std::map<juce::String, bool> expanded { { "Factory/Keys", false } };
    auto rows = categories ({ { "Drums", 2 }, { "Keys", 2 } });
    rows.push_back ({ Row::header, {}, "LOOSE", false }); // keyed by its label
    rows.push_back ({ Row::preset, "User/Loose", "Loose", false });
    rows.push_back ({ Row::header, "Factory/Drums", "DRUMS AGAIN", false });
    rows.push_back ({ Row::preset, "Factory/Drums/9", "Drums 9", false });

    {
        auto content = make (rows, true, &expanded);
        EXPECT_TRUE (expanded.at ("Factory/Drums")) << "a new key is added as expanded";
        EXPECT_TRUE (expanded.at ("LOOSE"));
        EXPECT_FALSE (content->isCategoryExpanded ("Factory/Keys")) << "a known key keeps its value";
        EXPECT_EQ (rowIndex (*content, Row::preset, "Factory/Keys/0"), -1);

        click (*content, rowIndex (*content, Row::header, "Factory/Drums"));
        EXPECT_EQ (rowIndex (*content, Row::preset, "Factory/Drums/0"), -1);
        EXPECT_EQ (rowIndex (*content, Row::preset, "Factory/Drums/9"), -1) << "two headers with one key share it";
    }

    auto reopened = make (rows, true, &expanded);
    EXPECT_FALSE (reopened->isCategoryExpanded ("Factory/Drums")) << "the owner's map keeps the choice";
    EXPECT_NE (rowIndex (*reopened, Row::preset, "User/Loose"), -1);
}

// The first layout puts the row above the current preset at the top, so the top row is the current
// preset's visible row minus 1. Drums/19 is visible row 20, so row 19 is on top at 19 × 28 = 532
// pixels. Drums/0 is row 1, which leaves the view at 0. The current preset's row is also selected.
TEST_F (BrowserTest, FirstLayoutScrollsSoTheRowAboveTheCurrentPresetIsOnTop)
{
    struct Case
    {
        const char* current;
        int expectedTopRow;
    };

    // Visible rows: 0 header, 1..30 presets.
    for (const auto& c : { Case { "Factory/Drums/0", 0 }, Case { "Factory/Drums/19", 19 }, Case { "Factory/Drums/1", 1 } })
    {
        SCOPED_TRACE (c.current);
        auto content = make (categories ({ { "Drums", 30 } }, c.current));
        const auto currentRow = rowIndex (*content, Row::preset, c.current);
        EXPECT_EQ (content->getList().getViewport()->getViewPositionY(), c.expectedTopRow * 28);
        EXPECT_TRUE (content->getList().isRowSelected (currentRow));
    }

    auto atTop = make (categories ({ { "Drums", 30 } }, "Factory/Drums/0"));
    EXPECT_EQ (atTop->getList().getViewport()->getViewPositionY(), 0) << "current preset at visible row 1";
}

// Preset, save and delete rows each run their own callback and then request the close once, in
// that order. The separator and an index past the end (999) do nothing.
TEST_F (BrowserTest, ChoosingAPresetCallsBackOnceAndClosesOnce)
{
    auto content = make (categories ({ { "Drums", 3 } }));
    click (*content, rowIndex (*content, Row::preset, "Factory/Drums/2"));
    EXPECT_EQ (log.joinIntoString (", "), "chosen Factory/Drums/2, close");

    log.clear();
    click (*content, rowIndex (*content, Row::savePreset));
    EXPECT_EQ (log.joinIntoString (", "), "save, close");

    log.clear();
    click (*content, rowIndex (*content, Row::deletePreset));
    EXPECT_EQ (log.joinIntoString (", "), "delete, close");

    log.clear();
    click (*content, rowIndex (*content, Row::separator));
    click (*content, 999);
    EXPECT_TRUE (log.isEmpty());
}

// With canDelete false, a click on delete only closes. Painted as selected, the row stays
// transparent at (30, 4), while an enabled delete row paints 0xff1c1c1c there. The 232 by 28 image
// matches the list width and the row height.
TEST_F (BrowserTest, DisabledDeleteOnlyClosesAndIsDrawnDark)
{
    auto content = make (categories ({ { "Drums", 3 } }), false);
    const auto row = rowIndex (*content, Row::deletePreset);
    click (*content, row);
    EXPECT_EQ (log.joinIntoString (", "), "close");

    const auto paintRow = [&] (PresetCalloutContent& c, bool selected) {
        juce::Image image (juce::Image::ARGB, 232, 28, true);
        juce::Graphics g (image);
        c.paintListBoxItem (row, g, 232, 28, selected);
        return image;
    };

    EXPECT_EQ (paintRow (*content, true).getPixelAt (30, 4).getAlpha(), 0) << "no dark background when disabled";

    auto enabled = make (categories ({ { "Drums", 3 } }), true);
    EXPECT_EQ (paintRow (*enabled, true).getPixelAt (30, 4), juce::Colour (0xff1c1c1c));
}

// The choice callback destroys the browser. The browser must not touch itself after that call, so
// no close request follows. Row 1 is Drums/0, because row 0 is the Drums header.
TEST_F (BrowserTest, OwnerMayDeleteTheBrowserFromTheCallback)
{
    std::unique_ptr<PresetCalloutContent> content;
    content = std::make_unique<PresetCalloutContent> (
        categories ({ { "Drums", 3 } }),
        [&] (const juce::String& id) {
            log.add ("chosen " + id);
            content.reset();
        },
        nullptr, nullptr, true, nullptr, [this] { log.add ("close"); });
    content->setBounds (0, 0, 240, 288);

    content->listBoxItemClicked (1, testmouse::event (content->getList(), { 20.0f, 10.0f }));
    EXPECT_EQ (content, nullptr);
    EXPECT_EQ (log.joinIntoString (", "), "chosen Factory/Drums/0") << "no close request from a deleted browser";
}

// Without install problems, the list fills the inner area inset by 4 pixels, 232 by 280. With
// problems, a warning sits at the top of that area and the list takes what is left, while the menu
// keeps its height. The warning takes at most half the inner height: 280 / 2 = 140, and at 240 by
// 40 the inner height is 32, so 16. After the flag is cleared, the next resize hides the warning.
TEST_F (BrowserTest, InstallWarningTakesAtMostHalfTheInnerHeight)
{
    setFactoryInstallProblems (false);
    auto plain = make (categories ({ { "Drums", 20 } }));
    EXPECT_FALSE (plain->isWarningShown());
    EXPECT_EQ (plain->getList().getBounds(), juce::Rectangle<int> (4, 4, 232, 280));

    setFactoryInstallProblems (true);
    ASSERT_TRUE (factoryPresetInstallHadProblems());
    auto warned = make (categories ({ { "Drums", 20 } }));
    ASSERT_TRUE (warned->isWarningShown());
    const auto warning = warned->getWarningBounds();
    EXPECT_EQ (warning.getPosition(), juce::Point<int> (4, 4));
    EXPECT_GT (warning.getHeight(), 0);
    EXPECT_LE (warning.getHeight(), 140);
    EXPECT_EQ (warned->getList().getBounds(), juce::Rectangle<int> (4, 4 + warning.getHeight(), 232, 280 - warning.getHeight()));
    EXPECT_EQ (warned->getHeight(), 288) << "the menu itself does not grow";

    warned->setSize (240, 40);
    EXPECT_LE (warned->getWarningBounds().getHeight(), 16) << "half of a 32 px inner height";

    setFactoryInstallProblems (false);
    ASSERT_FALSE (factoryPresetInstallHadProblems());
    warned->setSize (240, 288);
    EXPECT_FALSE (warned->isWarningShown());
}

// A wheel event whose component is a row is ignored by the list, while an event on the list itself
// scrolls it. If the viewed component has no children, the holder itself stands in for a row.
TEST_F (BrowserTest, WheelEventsRelayedFromTheRowsAreIgnored)
{
    auto content = make (categories ({ { "Drums", 30 } }));
    auto& list = content->getList();
    auto* rowHolder = list.getViewport()->getViewedComponent();
    ASSERT_NE (rowHolder, nullptr);
    auto* rowComponent = rowHolder->getNumChildComponents() > 0 ? rowHolder->getChildComponent (0) : rowHolder;

    // The scroll bar tells the viewport asynchronously.
    const auto pump = [] { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); };

    list.mouseWheelMove (testmouse::event (*rowComponent, { 10.0f, 10.0f }, juce::ModifierKeys()), testmouse::notch (-0.2f));
    pump();
    EXPECT_EQ (list.getViewport()->getViewPositionY(), 0) << "the viewport already scrolled on this event";

    list.mouseWheelMove (testmouse::event (list, { 10.0f, 10.0f }, juce::ModifierKeys()), testmouse::notch (-0.2f));
    pump();
    EXPECT_GT (list.getViewport()->getViewPositionY(), 0) << "events on the list itself still scroll";
}

// The hover row is (y + scroll offset) / 28: 60 / 28 gives row 2, and with the view scrolled by
// 56, (60 + 56) / 28 = 4.14 gives row 4. A point left of the list (x = −3) and a mouse exit both
// clear it to −1.
TEST_F (BrowserTest, HoverFollowsTheRowUnderTheMouse)
{
    auto content = make (categories ({ { "Drums", 30 } }));
    auto& list = content->getList();

    list.mouseMove (testmouse::event (list, { 20.0f, 60.0f }, juce::ModifierKeys()));
    EXPECT_EQ (list.hoverRow, 2);

    list.getViewport()->setViewPosition (0, 56);
    list.mouseMove (testmouse::event (list, { 20.0f, 60.0f }, juce::ModifierKeys()));
    EXPECT_EQ (list.hoverRow, 4) << "the scroll offset counts";

    list.mouseMove (testmouse::event (list, { -3.0f, 60.0f }, juce::ModifierKeys()));
    EXPECT_EQ (list.hoverRow, -1);

    list.mouseMove (testmouse::event (list, { 20.0f, 60.0f }, juce::ModifierKeys()));
    list.mouseExit (testmouse::event (list, { 20.0f, 60.0f }, juce::ModifierKeys()));
    EXPECT_EQ (list.hoverRow, -1);
}
} // namespace
