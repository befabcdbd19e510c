// The preset menu in a real window: its rows and heights as categories collapse, its place under the
// display, Delete's enabled state, closing by a display click (with the short re-open block), by
// Escape and from other threads.
#include "EditorActionsFixture.h"

#include "ui/style/ToolkitClock.h"

#include <thread>

namespace kesta::test::actions
{
namespace
{
const juce::Identifier menuHoverLock ("menuHoverLock");

std::array<BarButton*, 3> topBarButtons (KestaAudioProcessorEditor& editor)
{
    return { &Access::prevPresetButton (editor), &Access::presetDisplay (editor), &Access::nextPresetButton (editor) };
}

struct MenuSizes
{
    size_t rows;
    int height;
};

MenuSizes menuSizes (EditorActionsWindow& ui)
{
    const auto* box = ui.presetMenu();
    const auto* browser = ui.browser();
    EXPECT_EQ (box->getHeight(), browser->getHeight()) << "the call-out is exactly the browser's size";
    return { browser->getVisibleRows().size(), browser->getHeight() };
}
} // namespace

TEST_F (EditorActionsTest, MenuOverThePresetListFolderShrinksBelowTheDisplayAsItsCategoriesCollapse)
{
    replacePresetsWithListFolder();
    ui.editor().rescanPresetList();
    ASSERT_TRUE (ui.openPresetMenu());

    auto sizes = menuSizes (ui);
    EXPECT_EQ (sizes.rows, 16u);
    EXPECT_EQ (sizes.height, 288);

    // Level with "<", 6 px below the display, as wide as "<" to ">"; no arrow, no frame.
    auto& prev = Access::prevPresetButton (ui.editor());
    auto& next = Access::nextPresetButton (ui.editor());
    const juce::Rectangle<int> expected (prev.getX(), Access::presetDisplay (ui.editor()).getBottom() + 6,
                                         next.getRight() - prev.getX(), 288);
    auto* box = ui.presetMenu();
    // The call-out places itself once more on its first layout; the editor puts it back a moment later.
    EXPECT_TRUE (waitUntil ([&] { return box->getBounds() == expected; })) << box->getBounds().toString();
    EXPECT_EQ (box->getParentComponent(), &ui.editor());
    EXPECT_EQ (ui.browser()->getBounds(), box->getLocalBounds());

    // Both "USER" headers, the category and the root files, share one state.
    for (const auto* header : { "FACTORY", "BASS", "USER" })
        ASSERT_TRUE (ui.clickMenuHeader (header)) << header;

    sizes = menuSizes (ui);
    EXPECT_EQ (sizes.rows, 7u);
    EXPECT_EQ (sizes.height, 7 * 28 + 8);

    // Also once the opening fade (which began at the larger size) and the re-anchoring are over.
    EXPECT_TRUE (waitUntil ([box] { return ! juce::Desktop::getInstance().getAnimator().isAnimating (box); }));
    EXPECT_TRUE (waitForPendingDelays (1));
    EXPECT_EQ (box->getBounds(), expected.withHeight (7 * 28 + 8)) << "same corner and width";
    EXPECT_EQ (ui.browser()->getBounds(), box->getLocalBounds());
}

TEST_F (EditorActionsTest, MenuOverTheFactorySetStaysAtItsHighestAllCollapsed)
{
    ASSERT_TRUE (ui.openPresetMenu());

    auto sizes = menuSizes (ui);
    EXPECT_EQ (sizes.rows, 71u);
    EXPECT_EQ (sizes.height, 288);

    juce::StringArray headers;
    for (const auto& row : ui.browser()->getVisibleRows())
        if (row.kind == PresetBrowserRow::header)
            headers.add (row.label);
    ASSERT_EQ (headers.size(), 8);

    for (const auto& header : headers)
        ASSERT_TRUE (ui.clickMenuHeader (header)) << header;

    sizes = menuSizes (ui);
    EXPECT_EQ (sizes.rows, 11u);
    EXPECT_EQ (sizes.height, 288);
}

TEST_F (EditorActionsTest, DeleteIsDisabledOnAFactoryPresetAndEnabledOnAUserPreset)
{
    ASSERT_EQ (ui.liveRef(), "Factory/Default");
    ASSERT_TRUE (ui.openPresetMenu());
    ASSERT_TRUE (ui.clickMenuKind (PresetBrowserRow::deletePreset));
    EXPECT_EQ (Access::dialogCount (ui.editor()), 0) << "a disabled row asks nothing";
    EXPECT_TRUE (waitUntil ([&] { return ui.presetMenu() == nullptr; })) << "and still closes the menu";

    writePreset (userPresetFile ("Mine"), 40.0f);
    ui.editor().rescanPresetList();
    ASSERT_TRUE (ui.openPresetMenu());
    ASSERT_TRUE (ui.clickMenuPreset ("User/Mine"));
    ASSERT_EQ (ui.liveRef(), "User/Mine");

    ASSERT_TRUE (ui.openPresetMenu());
    ASSERT_TRUE (ui.clickMenuKind (PresetBrowserRow::deletePreset));
    auto* question = ui.confirmDialog();
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->titleLabel.getText(), "Delete Preset");
    EXPECT_TRUE (ui.answer ("CANCEL"));
    EXPECT_TRUE (userPresetFile ("Mine").existsAsFile());
}

