// The A/B slot model on a real processor: switching, copying, resetting, baselines and modified
// tracking, the change broadcast and the first preparation's slot copy.
#include "processor/KestaAudioProcessor.h"
#include "processor/SlotTreeHelpers.h"
#include "support/ParameterStateHost.h"

#include <gtest/gtest.h>

using kesta::test::plainValue;
using kesta::test::setPlainValue;
using kesta::test::snapshotParameters;

namespace
{
// Counts the change broadcasts delivered to it, so tests can check how many messages the processor
// sent.
struct ChangeCounter : juce::ChangeListener
{
    int count = 0;
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
};

class SlotModelTest : public ::testing::Test
{
protected:
    KestaAudioProcessor processor;
    juce::AudioProcessorValueTreeState& state = processor.apvts;
    ChangeCounter changes;

    void SetUp() override
    {
        processor.addChangeListener (&changes);
        // One tick first delivers anything left over from construction. The count is then zeroed,
        // so each test sees only the broadcasts it causes.
        tick();
        changes.count = 0;
    }

    void TearDown() override { processor.removeChangeListener (&changes); }

    // One poller tick, then the change messages it sent are delivered.
    void tick()
    {
        // Calls the poller's callback directly instead of waiting on a timer, then delivers the
        // pending change messages synchronously, so counts are exact after each tick.
        processor.poller.timerCallback();
        processor.dispatchPendingMessages();
    }

    float plain (const char* id) { return plainValue (state, id); }
    void set (const char* id, float value) { setPlainValue (state, id, value); }

    // No bounds check: callers pass 0 or 1.
    StateSlot& slot (int index) { return processor.slots[(size_t) index]; }

    juce::ValueTree storedTree (int index)
    {
        juce::MemoryBlock copy;
        {
            // The blob is copied under the processor's slot lock and parsed after the lock is
            // released, so the lock is held only for the copy.
            const juce::SpinLock::ScopedLockType lock (processor.slotBlobSpinLock);
            copy = copyOf (slot (index).state);
        }
        return readTreeFromBinary (copy);
    }

    // Looks up a parameter's value in a slot tree. It returns -12345 when there is no PARAM child
    // with that id, which tests use to show that a parameter is not stored.
    static double valueIn (const juce::ValueTree& tree, const char* id)
    {
        for (const auto& child : tree)
            if (child.hasType ("PARAM") && child.getProperty ("id").toString() == id)
                return (double) child.getProperty ("value");
        return -12345.0;
    }

    // Builds a state blob from the current live state with the listed values overwritten. Ids that
    // are not found are ignored.
    juce::MemoryBlock blobWith (std::initializer_list<std::pair<const char*, float>> values)
    {
        auto tree = state.copyState();
        for (auto& [id, value] : values)
            for (auto child : tree)
                if (child.getProperty ("id").toString() == id)
                    child.setProperty ("value", value, nullptr);
        juce::MemoryBlock blob;
        writeTreeToBinary (tree, blob);
        return blob;
    }
};

TEST_F (SlotModelTest, StartsWithSlotALiveAndNothingStored)
{
    EXPECT_EQ (processor.getLiveSlotIndex(), 0);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_TRUE (slot (i).state.isEmpty());
        EXPECT_FALSE (slot (i).hasBaseline.load());
        EXPECT_FALSE (slot (i).dirty.load());
        EXPECT_EQ (slot (i).dirtyMask.load(), 0u);
        EXPECT_EQ (processor.getSlotPresetRef (i), "Factory/Default");
    }
    // No preparation has run yet, so the first-preparation slot copy has not happened.
    EXPECT_FALSE (processor.slotStatesInitialised);
}

