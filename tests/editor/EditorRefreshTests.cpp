// How an editor built without a window follows its processor: a burst of parameter changes between
// two poller ticks refreshes the preset display once, the modified mark follows the baseline, and a
// host-state restore reaches the A/B highlights and the display through the processor's broadcast.
#include "editor/HeadlessEditor.h"

#include <gtest/gtest.h>

TEST (EditorRefresh, TenThousandChangesBetweenTwoTicksRefreshTheDisplayOnce)
{
    using Access = kesta::test::HeadlessEditor::Access;
    kesta::test::HeadlessEditor h;
    h.tick();
    ASSERT_EQ (h.presetText(), " Default ");
    const auto baseline = h.plain ("slam");

    const auto before = Access::presetLabelRefreshes (h.editor);
    // Back to the preset's value every hundredth change, ending away from it.
    for (int i = 0; i < 10000; ++i)
        h.set ("slam", i % 100 == 0 ? baseline : baseline + (float) (i % 100));
    EXPECT_EQ (Access::presetLabelRefreshes (h.editor), before);

    h.tick();
    EXPECT_EQ (Access::presetLabelRefreshes (h.editor), before + 1);
    EXPECT_EQ (h.presetText(), " Default * ");
    h.tick();
    EXPECT_EQ (Access::presetLabelRefreshes (h.editor), before + 1);

    h.set ("slam", baseline);
    h.tick();
    EXPECT_EQ (h.presetText(), " Default ");
}

TEST (EditorRefresh, HostStateRestoreWithBLiveHighlightsBAndShowsItsPreset)
{
    using Access = kesta::test::HeadlessEditor::Access;
    juce::MemoryBlock chunk;
    {
        KestaAudioProcessor saved;
        saved.switchToSlotB();
        saved.setSlotPresetRef (1, "Bass/Pick Attack");
        kesta::test::setPlainValue (saved.apvts, "slam", 42.0f);
        saved.getStateInformation (chunk);
    }

    kesta::test::HeadlessEditor h;
    h.tick();
    ASSERT_TRUE (Access::slotAButton (h.editor).isHighlighted());
    ASSERT_EQ (h.presetText(), " Default ");

    h.processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
    // The processor's poller tick sends the change message; delivering it runs the editor's listener.
    h.processor.poller.timerCallback();
    h.processor.dispatchPendingMessages();

    EXPECT_EQ (h.processor.getLiveSlotIndex(), 1);
    EXPECT_FLOAT_EQ (h.plain ("slam"), 42.0f);
    EXPECT_FALSE (Access::slotAButton (h.editor).isHighlighted());
    EXPECT_TRUE (Access::slotBButton (h.editor).isHighlighted());
    EXPECT_EQ (h.presetText(), " Pick Attack * ");

    // The editor's own tick afterwards keeps it.
    h.tick();
    EXPECT_EQ (h.presetText(), " Pick Attack * ");
}
