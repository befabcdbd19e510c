// The editor's shortcut keys through the window's real key dispatch, the shortcut switch in the
// information panel, and the web-page buttons there, which only ever reach the launcher.
#include "EditorActionsFixture.h"

#include <unistd.h>

#include <set>

namespace kesta::test::actions
{
namespace
{
bool slotBShowsItsFlash (KestaAudioProcessorEditor& editor)
{
    auto& flash = Access::buttonFlash (editor);
    auto& slotB = Access::slotBButton (editor);
    return flash.isVisible() && flash.getParentComponent() == slotB.getParentComponent()
           && flash.getBounds() == slotB.getBounds();
}

// The processes this one has started and not yet reaped, running or exited.
std::set<int> childProcesses()
{
    std::set<int> children;
    for (const auto& entry : juce::File ("/proc").findChildFiles (juce::File::findDirectories, false))
    {
        // "pid (name) state ppid ...": the name may hold spaces, so read after its closing bracket.
        const auto stat = entry.getChildFile ("stat").loadFileAsString();
        const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false), " ", {});
        if (fields.size() > 2 && fields[2].getIntValue() == (int) getpid())
            children.insert (entry.getFileName().getIntValue());
    }
    return children;
}

bool openInfoPanel (EditorActionsWindow& ui)
{
    ui.click (Access::infoPanelHitbox (ui.editor()));
    return waitUntil ([&] { return Access::infoPanel (ui.editor()).isShowing(); });
}
} // namespace

TEST_F (EditorActionsTest, ShortcutKeysRunTheirCommands)
{
    ASSERT_TRUE (ui.focusEditor());

    ui.type ("p");
    ASSERT_TRUE (waitUntil ([&] { return ui.browser() != nullptr && ui.browser()->isShowing(); }));
    ui.type ("p"); // typed into the open menu, it reaches the editor all the same
    EXPECT_EQ (ui.presetMenu(), nullptr);
    ASSERT_TRUE (EditorActionsWindow::waitForMenusGone());

    ui.type ("b");
    EXPECT_TRUE (isBypassed (ui.processor));
    ui.type ("B");
    EXPECT_FALSE (isBypassed (ui.processor));

    // C copies the live slot A into B, and B flashes; A then switches to B, which has A's settings.
    setAsHost (ui.processor, ParameterIds::slam, 55.0f);
    ui.type ("c");
    EXPECT_TRUE (slotBShowsItsFlash (ui.editor()));
    setAsHost (ui.processor, ParameterIds::slam, 10.0f);
    ui.type ("a");
    EXPECT_EQ (ui.processor.getLiveSlotIndex(), 1);
    EXPECT_TRUE (Access::slotBButton (ui.editor()).isHighlighted());
    EXPECT_FLOAT_EQ (plainValue (ui.processor, ParameterIds::slam), 55.0f);
    ui.type ("A");
    EXPECT_EQ (ui.processor.getLiveSlotIndex(), 0);
    EXPECT_FLOAT_EQ (plainValue (ui.processor, ParameterIds::slam), 10.0f);
}

TEST_F (EditorActionsTest, TypingIntoTheNameDialogIsNotAShortcut)
{
    auto* dialog = ui.openSaveDialog();
    ASSERT_NE (dialog, nullptr);

    ui.type ("bcap");
    EXPECT_EQ (dialog->textEditor.getText(), "bcap");
    EXPECT_FALSE (isBypassed (ui.processor));
    EXPECT_EQ (ui.processor.getLiveSlotIndex(), 0);
    EXPECT_EQ (ui.presetMenu(), nullptr);

    ui.click (dialog->cancelButton);
    EXPECT_TRUE (ui.waitForNoDialog());
}

TEST_F (EditorActionsTest, WithShortcutsSwitchedOffTheLettersDoNothingButGStillWorks)
{
    ASSERT_TRUE (openInfoPanel (ui));
    ui.click (Access::shortcutsButton (ui.editor()));
    ASSERT_EQ (ui.processor.uiShortcutsEnabled.load() & 1, 0);

    ASSERT_TRUE (ui.focusEditor()); // the click outside also closes the panel
    ASSERT_TRUE (waitUntil ([&] { return ! Access::clickAwayOverlay (ui.editor()).isVisible(); }));

    setAsHost (ui.processor, ParameterIds::slam, 55.0f);
    ui.type ("pbcaiPBCAI");
    ui.press (juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier);
    pumpMessages (50);

    EXPECT_EQ (ui.presetMenu(), nullptr);
    EXPECT_FALSE (isBypassed (ui.processor));
    EXPECT_EQ (ui.processor.getLiveSlotIndex(), 0);
    EXPECT_FALSE (slotBShowsItsFlash (ui.editor()));
    EXPECT_FALSE (Access::advancedPanel (ui.editor()).isVisible());
    EXPECT_EQ (ui.liveRef(), "Factory/Default");

    ui.type ("g");
    EXPECT_TRUE (Access::tuningPanelShown (ui.editor()));
    EXPECT_TRUE (Access::tuningPanel (ui.editor()).isVisible());
}

TEST_F (EditorActionsTest, WebPageButtonsOpenTheirAddressesThroughTheLauncherOnly)
{
    ASSERT_TRUE (openInfoPanel (ui));
    const auto childrenBefore = childProcesses();

    ui.click (Access::manualButton (ui.editor()));
    ui.click (Access::websiteButton (ui.editor()));

    EXPECT_EQ (ui.openedPages,
               juce::StringArray ({ "https://www.sarnworks.com/manuals/", "https://www.sarnworks.com/KESTA" }));
    // Nothing was started beside the launcher (the framework itself runs a settings query at start-up).
    EXPECT_EQ (childProcesses(), childrenBefore);
}
} // namespace kesta::test::actions