TEST_F (SlotModelTest, SwitchingToANeverFilledSlotKeepsTheCurrentValues)
{
    set ("slam", 40.0f);
    // Slot B was never filled, so switching keeps the live values, stores A's values (slam 40),
    // and gives B a baseline taken from them.
    processor.switchToSlotB();
    EXPECT_EQ (processor.getLiveSlotIndex(), 1);
    EXPECT_FLOAT_EQ (plain ("slam"), 40.0f);
    EXPECT_TRUE (slot (1).hasBaseline.load());
    EXPECT_FALSE (slot (1).dirty.load());
    EXPECT_NEAR (valueIn (storedTree (0), "slam"), 40.0, 1.0e-4);

    set ("slam", 70.0f);
    set ("mix", 20.0f);
    // Slam at 70 against B's baseline of 40 marks B modified.
    EXPECT_TRUE (slot (1).dirty.load());

    processor.switchToSlotA();
    EXPECT_EQ (processor.getLiveSlotIndex(), 0);
    EXPECT_FLOAT_EQ (plain ("slam"), 40.0f);
    // Slot A's stored state holds mix at its default of 100, since mix was only changed while B
    // was live.
    EXPECT_FLOAT_EQ (plain ("mix"), 100.0f);
    // The slot that was parked keeps its flags; its values are stored.
    EXPECT_TRUE (slot (1).dirty.load());
    EXPECT_NEAR (valueIn (storedTree (1), "slam"), 70.0, 1.0e-4);

    processor.switchToSlotB();
    EXPECT_FLOAT_EQ (plain ("slam"), 70.0f);
    EXPECT_FLOAT_EQ (plain ("mix"), 20.0f);

    // Switching to the slot that is already live does nothing.
    processor.switchToSlotB();
    EXPECT_FLOAT_EQ (plain ("slam"), 70.0f);
}

TEST_F (SlotModelTest, SlotsNeverHoldOrChangeTheBypass)
{
    set ("bypassOn", 1.0f);
    processor.switchToSlotB();
    set ("slam", 30.0f);
    processor.switchToSlotA();
    EXPECT_FLOAT_EQ (plain ("bypassOn"), 1.0f);

    // Neither stored tree has an entry for the bypass, so valueIn returns its -12345 sentinel.
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR (valueIn (storedTree (i), "bypassOn"), -12345.0, 1.0e-4);

    processor.captureBaseline (0);
    set ("bypassOn", 0.0f);
    // Bypass changes never mark the live slot modified.
    EXPECT_FALSE (slot (0).dirty.load());

    set ("bypassOn", 1.0f);
    ASSERT_TRUE (processor.resetSlotToDefaults (0));
    // A reset applies defaults to the other parameters but leaves the bypass as it was.
    EXPECT_FLOAT_EQ (plain ("bypassOn"), 1.0f);
}

TEST_F (SlotModelTest, ModifiedBitsFollowTheComparisonKeys)
{
    struct Case
    {
        const char* id;
        float baseline;
        float current;
        bool modified;
    };
    // Each case sets a baseline, moves one parameter and checks its modified bit. Moves that round
    // to the same key stay unmodified (mix 50 → 50.4), while larger ones do not (50 → 50.6).
    // Filter values at their off ends compare equal: low cut 0 vs 9, high cut 20001 vs 20000.6.
    const Case cases[] = {
        { "mix", 50.0f, 50.4f, false },          { "mix", 50.0f, 50.6f, true },
        { "slam", 10.0f, 10.004f, false },       { "slam", 10.0f, 10.006f, true },
        { "attitude", 55.5f, 55.504f, false },   { "sculpt", 0.0f, 0.01f, true },
        { "outputGain", 0.0f, 0.004f, false },   { "outputGain", 0.0f, 0.006f, true },
        { "outLowCutFreq", 0.0f, 9.0f, false },  { "outLowCutFreq", 0.0f, 10.0f, true },
        { "outLowCutFreq", 100.0f, 100.4f, false }, { "outLowCutFreq", 100.0f, 101.0f, true },
        { "outHighCutFreq", 20001.0f, 20000.6f, false }, { "outHighCutFreq", 20001.0f, 20000.0f, true },
        { "clipMode", 1.0f, 2.0f, true },        { "filterPosition", 1.0f, 0.0f, true },
        { "wetPolarity", 0.0f, 1.0f, true },     { "msDelayForPhase", 1.0f, 1.004f, false },
        { "msDelayForPhase", 1.0f, 1.01f, true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.baseline) + " -> " + juce::String (c.current));
        set (c.id, c.baseline);
        processor.captureBaseline (0);
        set (c.id, c.current);

        int bit = 0;
        // A parameter's bit is its index in trackedParameterIds. The loop assumes every case's id
        // is in that list.
        while (processor.trackedParameterIds[(size_t) bit] != c.id)
            ++bit;
        EXPECT_EQ ((slot (0).dirtyMask.load() >> bit) & 1u, c.modified ? 1u : 0u);
        // The slot's dirty flag follows the mask: it is set exactly when some bit is set.
        EXPECT_EQ (slot (0).dirty.load(), c.modified);

        // Back to the baseline's value clears the bit and the flag.
        set (c.id, c.baseline);
        EXPECT_EQ (slot (0).dirtyMask.load(), 0u);
        EXPECT_FALSE (slot (0).dirty.load());
    }
}

