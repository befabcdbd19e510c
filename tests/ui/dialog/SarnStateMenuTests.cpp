// The slot menu: its stacked rows and their look, disabled paste, and actions or dismissals that
// delete the menu while its row is still handling the click.
#include "support/WindowWaits.h"
#include "ui/dialog/SarnStateMenu.h"

#include <gtest/gtest.h>

using kesta::test::pumpMessages;

namespace
{
// Fixture that builds a SarnStateMenu whose first-row label, paste flag, four row actions and
// dismissal are all given by the test. Every callback logs its own name.
class SlotMenuTest : public ::testing::Test
{
protected:
    std::unique_ptr<SarnDialog::SarnStateMenu> makeMenu (bool pasteEnabled)
    {
        // Each action captures a pointer to a string literal, which lives for the whole program,
        // so the logged names stay valid.
        auto record = [this] (const char* what) { return [this, what] { log.add (what); }; };
        auto menu = std::make_unique<SarnDialog::SarnStateMenu> ("Copy A to B", pasteEnabled, record ("first"),
                                                                 record ("copy"), record ("paste"), record ("reset"),
                                                                 record ("dismiss"));
        menu->setSize (160, 128);
        return menu;
    }

    juce::StringArray log;
};

// Each of the four rows is 32 pixels high in the 160 by 128 menu, at y = 32 × i. Only the first
// row rounds its top corners and only the last its bottom ones, so together they draw as one
// rounded block; the menu is not opaque, so the area outside those corners shows through.
TEST_F (SlotMenuTest, FourRowsStackAsOneRoundedBlock)
{
    auto menu = makeMenu (true);
    BarButton* rows[] = { &menu->getFirstRow(), &menu->getCopyRow(), &menu->getPasteRow(), &menu->getResetRow() };
    const char* texts[] = { "Copy A to B", "Copy state", "Paste state", "Reset to default" };
    const std::array<bool, 4> corners[] = {
        { true, true, false, false }, { false, false, false, false }, { false, false, false, false }, { false, false, true, true }
    };

    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (texts[i]);
        EXPECT_EQ (rows[i]->getButtonText(), texts[i]);
        EXPECT_EQ (rows[i]->getBounds(), juce::Rectangle<int> (0, 32 * i, 160, 32));
        EXPECT_EQ (rows[i]->getRoundedCorners(), corners[i]);
        EXPECT_FLOAT_EQ (rows[i]->getCornerRadius(), 12.0f);
        EXPECT_TRUE (rows[i]->lightText);
        EXPECT_EQ (rows[i]->justification, 33);
        EXPECT_EQ (rows[i]->textInset, 16);
        EXPECT_TRUE ((bool) rows[i]->getProperties()["sarnStateMenuButton"]);
        EXPECT_FLOAT_EQ (rows[i]->getFont().getHeight(), 18.0f);
    }

    EXPECT_FALSE (menu->isOpaque());

    // At a height of 100, the first three rows take 96 pixels and the last row gets the remaining
    // 4.
    menu->setSize (160, 100);
    EXPECT_EQ (menu->getResetRow().getBounds(), juce::Rectangle<int> (0, 96, 160, 4)) << "the last row gets what is left";
}

// Messages are pumped before checking, so the order holds whether each dismissal is called at once
// or posted. Each action must come before its own dismissal.
TEST_F (SlotMenuTest, EachRowRunsItsActionThenAsksForDismissal)
{
    auto menu = makeMenu (true);

    for (auto* row : { &menu->getFirstRow(), &menu->getCopyRow(), &menu->getPasteRow(), &menu->getResetRow() })
        row->triggerClick();

    pumpMessages (20);
    EXPECT_EQ (log.joinIntoString (" "), "first dismiss copy dismiss paste dismiss reset dismiss");
}

// A disabled paste row ignores triggerClick, so neither paste nor a dismissal is logged.
TEST_F (SlotMenuTest, DisabledPasteDoesNothing)
{
    auto menu = makeMenu (false);
    EXPECT_FALSE (menu->getPasteRow().isEnabled());
    EXPECT_TRUE (menu->getCopyRow().isEnabled());

    menu->getPasteRow().triggerClick();
    pumpMessages (20);
    EXPECT_TRUE (log.isEmpty());
}

// Null actions are accepted, and the row still asks for dismissal.
TEST_F (SlotMenuTest, EmptyActionStillDismisses)
{
    SarnDialog::SarnStateMenu menu ("Copy B to A", true, nullptr, nullptr, nullptr, nullptr, [this] { log.add ("dismiss"); });
    menu.setSize (160, 128);
    menu.getResetRow().triggerClick();
    pumpMessages (20);
    EXPECT_EQ (log.joinIntoString (" "), "dismiss");
}

// The first row's action destroys the menu. No dismissal follows, and the messages pumped
// afterwards must not reach the destroyed menu.
TEST_F (SlotMenuTest, AnActionMayDeleteTheMenu)
{
    std::unique_ptr<SarnDialog::SarnStateMenu> menu;
    menu = std::make_unique<SarnDialog::SarnStateMenu> (
        "Copy A to B", true,
        [&] {
            log.add ("first");
            menu.reset();
        },
        nullptr, nullptr, nullptr, [this] { log.add ("dismiss"); });
    menu->setSize (160, 128);

    menu->getFirstRow().triggerClick();
    pumpMessages (20);

    EXPECT_EQ (menu, nullptr);
    EXPECT_EQ (log.joinIntoString (" "), "first") << "no dismissal for a menu that is gone";
}

// Here the dismissal itself destroys the menu, after the copy action has run; each is logged once.
TEST_F (SlotMenuTest, TheDismissalMayDeleteTheMenu)
{
    std::unique_ptr<SarnDialog::SarnStateMenu> menu;
    menu = std::make_unique<SarnDialog::SarnStateMenu> ("Copy A to B", true, nullptr, [this] { log.add ("copy"); },
                                                        nullptr, nullptr, [&] {
                                                            log.add ("dismiss");
                                                            menu.reset();
                                                        });
    menu->setSize (160, 128);

    menu->getCopyRow().triggerClick();
    pumpMessages (20);

    EXPECT_EQ (menu, nullptr);
    EXPECT_EQ (log.joinIntoString (" "), "copy dismiss");
}
} // namespace
