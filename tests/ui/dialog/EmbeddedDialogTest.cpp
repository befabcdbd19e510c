// Embedded dialogs: content layouts, the result flow (exactly one result), keys, the parent's
// dialog stack and closing.
#include "ui/dialog/ShowEmbeddedDialog.h"

#include "ui/style/ToolkitClock.h"

#include <gtest/gtest.h>

using sarnworks::ui::ScopedManualToolkitClock;
using namespace SarnDialog;

namespace
{
// 40 repeats of a 29-character sentence, long enough to push the confirm dialog past its largest
// height.
const juce::String longMessage = juce::String::repeatedString ("This message goes on and on. ", 40);

// Records each dialogOpened and dialogClosed call in order, so the tests can check a host is
// reported exactly once each way.
struct StackParent : juce::Component, DialogStackOwner
{
    std::vector<juce::Component*> opened, closed;
    void dialogOpened (juce::Component* host) override { opened.push_back (host); }
    void dialogClosed (juce::Component* host) override { closed.push_back (host); }
};

// The manual clock moves only when the test advances it, so each fade's progress is set by hand.
// The parent has the editor's 752 x 384 size. results and texts collect what every result callback
// receives.
struct DialogFlow : ::testing::Test
{
    ScopedManualToolkitClock clock;
    StackParent parent;
    std::vector<int> results;
    std::vector<juce::String> texts;

    DialogFlow() { parent.setSize (752, 384); }
    // Hosts still open at the end are deleted with the parent's children.
    ~DialogFlow() override { parent.deleteAllChildren(); }

    // Scans from the last child, so the most recently opened host is returned.
    EmbeddedDialogHost* topHost() const
    {
        for (int i = parent.getNumChildComponents(); --i >= 0;)
            if (auto* host = dynamic_cast<EmbeddedDialogHost*> (parent.getChildComponent (i)))
                return host;
        return nullptr;
    }

    // An empty cancel text gives a one-button notice. extra runs after the result is recorded, so
    // a follow-up dialog can be opened from inside the result callback.
    EmbeddedDialogHost* openConfirm (const juce::String& cancel = "CANCEL",
                                     std::function<void (int)> extra = nullptr)
    {
        showEmbeddedDialog<ConfirmContent> (
            &parent, [cancel] { return new ConfirmContent ("Title", "Message.", "OK", cancel); }, wireConfirmDialog,
            [this, extra] (ConfirmContent*, int result) {
                results.push_back (result);
                if (extra)
                    extra (result);
            });
        return topHost();
    }

    EmbeddedDialogHost* openName()
    {
        showEmbeddedDialog<PresetNameContent> (
            &parent, [] { return new PresetNameContent ("Save Preset", "Enter a name.", "My Preset"); },
            wirePresetNameDialog, [this] (PresetNameContent* content, int result) {
                results.push_back (result);
                // The field is read when the result arrives, so the stored text is whatever was
                // typed before confirming.
                texts.push_back (content->textEditor.getText());
            });
        return topHost();
    }

    // Runs every host's transition to its end (closing hosts delete themselves).
    void finishTransitions()
    {
        // 250 ms is enough for any fade to end (a close shows half dim at 125 ms). Each host's
        // timer is then fired once by hand, walking backwards because closing hosts delete
        // themselves and drop out of the child list.
        clock.advance (250.0);
        for (int i = parent.getNumChildComponents(); --i >= 0;)
            if (auto* host = dynamic_cast<EmbeddedDialogHost*> (parent.getChildComponent (i)))
                if (host->isTimerRunning())
                    host->timerCallback();
    }