TEST (SlotComparison, KeysRoundAsTheEditorShows)
{
    // Mix 50.5 → 50 and 51.5 → 52, and slam 0.125 → 0.12, show ties going to the even neighbour. A
    // low cut below 9.5 and a high cut from 20000.5 up both yield key -1, the shared key for a
    // filter that is off.
    const std::tuple<const char*, double, double> cases[] = {
        { "mix", 50.5, 50.0 },          { "mix", 51.5, 52.0 },         { "clipMode", 1.4, 1.0 },
        { "slam", 12.346, 12.35 },     { "slam", 0.125, 0.12 },      { "outputGain", -0.004, 0.0 }, { "outLowCutFreq", 9.4, -1.0 },
        { "outLowCutFreq", 9.5, 10.0 }, { "outHighCutFreq", 20000.4, 20000.0 }, { "outHighCutFreq", 20000.5, -1.0 },
    };
    for (auto& [id, value, key] : cases)
        EXPECT_DOUBLE_EQ (comparisonKey (id, value), key) << id << " " << value;

    // snapToInterval rounds to the nearest multiple of the interval: -2.5 at step 1 goes to -3. A
    // zero interval returns the value unchanged, and infinity passes through.
    EXPECT_DOUBLE_EQ (snapToInterval (0.015, 0.01), 0.02);
    EXPECT_DOUBLE_EQ (snapToInterval (-2.5, 1.0), -3.0);
    EXPECT_DOUBLE_EQ (snapToInterval (3.3, 0.0), 3.3);
    EXPECT_TRUE (std::isinf (snapToInterval (INFINITY, 1.0)));

    kesta::test::ParameterStateHost host;
    // NaN never matches, not even another NaN.
    EXPECT_FALSE (valuesMatch (host.apvts, "slam", NAN, NAN));
    // An id with no known key compares with a small tolerance: a difference of 5e-7 matches, while
    // 0.002 does not.
    EXPECT_TRUE (valuesMatch (host.apvts, "unknown", 0.5f, 0.5000005f));
    EXPECT_FALSE (valuesMatch (host.apvts, "unknown", 0.5f, 0.502f));
    // For an unknown id, quantiseForComparison maps 1.5 to 1.0.
    EXPECT_FLOAT_EQ (quantiseForComparison (host.apvts, "unknown", 1.5f), 1.0f);
}

TEST_F (SlotModelTest, SeveralFlipsBeforeATickGiveOneBroadcast)
{
    processor.captureBaseline (0);
    tick();
    changes.count = 0;

    // The flag flips from clean to dirty during these four changes, yet only one broadcast is
    // sent, and it comes from the tick rather than from the changes themselves.
    set ("slam", 20.0f);
    set ("slam", 0.0f);
    set ("slam", 30.0f);
    set ("mix", 10.0f);
    EXPECT_EQ (changes.count, 0);
    tick();
    EXPECT_EQ (changes.count, 1);
    tick();
    // A tick with no new flip sends nothing more.
    EXPECT_EQ (changes.count, 1);

    // A change that does not flip the flag broadcasts nothing.
    set ("attitude", 5.0f);
    tick();
    EXPECT_EQ (changes.count, 1);
}

TEST_F (SlotModelTest, ReleaseResourcesDropsADueBroadcast)
{
    processor.captureBaseline (0);
    tick();
    changes.count = 0;

    set ("slam", 20.0f);
    // releaseResources discards the broadcast that was due, while the dirty flag itself stays set.
    processor.releaseResources();
    tick();
    EXPECT_EQ (changes.count, 0);
    EXPECT_TRUE (slot (0).dirty.load());
}

TEST_F (SlotModelTest, ABaselineCaptureBroadcastsNothing)
{
    set ("slam", 20.0f);
    tick();
    changes.count = 0;

    // Neither capture broadcasts, even though slot 0 goes from modified back to clean.
    // captureBaselineIfMissing gives slot 1 a baseline because it had none.
    processor.captureBaseline (0);
    processor.captureBaselineIfMissing (1);
    tick();
    EXPECT_EQ (changes.count, 0);
    EXPECT_TRUE (slot (1).hasBaseline.load());
}

