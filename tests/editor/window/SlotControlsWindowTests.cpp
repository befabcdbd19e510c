// The A/B buttons and their slot menus across two plug-in instances in one process, each in its own
// window: a slot copied in one instance pastes into the other through the process-wide clipboard.
#include "EditorActionsFixture.h"

#include <functional>

namespace kesta::test::actions
{
namespace
{
// Closes a slot menu the way a user does when changing their mind: a click elsewhere in the editor.
bool dismissSlotMenu (EditorActionsWindow& ui)
{
    ui.clickBackground();
    return EditorActionsWindow::waitForMenusGone();
}

bool clickSlotMenuRow (EditorActionsWindow& ui, int slot, BarButton& (SarnDialog::SarnStateMenu::*row)())
{
    auto* menu = ui.openSlotMenu (slot);
    if (menu == nullptr || ! (menu->*row)().isEnabled())
        return false;
    ui.click ((menu->*row)());
    return EditorActionsWindow::waitForMenusGone();
}
} // namespace

TEST_F (EditorActionsTest, SlotStateCopiedInOneInstancePastesIntoTheOthersSlot)
{
    KestaAudioProcessor secondProcessor;
    EditorActionsWindow second (secondProcessor, { 40, 520 });
    ASSERT_TRUE (second.waitForFocus());

    // Nothing copied yet in this process.
    for (auto* instance : { &ui, &second })
    {
        auto* menu = instance->openSlotMenu (1);
        ASSERT_NE (menu, nullptr);
        EXPECT_FALSE (menu->getPasteRow().isEnabled());
        EXPECT_EQ (menu->getFirstRow().getButtonText(), "Copy B to A");
        ASSERT_TRUE (dismissSlotMenu (*instance));
    }

    // Instance 1's A: a factory preset, modified.
    ui.editor().loadPreset ("Bass/Pick Attack");
    ASSERT_TRUE (ui.modifySlam (73.0f));
    ASSERT_TRUE (clickSlotMenuRow (ui, 0, &SarnDialog::SarnStateMenu::getCopyRow));

    // Into instance 2's parked B: its live sound does not change.
    ASSERT_TRUE (clickSlotMenuRow (second, 1, &SarnDialog::SarnStateMenu::getPasteRow));
    EXPECT_EQ (second.processor.getLiveSlotIndex(), 0);
    EXPECT_FLOAT_EQ (plainValue (second.processor, ParameterIds::slam), 0.0f);
    EXPECT_EQ (second.displayText(), " Default ");

    // B made live sounds and reads like instance 1's A; the bypass stays as it was.
    second.click (Access::bypassButton (second.editor()));
    ASSERT_TRUE (isBypassed (second.processor));
    second.click (Access::slotBButton (second.editor()));
    EXPECT_EQ (second.processor.getLiveSlotIndex(), 1);
    EXPECT_FLOAT_EQ (plainValue (second.processor, ParameterIds::slam), 73.0f);
    EXPECT_EQ (second.displayText(), " Pick Attack * ");
    EXPECT_TRUE (isBypassed (second.processor));

    // A right-click on the parked A opens its menu and nothing else.
    ASSERT_NE (second.openSlotMenu (0), nullptr);
    EXPECT_EQ (second.processor.getLiveSlotIndex(), 1);
    EXPECT_TRUE (Access::slotBButton (second.editor()).isHighlighted());
    ASSERT_TRUE (dismissSlotMenu (second));

    // A paste into the live slot acts at once.
    setAsHost (ui.processor, ParameterIds::slam, 41.0f);
    ASSERT_TRUE (clickSlotMenuRow (ui, 0, &SarnDialog::SarnStateMenu::getCopyRow));
    ASSERT_TRUE (clickSlotMenuRow (second, 1, &SarnDialog::SarnStateMenu::getPasteRow));
    EXPECT_EQ (second.processor.getLiveSlotIndex(), 1);
    EXPECT_FLOAT_EQ (plainValue (second.processor, ParameterIds::slam), 41.0f);
    EXPECT_TRUE (isBypassed (second.processor));
    EXPECT_EQ (ui.processor.getLiveSlotIndex(), 0) << "the right-clicks on A never switched instance 1";
}

// A copy or paste takes the source's values and modified state with its reference, also when that
// preset's file was deleted since it loaded: the target never claims, unmodified, another preset.
TEST_F (EditorActionsTest, ACopyOfAPresetDeletedSinceKeepsItsReference)
{
    writePreset (userPresetFile ("Solo"), 42.0f);
    ASSERT_TRUE (ui.editor().loadPreset ("User/Solo"));
    ASSERT_TRUE (userPresetFile ("Solo").deleteFile());

    const std::pair<const char*, std::function<bool()>> copies[] = {
        { "key C",
          [this] {
              if (! ui.focusEditor())
                  return false;
              ui.type ("c");
              return true;
          } },
        { "Copy A to B", [this] { return clickSlotMenuRow (ui, 0, &SarnDialog::SarnStateMenu::getFirstRow); } },
        { "Copy state, Paste state",
          [this] {
              return clickSlotMenuRow (ui, 0, &SarnDialog::SarnStateMenu::getCopyRow)
                     && clickSlotMenuRow (ui, 1, &SarnDialog::SarnStateMenu::getPasteRow);
          } },
    };

    for (const auto& [how, copy] : copies)
    {
        SCOPED_TRACE (how);
        ASSERT_TRUE (ui.processor.resetSlotToDefaults (1));
        ASSERT_TRUE (copy());
        EXPECT_EQ (ui.processor.getSlotPresetRef (1), "User/Solo");
        EXPECT_FALSE (ui.processor.slots[1].dirty.load());

        ui.click (Access::slotBButton (ui.editor()));
        ASSERT_EQ (ui.processor.getLiveSlotIndex(), 1);
        EXPECT_FLOAT_EQ (plainValue (ui.processor, ParameterIds::slam), 42.0f);
        EXPECT_EQ (ui.displayText(), " Solo ");
        ui.click (Access::slotAButton (ui.editor()));
        ASSERT_EQ (ui.processor.getLiveSlotIndex(), 0);
    }
}

// The framework deletes a call-out it dismissed itself (Escape, a click outside) on a later turn of the
// message loop, and a host may close the editor before that turn.
TEST_F (EditorActionsTest, EditorClosesCleanlyBeforeADismissedSlotMenuIsDeleted)
{
    auto* first = ui.openSlotMenu (0);
    ASSERT_NE (first, nullptr);
    juce::Component::SafePointer<juce::Component> dismissed (first->getParentComponent());
    ui.clickBackground();
    ASSERT_NE (ui.openSlotMenu (1), nullptr);
    ASSERT_NE (dismissed, nullptr) << "the dismissed menu is still waiting to be deleted";

    ui.close();
    EXPECT_TRUE (waitUntil ([&] { return dismissed == nullptr; }));
}
} // namespace kesta::test::actions