    static ConfirmContent& confirmOf (EmbeddedDialogHost* host)
    {
        // Dereferences without checking, so the host must hold a ConfirmContent.
        return *dynamic_cast<ConfirmContent*> (host->getContent());
    }
};

TEST (DialogLayouts, ShortConfirmIs480By180WithTwoCentredButtons)
{
    ConfirmContent content ("Delete Preset", "Delete this preset?", "delete", "cancel");
    EXPECT_EQ (content.getWidth(), 480);
    EXPECT_EQ (content.getHeight(), 180);
    EXPECT_EQ (content.confirmButton.getButtonText(), "DELETE");
    EXPECT_EQ (content.cancelButton.getButtonText(), "CANCEL");
    // The buttons are 128 wide with a 20 px gap, centred: 102 + 128 + 20 + 128 + 102 = 480. The
    // texts are shown in upper case.
    EXPECT_EQ (content.confirmButton.getBounds(), juce::Rectangle<int> (102, 126, 128, 32));
    EXPECT_EQ (content.cancelButton.getBounds(), juce::Rectangle<int> (250, 126, 128, 32));
    EXPECT_EQ (content.prefixLabel.getText(), "sarnworks  |");
    EXPECT_EQ (content.prefixLabel.getY(), 6);
    EXPECT_EQ (content.prefixLabel.getHeight(), 28);
    EXPECT_EQ (content.titleLabel.getX(), content.prefixLabel.getRight());
    EXPECT_EQ (content.titleLabel.getRight(), 468);
    // The message spans the width minus 14 px on each side: 480 - 28 = 452.
    EXPECT_EQ (content.messageLabel.getBounds(), juce::Rectangle<int> (14, 46, 452, 68));
    EXPECT_FALSE (content.messageLabel.getScrollBar().isVisible());
}

TEST (DialogLayouts, VeryLongConfirmIs360HighAndScrolls)
{
    ConfirmContent content ("Title", longMessage, {}, "Cancel");
    EXPECT_EQ (content.getWidth(), 480);
    EXPECT_EQ (content.getHeight(), 360);
    EXPECT_EQ (content.confirmButton.getButtonText(), "OK");
    // The extra 180 px of height all goes to the message (68 + 180 = 248), which then scrolls. An
    // empty confirm text falls back to "OK".
    EXPECT_EQ (content.messageLabel.getBounds(), juce::Rectangle<int> (14, 46, 452, 248));
    EXPECT_TRUE (content.messageLabel.getScrollBar().isVisible());
}

TEST (DialogLayouts, OneButtonNoticeCentresItsOnlyButton)
{
    ConfirmContent content ("Invalid Name", "Please choose another name.", {}, {});
    EXPECT_FALSE (content.cancelButton.isVisible());
    EXPECT_EQ (content.confirmButton.getButtonText(), "OK");
    // A single button is centred: (480 - 128) / 2 = 176.
    EXPECT_EQ (content.confirmButton.getBounds(), juce::Rectangle<int> (176, 126, 128, 32));
}

TEST (DialogLayouts, NameDialogIs640By224)
{
    PresetNameContent content ("Save Preset", "Enter a name for the preset.", "My Preset");
    EXPECT_EQ (content.getWidth(), 640);
    EXPECT_EQ (content.getHeight(), 224);
    EXPECT_EQ (content.confirmButton.getButtonText(), "SAVE");
    EXPECT_EQ (content.cancelButton.getButtonText(), "CANCEL");
    EXPECT_EQ (content.messageLabel.getY(), 77);
    // 592 = 640 - 2 x 24; the buttons are centred as in the confirm dialog: 182 + 128 + 20 + 128 +
    // 182 = 640.
    EXPECT_EQ (content.textEditor.getBounds(), juce::Rectangle<int> (24, 115, 592, 32));
    EXPECT_EQ (content.confirmButton.getBounds(), juce::Rectangle<int> (182, 170, 128, 32));
    EXPECT_EQ (content.cancelButton.getBounds(), juce::Rectangle<int> (330, 170, 128, 32));
    EXPECT_EQ (content.textEditor.getText(), "My Preset");
    EXPECT_FALSE (content.textEditor.isMultiLine());
    EXPECT_TRUE (content.acceptsReturnKey (juce::KeyPress (juce::KeyPress::returnKey)));
}

TEST (DialogLayouts, HostCentresItsContentAndFallsBackFor640By384)
{
    auto* sized = new juce::Component();
    sized->setSize (480, 180);
    EmbeddedDialogHost host (sized, nullptr);
    host.setBounds (0, 0, 752, 384);
    // The content is centred in the host: (752 - 480) / 2 = 136 and (384 - 180) / 2 = 102.
    EXPECT_EQ (sized->getBounds(), juce::Rectangle<int> (136, 102, 480, 180));

    auto* unsized = new juce::Component();
    EmbeddedDialogHost fallback (unsized, nullptr);
    fallback.setBounds (0, 0, 752, 500);
    // Content with no size gets 640 x 384, centred in 752 x 500 at (56, 58).
    EXPECT_EQ (unsized->getBounds(), juce::Rectangle<int> (56, 58, 640, 384));
}

TEST_F (DialogFlow, ReturnDeliversOneExactlyOnceAndNothingAfterIt)
{
    auto* host = openConfirm();
    ASSERT_NE (host, nullptr);
    EXPECT_EQ (parent.opened, std::vector<juce::Component*> { host });

    // The first Return delivers 1. Later Returns, Escape and a Cancel click are still consumed but
    // deliver nothing more.
    EXPECT_TRUE (host->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (host->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (host->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    confirmOf (host).cancelButton.triggerClick();
    // triggerClick delivers its click asynchronously, so the loop must run before results are
    // checked.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (results, std::vector<int> { 1 });

    finishTransitions();
    // The host deleted itself after its fade, and the parent was told of the close exactly once.
    EXPECT_EQ (parent.getNumChildComponents(), 0);
    EXPECT_EQ (parent.closed, std::vector<juce::Component*> { host });
    EXPECT_EQ (results, std::vector<int> { 1 });
}

TEST_F (DialogFlow, EscapeDeliversZero)
{
    auto* host = openConfirm ({});
    // An empty cancel text hides the Cancel button, yet Escape still delivers 0.
    EXPECT_FALSE (confirmOf (host).cancelButton.isVisible());
    EXPECT_TRUE (host->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (results, std::vector<int> { 0 });
}

TEST_F (DialogFlow, OtherKeysAreNotConsumed)
{
    auto* host = openConfirm();
    // Unhandled keys return false, so they can pass on to other key listeners.
    EXPECT_FALSE (host->keyPressed (juce::KeyPress ('a')));
    EXPECT_FALSE (host->keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_TRUE (results.empty());
}

TEST_F (DialogFlow, ButtonClickFinishesAndLaterKeysChangeNothing)
{
    auto* host = openConfirm();
    host->setLookAndFeel (nullptr);
    confirmOf (host).cancelButton.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    // After Cancel has finished the dialog, Return is still consumed and delivers nothing.
    EXPECT_TRUE (host->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (results, std::vector<int> { 0 });
}

TEST_F (DialogFlow, NameDialogConfirmsFromTheTextFieldWithTheTypedText)
{
    auto* host = openName();
    auto& content = *dynamic_cast<PresetNameContent*> (host->getContent());
    EXPECT_EQ (&content.getLookAndFeel(), &content.dialogLookAndFeel);
    EXPECT_EQ (&host->getLookAndFeel(), &content.dialogLookAndFeel);
    // The 9 characters of "My Preset" start fully selected, so typing replaces the default name.
    EXPECT_EQ (content.textEditor.getHighlightedRegion(), juce::Range<int> (0, 9));

    // Escape is the text field's own key: it does not cancel.
    EXPECT_TRUE (content.textEditor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (results.empty());

    // The text is set without a change notification; the result still carries it because the
    // callback reads the field itself.
    content.textEditor.setText ("Grit Bus", false);
    EXPECT_TRUE (content.textEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    // The finished dialog's field is disabled: a second Return passes up to the host, which swallows it.
    EXPECT_FALSE (content.textEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (host->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (results, std::vector<int> { 1 });
    EXPECT_EQ (texts, std::vector<juce::String> { "Grit Bus" });

    finishTransitions();
    EXPECT_EQ (parent.getNumChildComponents(), 0);
}

TEST_F (DialogFlow, CancelInTheNameDialogGivesZero)
{
    auto* host = openName();
    dynamic_cast<PresetNameContent*> (host->getContent())->cancelButton.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (results, std::vector<int> { 0 });
}

TEST_F (DialogFlow, SecondDialogTakesTheBackdropAndClosingItGivesItBack)
{
    auto* first = openConfirm();
    finishTransitions();
    auto* second = openConfirm();
    ASSERT_NE (first, second);
    // The newer dialog sits above the first, and only the topmost host paints the dimmed backdrop,
    // at full dim.
    EXPECT_EQ (parent.getChildComponent (1), second);
    EXPECT_FALSE (first->isPaintingBackdrop());
    EXPECT_FLOAT_EQ (second->getDimLevel(), 1.0f);

    second->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    // Closing the top dialog hands the backdrop straight back to the one below it, at full dim,
    // without waiting for the fade.
    EXPECT_TRUE (first->isPaintingBackdrop());
    EXPECT_FLOAT_EQ (first->getDimLevel(), 1.0f);
    finishTransitions();
    EXPECT_EQ (parent.getNumChildComponents(), 1);
    EXPECT_EQ (parent.closed, std::vector<juce::Component*> { second });
}

TEST_F (DialogFlow, DialogOpenedFromAResultTakesTheBackdropFromTheFadingOne)
{
    EmbeddedDialogHost* followUp = nullptr;
    auto* first = openConfirm ("CANCEL", [&] (int) { followUp = openConfirm(); });
    finishTransitions();

    // Return on the first dialog opens the follow-up inside its result callback; the follow-up
    // takes the backdrop while the first fades out.
    first->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_NE (followUp, nullptr);
    ASSERT_NE (followUp, first);
    EXPECT_FALSE (first->isPaintingBackdrop());
    EXPECT_TRUE (followUp->isPaintingBackdrop());
    EXPECT_FLOAT_EQ (followUp->getDimLevel(), 1.0f);

    finishTransitions();
    EXPECT_EQ (parent.getNumChildComponents(), 1);
    EXPECT_FLOAT_EQ (followUp->getDimLevel(), 1.0f);
}

TEST_F (DialogFlow, ClosingTheOnlyDialogFadesTheBackdropOut)
{
    auto* host = openConfirm();
    finishTransitions();
    host->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    clock.advance (125.0);
    host->timerCallback();
    EXPECT_TRUE (host->isPaintingBackdrop());
    // Halfway through the 250 ms fade the dim is 0.5, a linear fall from 1 to 0.
    EXPECT_NEAR (host->getDimLevel(), 0.5f, 1.0e-4f);
    finishTransitions();
    EXPECT_EQ (parent.getNumChildComponents(), 0);
    EXPECT_EQ (results, std::vector<int> { 0 });
}

TEST_F (DialogFlow, NoParentOrNoContentShowsNothingAndCallsNothing)
{
    int wired = 0;
    // A null parent, or a factory that returns null, must skip the wiring function and add no
    // host.
    showEmbeddedDialog<ConfirmContent> (
        nullptr, [] { return new ConfirmContent ("T", "M", {}, {}); },
        [&] (ConfirmContent*, juce::Component*, FinishFunction) { ++wired; }, nullptr);
    showEmbeddedDialog<ConfirmContent> (
        &parent, [] { return nullptr; }, [&] (ConfirmContent*, juce::Component*, FinishFunction) { ++wired; },
        nullptr);
    EXPECT_EQ (wired, 0);
    EXPECT_EQ (parent.getNumChildComponents(), 0);
    EXPECT_TRUE (parent.opened.empty());
}

TEST_F (DialogFlow, ParentGoneBeforeTheFadeEndsOnlyDeletesTheHost)
{
    auto parentToLose = std::make_unique<StackParent>();
    parentToLose->setSize (600, 400);
    showEmbeddedDialog<ConfirmContent> (
        parentToLose.get(), [] { return new ConfirmContent ("T", "M", {}, "CANCEL"); }, wireConfirmDialog,
        [this] (ConfirmContent*, int r) { results.push_back (r); });
    // The SafePointer becomes null once the host deletes itself, which the final check relies on.
    juce::Component::SafePointer<EmbeddedDialogHost> host (
        dynamic_cast<EmbeddedDialogHost*> (parentToLose->getChildComponent (0)));
    ASSERT_NE (host, nullptr);
    host->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_EQ (results, std::vector<int> { 0 });

    // Destroying the parent mid-fade must not break the next timer tick, which then only deletes
    // the host; the single result 0 stays as it was.
    parentToLose.reset();
    clock.advance (250.0);
    host->timerCallback();
    EXPECT_EQ (host, nullptr);
}

TEST (DialogContentLifetime, ContentDetachesItsOwnLookAndFeelBeforeItDies)
{
    // A child that outlives the content sees the look-and-feel change while the content is destroyed.
    struct Probe : juce::Component
    {
        std::vector<const juce::LookAndFeel*> seen;
        void lookAndFeelChanged() override { seen.push_back (&getLookAndFeel()); }
    } probe;

    const juce::LookAndFeel* dialogLook = nullptr;
    {
        ConfirmContent content ("T", "M", {}, {});
        content.addAndMakeVisible (probe);
        content.setLookAndFeel (&content.dialogLookAndFeel);
        dialogLook = &content.dialogLookAndFeel;
        ASSERT_EQ (probe.seen.back(), dialogLook);
    }
    ASSERT_FALSE (probe.seen.empty());
    // The last look-and-feel the probe saw is not the dialog's, and the probe has been removed
    // from the content.
    EXPECT_NE (probe.seen.back(), dialogLook);
    EXPECT_EQ (probe.getParentComponent(), nullptr);
}
} // namespace