TEST_F (SlotModelTest, TheNextTickRecomputesTheLiveSlot)
{
    processor.captureBaseline (0);
    // A change made while tracking was suppressed is caught by the next tick.
    processor.extendChangeSuppression (100000);
    set ("sculpt", 60.0f);
    EXPECT_FALSE (slot (0).dirty.load());
    // Once the suppression is cleared, the next tick compares all tracked values with the
    // baseline, finds the change and broadcasts once.
    processor.changeSuppressedUntil.clear();

    tick();
    EXPECT_TRUE (slot (0).dirty.load());
    EXPECT_EQ (changes.count, 1);
}

// A test clock, read by the processor through millisecondCounter, so each case can place its
// events on either side of the 32-bit wrap.
std::atomic<juce::uint32> manualMilliseconds { 0 };
juce::uint32 readManualMilliseconds() noexcept { return manualMilliseconds.load(); }

// The millisecond counter wraps every 49.7 days. A suppression opened near the wrap lasts exactly its
// length on either side of it, and a later raise never shortens it.
TEST_F (SlotModelTest, ChangeSuppressionLastsItsLengthAcrossTheCounterWrap)
{
    constexpr juce::uint32 beforeWrap = 0xffffffffu; // one millisecond before the counter reads 0
    struct Case
    {
        const char* name;
        juce::uint32 openedAt, lengthMs;
        juce::uint32 raisedAt, raisedLengthMs; // no raise when the length is 0
        juce::uint32 changedAt;
        bool suppressed;
    };
    // Worked end points: a window opened at 2^32 − 100 for 300 ms ends when the counter reads 200,
    // so a change at 100 is suppressed and one at 250 is not. A raise at 2^32 − 150 for 300 ms
    // ends at 150. A 100 ms raise at 2^32 − 50 would end at 50, before 200, so the window stays.
    // In 1000 + 200, the end itself (1200) is no longer suppressed.
    const Case cases[] = {
        { "window across the wrap, change before it", beforeWrap - 99, 300, 0, 0, beforeWrap - 49, true },
        { "window across the wrap, change after it", beforeWrap - 99, 300, 0, 0, 100, true },
        { "window across the wrap, change after its end", beforeWrap - 99, 300, 0, 0, 250, false },
        { "window ending before the wrap, change after the wrap", beforeWrap - 299, 200, 0, 0, 50, false },
        { "raised across the wrap", beforeWrap - 299, 200, beforeWrap - 149, 300, beforeWrap - 49, true },
        { "raised across the wrap, change after the raised end", beforeWrap - 299, 200, beforeWrap - 149, 300, 151, false },
        { "a shorter raise keeps the window", beforeWrap - 99, 300, beforeWrap - 49, 100, 150, true },
        { "far from the wrap", 1000, 200, 0, 0, 1100, true },
        { "far from the wrap, after the end", 1000, 200, 0, 0, 1200, false },
    };

    processor.millisecondCounter = readManualMilliseconds;
    float sculpt = 10.0f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The baseline is captured 1000 ms before the window opens, so the capture falls outside
        // any window.
        manualMilliseconds = c.openedAt - 1000;
        processor.captureBaseline (0);
        ASSERT_FALSE (slot (0).dirty.load());

        manualMilliseconds = c.openedAt;
        processor.extendChangeSuppression (c.lengthMs);
        if (c.raisedLengthMs > 0)
        {
            manualMilliseconds = c.raisedAt;
            processor.extendChangeSuppression (c.raisedLengthMs);
        }

        // No poller tick: only the change's own tracking can mark the slot.
        manualMilliseconds = c.changedAt;
        // Sculpt grows by 10 in each case, so every set is a real change from the previous
        // baseline.
        sculpt += 10.0f;
        set ("sculpt", sculpt);
        EXPECT_EQ (slot (0).dirty.load(), ! c.suppressed);
    }
}

TEST_F (SlotModelTest, CopyingOntoItselfChangesNothing)
{
    set ("slam", 33.0f);
    processor.setSlotPresetRef (0, "Bass/Pick Attack");
    tick();
    changes.count = 0;
    const auto before = snapshotParameters (state);

    EXPECT_TRUE (processor.copySlot (0, 0));
    // copySlot clamps -4 to 0, so this is also a copy of slot 0 onto itself. It reports success
    // and changes nothing.
    EXPECT_TRUE (processor.copySlot (-4, 0));
    EXPECT_EQ (snapshotParameters (state), before);
    // Slot 1 stays unfilled, the preset reference is kept, and the later tick sends no broadcast.
    EXPECT_TRUE (slot (1).state.isEmpty());
    EXPECT_EQ (processor.getSlotPresetRef (0), "Bass/Pick Attack");
    tick();
    EXPECT_EQ (changes.count, 0);
}