TEST_F (EditorActionsTest, DisplayClickClosesTheMenuAndAnotherWithin220msDoesNotReopenIt)
{
    ASSERT_TRUE (ui.openPresetMenu());
    auto& display = Access::presetDisplay (ui.editor());

    // Just before the millisecond counter wraps, so the block's deadline lies beyond the wrap.
    const sarnworks::ui::ScopedManualToolkitClock clock (4294967295.0 - 100.0);
    ui.click (display);
    EXPECT_EQ (ui.presetMenu(), nullptr);

    // Within the block, before and after the counter wraps.
    for (const auto step : { 50.0, 169.0 })
    {
        clock.advance (step);
        ui.click (display);
        ASSERT_EQ (ui.presetMenu(), nullptr) << "blocked after " << step << " ms more";
        ASSERT_TRUE (EditorActionsWindow::waitForMenusGone());
    }

    clock.advance (1.0);
    ui.click (display);
    EXPECT_NE (ui.presetMenu(), nullptr) << "open again 220 ms after the close";
    EXPECT_TRUE (ui.openPresetMenu());
}

TEST_F (EditorActionsTest, EscapeClosesTheMenuAndTheHoverLocksFall)
{
    ASSERT_TRUE (ui.openPresetMenu());
    for (auto* button : topBarButtons (ui.editor()))
        EXPECT_TRUE ((bool) button->getProperties()[menuHoverLock]) << button->getButtonText();

    EXPECT_TRUE (ui.press (juce::KeyPress::escapeKey));
    EXPECT_TRUE (waitUntil ([&] { return ui.presetMenu() == nullptr; }));
    EXPECT_TRUE (waitUntil ([&] {
        for (auto* button : topBarButtons (ui.editor()))
            if ((bool) button->getProperties()[menuHoverLock])
                return false;
        return true;
    }));
}

TEST_F (EditorActionsTest, CloseFromAnotherThreadClosesTheMenuOnTheMessageThread)
{
    ASSERT_TRUE (ui.openPresetMenu());

    std::thread ([this] { ui.editor().closePresetMenu(); }).join();
    EXPECT_NE (ui.presetMenu(), nullptr) << "nothing changes on the calling thread";

    EXPECT_TRUE (waitUntil ([&] { return ui.presetMenu() == nullptr; }));
}

namespace
{
// Runs a callback when a component is deleted; the editor deletes its dialogs early in its teardown.
struct DeletionHook : juce::ComponentListener
{
    std::function<void()> onDeleted;
    void componentBeingDeleted (juce::Component& component) override
    {
        component.removeComponentListener (this);
        onDeleted();
    }
};
} // namespace

TEST_F (EditorActionsTest, CloseFromAnotherThreadWhileTheEditorIsDestroyedDoesNothing)
{
    // A preset menu and a dialog open when the editor goes: the notice that factory presets stay.
    ASSERT_TRUE (ui.openPresetMenu());
    ui.editor().deleteCurrentPreset();
    auto* host = Access::topDialog (ui.editor());
    ASSERT_NE (host, nullptr);

    int calls = 0;
    DeletionHook hook;
    hook.onDeleted = [&] {
        auto& editor = ui.editor();
        std::thread ([&editor] {
            editor.closePresetMenu();
            editor.closeStateMenu();
        }).join();
        ++calls;
    };
    host->addComponentListener (&hook);

    ui.close();
    EXPECT_EQ (calls, 1);
    // Had anything been posted, it would run now and find the editor gone.
    EXPECT_TRUE (waitForPendingDelays (1));
}
} // namespace kesta::test::actions
