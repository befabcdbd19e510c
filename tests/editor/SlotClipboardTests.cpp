// The slot clipboard between two real processors, with a clipboard of the test's own: an unusable
// clipboard is refused, a slot copied in one instance lands whole in the other instance's parked or
// live slot.
#include "editor/SlotClipboard.h"

#include "processor/KestaAudioProcessor.h"
#include "processor/SlotTreeHelpers.h"
#include "support/ParameterStateHost.h"

#include <gtest/gtest.h>

using kesta::test::plainValue;
using kesta::test::setPlainValue;
using kesta::test::snapshotParameters;

namespace
{
// Puts the preset reference, the dirty and baseline flags and the baseline values (to six
// decimals) into one string, so a whole slot compares in one expectation.
juce::String describeSlot (KestaAudioProcessor& processor, int slot)
{
    std::vector<float> baseline;
    processor.getSlotBaseline (slot, baseline);
    juce::StringArray values;
    for (auto value : baseline)
        values.add (juce::String (value, 6));
    const auto& model = processor.slots[(size_t) slot];
    return processor.getSlotPresetRef (slot) + " dirty=" + juce::String ((int) model.dirty.load())
           + " baseline=" + juce::String ((int) model.hasBaseline.load()) + " [" + values.joinIntoString (",") + "]";
}

// Returns -12345 when the slot's state can't be read or holds no child with that id, so a failure
// shows as a mismatch against the value expected.
double storedValue (KestaAudioProcessor& processor, int slot, const char* id)
{
    juce::MemoryBlock blob;
    if (! processor.readSlotState (slot, blob))
        return -12345.0;
    for (const auto& child : readTreeFromBinary (blob))
        if (child.getProperty ("id").toString() == id)
            return (double) child.getProperty ("value");
    return -12345.0;
}

class SlotClipboardTest : public ::testing::Test
{
protected:
    KestaAudioProcessor source, target;
    SlotClipboard clipboard;
    juce::File kick9;

    // Both instances share this process's presets folder, where "Bass/Kick 9" exists for the test's
    // life; instance 1's slot A names it and is modified.
    void SetUp() override
    {
        const auto root = source.getPresetLibrary().getPresetsRoot();
        kick9 = root.getChildFile ("Bass/Kick 9.sarn");
        // Copying the factory Default makes "Bass/Kick 9" a real file, so the reference the slot
        // names resolves.
        ASSERT_TRUE (root.getChildFile ("Factory/Default.sarn").copyFileTo (kick9));

        // The baseline is captured before SLAM moves, so 73 differs from it and the slot counts as
        // modified.
        source.captureBaselineIfMissing (0);
        setPlainValue (source.apvts, "slam", 73.0f);
        // The ASSERT below shows that naming the preset after the change keeps the slot dirty.
        source.setSlotPresetRef (0, "Bass/Kick 9");
        ASSERT_TRUE (source.slots[0].dirty.load());
    }

    void TearDown() override { kick9.deleteFile(); }
};
TEST_F (SlotClipboardTest, UnusableClipboardIsRefusedAndChangesNothing)
{
    juce::MemoryBlock foreign;
    // A well-formed tree whose type isn't this product's root, unlike an empty or unreadable
    // block.
    writeTreeToBinary (juce::ValueTree ("OTHERParams"), foreign);
    const char garbage[] = "not a state";

    const struct
    {
        const char* name;
        // The garbage block includes the terminating null, since it is built with sizeof.
        juce::MemoryBlock state;
    } cases[] = {
        { "empty", {} },
        { "another product's tree", foreign },
        { "garbage", juce::MemoryBlock (garbage, sizeof (garbage)) },
    };

    // Taken once, before the loop, so every case is checked against the untouched target.
    const auto parameters = snapshotParameters (target.apvts);
    const auto slotA = describeSlot (target, 0), slotB = describeSlot (target, 1);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        clipboard.state = copyOf (c.state);
        // The reference names an existing preset, so only the state makes the clipboard unusable.
        clipboard.presetRef = "Bass/Kick 9";
        EXPECT_FALSE (clipboardFitsProcessor (clipboard, target));
        // Both the live slot 0 and the parked slot 1 must refuse the paste.
        for (int slot = 0; slot < 2; ++slot)
            EXPECT_FALSE (pasteClipboardIntoProcessorSlot (clipboard, target, slot));

        EXPECT_EQ (snapshotParameters (target.apvts), parameters);
        EXPECT_EQ (describeSlot (target, 0), slotA);
        EXPECT_EQ (describeSlot (target, 1), slotB);
    }
}

TEST_F (SlotClipboardTest, CopyIntoTheOtherInstancesParkedSlotLeavesItsSoundAndCarriesEverything)
{
    ASSERT_TRUE (copyProcessorSlotToClipboard (source, 0, clipboard));
    EXPECT_EQ (clipboard.presetRef, "Bass/Kick 9");
    EXPECT_TRUE (clipboard.dirty);
    EXPECT_TRUE (clipboard.hasBaseline);
    std::vector<float> sourceBaseline;
    source.getSlotBaseline (0, sourceBaseline);
    EXPECT_EQ (clipboard.baseline, sourceBaseline);
    EXPECT_TRUE (clipboardFitsProcessor (clipboard, target));

    // Gives the target's live slot a baseline, so its description below includes one and must stay
    // unchanged.
    target.captureBaselineIfMissing (0);
    const auto parameters = snapshotParameters (target.apvts);
    const auto liveSlot = describeSlot (target, 0);

    ASSERT_TRUE (pasteClipboardIntoProcessorSlot (clipboard, target, 1));

    // A paste into the parked slot changes neither which slot is live nor any current parameter.
    EXPECT_EQ (target.getLiveSlotIndex(), 0);
    EXPECT_EQ (snapshotParameters (target.apvts), parameters);
    EXPECT_EQ (describeSlot (target, 0), liveSlot);
    EXPECT_EQ (describeSlot (target, 1), describeSlot (source, 0));
    // The parked slot's stored state already holds the source's SLAM, to within 1e-4.
    EXPECT_NEAR (storedValue (target, 1, "slam"), 73.0, 1.0e-4);

    // Made live, B sounds like instance 1's A and is still modified against the same baseline.
    target.switchToSlotB();
    EXPECT_FLOAT_EQ (plainValue (target.apvts, "slam"), 73.0f);
    EXPECT_EQ (describeSlot (target, 1), describeSlot (source, 0));
}

TEST_F (SlotClipboardTest, PasteIntoTheLiveSlotAppliesAtOnceAndKeepsTheBypass)
{
    ASSERT_TRUE (copyProcessorSlotToClipboard (source, 0, clipboard));

    setPlainValue (target.apvts, "bypassOn", 1.0f);
    // SLAM starts at 0, so a reading of 73 after the paste can only come from the clipboard.
    ASSERT_FLOAT_EQ (plainValue (target.apvts, "slam"), 0.0f);

    ASSERT_TRUE (pasteClipboardIntoProcessorSlot (clipboard, target, 0));

    EXPECT_FLOAT_EQ (plainValue (target.apvts, "slam"), 73.0f);
    // The pasted state doesn't override the target's bypass, which was switched on before the
    // paste.
    EXPECT_FLOAT_EQ (plainValue (target.apvts, "bypassOn"), 1.0f);
    EXPECT_EQ (describeSlot (target, 0), describeSlot (source, 0));
}
} // namespace