TEST_F (SlotModelTest, CopyingTakesTheStateReferenceFlagsAndBaseline)
{
    set ("slam", 33.0f);
    processor.captureBaseline (0);
    set ("mix", 60.0f);
    processor.setSlotPresetRef (0, "Bass/Pick Attack");

    // Live to parked: a fresh capture of the live values.
    ASSERT_TRUE (processor.copySlot (0, 1));
    EXPECT_NEAR (valueIn (storedTree (1), "slam"), 33.0, 1.0e-4);
    EXPECT_NEAR (valueIn (storedTree (1), "mix"), 60.0, 1.0e-4);
    EXPECT_EQ (processor.getSlotPresetRef (1), "Bass/Pick Attack");
    // The source's modified flag and baseline go with the copy.
    EXPECT_TRUE (slot (1).dirty.load());
    EXPECT_TRUE (slot (1).hasBaseline.load());
    for (int i = 0; i < KestaAudioProcessor::numTrackedParameters; ++i)
        EXPECT_EQ (slot (1).getBaseline (i), slot (0).getBaseline (i));

    // Parked to live: applied to the parameters.
    set ("slam", 90.0f);
    // Parked to live: the slam value of 90 set just before is replaced by the copied 33.
    ASSERT_TRUE (processor.copySlot (1, 0));
    EXPECT_FLOAT_EQ (plain ("slam"), 33.0f);
    EXPECT_FLOAT_EQ (plain ("mix"), 60.0f);
}

TEST_F (SlotModelTest, CopyingFromAnEmptyParkedSlotFailsAndChangesNothing)
{
    set ("slam", 12.0f);
    const auto before = snapshotParameters (state);
    // Slot 1 has no stored state, so the copy fails and the live parameters are untouched.
    EXPECT_FALSE (processor.copySlot (1, 0));
    EXPECT_EQ (snapshotParameters (state), before);
    // storeSlotState and applyStateToParameters both reject empty or unparseable blobs.
    EXPECT_FALSE (processor.storeSlotState (0, juce::MemoryBlock()));
    EXPECT_FALSE (processor.storeSlotState (0, juce::MemoryBlock ("garbage", 7)));
    EXPECT_FALSE (processor.applyStateToParameters (juce::MemoryBlock()));
    EXPECT_EQ (snapshotParameters (state), before);

    juce::MemoryBlock otherType;
    // A well-formed tree of another type is rejected too, and the slot stays empty.
    writeTreeToBinary (juce::ValueTree ("OtherParams"), otherType);
    EXPECT_FALSE (processor.storeSlotState (1, otherType));
    EXPECT_TRUE (slot (1).state.isEmpty());
}

TEST_F (SlotModelTest, ResettingTheLiveSlotAppliesDefaultsAndTakesABaseline)
{
    set ("slam", 50.0f);
    set ("outputGain", -6.0f);
    set ("bypassOn", 1.0f);
    processor.setSlotPresetRef (0, "Bass/Pick Attack");
    tick();
    changes.count = 0;

    // Slot 0 is live, so defaults go to the parameters: slam and outputGain become 0 and the high
    // cut 20001 (its off value), while the bypass is unchanged. A baseline is taken, the flag is
    // cleared and the reference returns to Factory/Default.
    ASSERT_TRUE (processor.resetSlotToDefaults (0));
    EXPECT_FLOAT_EQ (plain ("slam"), 0.0f);
    EXPECT_FLOAT_EQ (plain ("outputGain"), 0.0f);
    EXPECT_FLOAT_EQ (plain ("outHighCutFreq"), 20001.0f);
    EXPECT_FLOAT_EQ (plain ("bypassOn"), 1.0f);
    EXPECT_TRUE (slot (0).hasBaseline.load());
    EXPECT_FALSE (slot (0).dirty.load());
    EXPECT_EQ (processor.getSlotPresetRef (0), "Factory/Default");
    tick();
    // The tick after the reset sends exactly one broadcast.
    EXPECT_EQ (changes.count, 1);
}

TEST_F (SlotModelTest, ResettingTheParkedSlotRemovesItsBaseline)
{
    processor.switchToSlotB();
    set ("slam", 50.0f);
    processor.switchToSlotA();
    ASSERT_TRUE (slot (1).hasBaseline.load());
    set ("slam", 25.0f);

    // Index 5 clamps to 1, the parked slot. Its baseline is removed and the live values stay at
    // 25.
    ASSERT_TRUE (processor.resetSlotToDefaults (5));
    EXPECT_FALSE (slot (1).hasBaseline.load());
    EXPECT_FLOAT_EQ (plain ("slam"), 25.0f);

    processor.switchToSlotB();
    // Switching to the reset slot applies defaults (slam 0) and takes a fresh baseline, so the
    // slot is unmodified.
    EXPECT_FLOAT_EQ (plain ("slam"), 0.0f);
    EXPECT_TRUE (slot (1).hasBaseline.load());
    EXPECT_FALSE (slot (1).dirty.load());
}

TEST_F (SlotModelTest, SlotIndicesAreClamped)
{
    // Indices above 1 map to slot 1 and indices below 0 to slot 0, for setters and getters alike.
    processor.setSlotPresetRef (5, "User/B");
    processor.setSlotPresetRef (-1, "User/A");
    EXPECT_EQ (processor.getSlotPresetRef (1), "User/B");
    EXPECT_EQ (processor.getSlotPresetRef (-7), "User/A");
    EXPECT_EQ (processor.getSlotPresetRef (99), "User/B");

    set ("slam", 44.0f);
    // -3 maps to 0 and 7 to 1, so this copies live slot A into B.
    ASSERT_TRUE (processor.copySlot (-3, 7));
    EXPECT_NEAR (valueIn (storedTree (1), "slam"), 44.0, 1.0e-4);

    std::vector<float> baseline { 9.0f };
    // The vector is replaced by 11 entries, whatever it held before.
    processor.getSlotBaseline (42, baseline);
    EXPECT_EQ (baseline.size(), 11u);
}

// A copy or paste takes the source's values and modified state with its reference: naming another
// preset beside them (the default, for a file deleted since) would claim settings it does not hold.
TEST_F (SlotModelTest, SlotInfoKeepsTheReferenceItIsGiven)
{
    // References are trimmed, and empty or blank ones become Factory/Default. Any other text is
    // kept as given, without being checked against existing presets.
    const std::pair<const char*, const char*> cases[] = {
        { "  Bass/Pick Attack ", "Bass/Pick Attack" },
        { "", "Factory/Default" },
        { "   ", "Factory/Default" },
        { "User/Deleted Since", "User/Deleted Since" },
        { "../../etc/passwd", "../../etc/passwd" },
    };
    for (auto& [given, expected] : cases)
    {
        processor.setSlotInfo (1, given, false, false, {});
        EXPECT_EQ (processor.getSlotPresetRef (1), expected) << given;
    }

    // Baseline entries are clamped into 0..1 (2 → 1, -1 → 0), NaN becomes 0, and entries past the
    // given list (index 10) read 0.
    processor.setSlotInfo (1, "Factory/Default", true, true, { 2.0f, -1.0f, NAN, 0.25f });
    EXPECT_TRUE (slot (1).dirty.load());
    EXPECT_TRUE (slot (1).hasBaseline.load());
    EXPECT_FLOAT_EQ (slot (1).getBaseline (0), 1.0f);
    EXPECT_FLOAT_EQ (slot (1).getBaseline (1), 0.0f);
    EXPECT_FLOAT_EQ (slot (1).getBaseline (2), 0.0f);
    EXPECT_FLOAT_EQ (slot (1).getBaseline (3), 0.25f);
    EXPECT_FLOAT_EQ (slot (1).getBaseline (10), 0.0f);
}

TEST_F (SlotModelTest, StoredSlotsKeepOnlyRealParamEntries)
{
    // A foreign lower-case "param" would be bound to "slam" by the framework (last child with the
    // id wins), losing the real entry's value and being saved along with it from then on.
    auto tree = state.copyState();
    for (auto child : tree)
        if (child.getProperty ("id").toString() == "slam")
            child.setProperty ("value", 50.0, nullptr);
    juce::ValueTree foreign ("param");
    foreign.setProperty ("id", "slam", nullptr).setProperty ("value", 5.0, nullptr);
    tree.appendChild (foreign, nullptr);
    juce::MemoryBlock blob;
    ASSERT_TRUE (writeTreeToBinary (tree, blob));

    // Storing into live slot 0 applies it. Slam reads 50 from the real PARAM entry, and the
    // foreign "param" child appears neither in the live state nor in the stored tree.
    ASSERT_TRUE (processor.storeSlotState (0, blob));
    EXPECT_FLOAT_EQ (plain ("slam"), 50.0f);
    EXPECT_FALSE (state.state.getChildWithName ("param").isValid());
    EXPECT_FALSE (storedTree (0).getChildWithName ("param").isValid());

    set ("slam", 60.0f);
    juce::MemoryBlock read;
    // Reading the live slot gives the current parameters (slam 60), not the blob stored before.
    ASSERT_TRUE (processor.readSlotState (0, read));
    EXPECT_NEAR (valueIn (readTreeFromBinary (read), "slam"), 60.0, 1.0e-4);
}

TEST_F (SlotModelTest, SlotStatesAreMigrated)
{
    auto tree = state.copyState();
    // With the version property removed, the blob looks like one saved before the filter off
    // values changed.
    tree.removeProperty ("filterOffSentinelsVersion", nullptr);
    for (auto child : tree)
    {
        if (child.getProperty ("id").toString() == "outLowCutFreq")
            child.setProperty ("value", 10.0, nullptr);
        if (child.getProperty ("id").toString() == "outHighCutFreq")
            child.setProperty ("value", 20000.0, nullptr);
    }
    juce::MemoryBlock blob;
    ASSERT_TRUE (writeTreeToBinary (tree, blob));

    set ("outLowCutFreq", 500.0f);
    ASSERT_TRUE (processor.applyStateToParameters (blob));
    // The old off values 10 and 20000 map to the current off values 0 and 20001, and the version
    // property is set to 1.
    EXPECT_FLOAT_EQ (plain ("outLowCutFreq"), 0.0f);
    EXPECT_FLOAT_EQ (plain ("outHighCutFreq"), 20001.0f);
    EXPECT_EQ ((int) state.state.getProperty ("filterOffSentinelsVersion"), 1);
}

TEST_F (SlotModelTest, TheFirstPreparationFillsTheParkedSlotOnce)
{
    set ("slam", 21.0f);
    // The first prepare fills the empty parked slot B with the live values (slam 21) and marks the
    // slots initialised. The second prepare leaves B holding 21.
    processor.prepareToPlay (48000.0, 512);
    EXPECT_TRUE (processor.slotStatesInitialised);
    EXPECT_NEAR (valueIn (storedTree (1), "slam"), 21.0, 1.0e-4);

    set ("slam", 80.0f);
    processor.prepareToPlay (44100.0, 256);
    EXPECT_NEAR (valueIn (storedTree (1), "slam"), 21.0, 1.0e-4);

    processor.switchToSlotB();
    EXPECT_FLOAT_EQ (plain ("slam"), 21.0f);
    processor.releaseResources();
}

TEST_F (SlotModelTest, TheFirstPreparationLeavesAFilledParkedSlotAlone)
{
    // Slot B already holds 64 before the first prepare, so prepare must not overwrite it.
    ASSERT_TRUE (processor.storeSlotState (1, blobWith ({ { "slam", 64.0f } })));
    set ("slam", 21.0f);
    processor.prepareToPlay (48000.0, 512);
    EXPECT_NEAR (valueIn (storedTree (1), "slam"), 64.0, 1.0e-4);
    processor.releaseResources();
}

TEST_F (SlotModelTest, NoSlotCopyAfterAHostRestore)
{
    KestaAudioProcessor source;
    setPlainValue (source.apvts, "slam", 10.0f);
    // Switching through B leaves distinct values in the two slots (A 10, B 90), and both go into
    // the saved chunk.
    source.switchToSlotB();
    setPlainValue (source.apvts, "slam", 90.0f);
    source.switchToSlotA();
    juce::MemoryBlock chunk;
    source.getStateInformation (chunk);

    // A host restore marks the slots initialised, so the following prepare does not copy the live
    // slam of 33 over B's restored 90.
    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_TRUE (processor.slotStatesInitialised);
    set ("slam", 33.0f);
    processor.prepareToPlay (48000.0, 512);
    EXPECT_NEAR (valueIn (storedTree (1), "slam"), 90.0, 1.0e-4);
    processor.releaseResources();
}
} // namespace
