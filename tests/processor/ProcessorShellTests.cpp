// The processor's identity, bus layouts, accessors and poller.
#include "processor/KestaAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
using Layout = juce::AudioProcessor::BusesLayout;

// Builds a layout with exactly one input bus and one output bus, the shape
// checkBusesLayoutSupported is asked about below.
Layout makeLayout (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
{
    Layout layout;
    layout.inputBuses.add (in);
    layout.outputBuses.add (out);
    return layout;
}
} // namespace

TEST (ProcessorShell, AnswersItsIdentity)
{
    KestaAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "KESTA");
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 0.006);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    // A single unnamed program: index 0 is current and its name is empty.
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "");
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());
}

TEST (ProcessorShell, StartsWithTheDocumentedMembers)
{
    KestaAudioProcessor processor;
    EXPECT_EQ (processor.getSlotPresetRef (0), "Factory/Default");
    EXPECT_EQ (processor.getSlotPresetRef (1), "Factory/Default");
    // State A is the active one on construction.
    EXPECT_TRUE (processor.isStateA.load());
    EXPECT_EQ (processor.uiShortcutsEnabled.load(), 1);
    EXPECT_FLOAT_EQ (processor.getTrafoAmount(), 90.0f);
    EXPECT_TRUE (processor.isMode2());
    // Both output meters, one per channel, start at -100 dB.
    EXPECT_FLOAT_EQ (processor.outputLevelDb[0].load(), -100.0f);
    EXPECT_FLOAT_EQ (processor.outputLevelDb[1].load(), -100.0f);
    // The state tree carries a version property for the filter-off sentinel values and has the
    // type KESTAParams.
    EXPECT_EQ ((int) processor.apvts.state.getProperty ("filterOffSentinelsVersion"), 1);
    EXPECT_EQ (processor.apvts.state.getType().toString(), "KESTAParams");

    // rawParameterValues is indexed in the order of ParameterIds::all, so entry i must be the very
    // atomic the value tree state hands out for the i-th id.
    for (size_t i = 0; i < ParameterIds::all.size(); ++i)
        EXPECT_EQ (processor.rawParameterValues[i], processor.apvts.getRawParameterValue (ParameterIds::all[i]));

    // A fixed order of 11 ids that leaves out bypassOn; position i of both trackedParameterIds and
    // trackedParameters must match entry i here.
    const char* tracked[] = { "outputGain", "slam", "attitude", "sculpt", "clipMode", "mix",
                              "outLowCutFreq", "outHighCutFreq", "filterPosition", "wetPolarity", "msDelayForPhase" };
    for (size_t i = 0; i < std::size (tracked); ++i)
    {
        EXPECT_EQ (processor.trackedParameterIds[i], tracked[i]);
        EXPECT_EQ (processor.trackedParameters[i], processor.apvts.getParameter (tracked[i]));
    }
}

TEST (ProcessorShell, AcceptsMonoAndStereoWithEqualInputAndOutputOnly)
{
    KestaAudioProcessor processor;
    using Set = juce::AudioChannelSet;
    struct Case
    {
        Set in, out;
        bool accepted;
    };
    // Only matched mono/mono and stereo/stereo pass; mismatched widths, a three-channel LCR set
    // and disabled buses are all rejected.
    const Case cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::createLCR(), Set::createLCR(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::disabled(), Set::disabled(), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.in.getDescription() + " -> " + c.out.getDescription());
        EXPECT_EQ (processor.checkBusesLayoutSupported (makeLayout (c.in, c.out)), c.accepted);
    }
}

TEST (ProcessorShell, TrafoAmountIsClampedAndIgnoresNonFiniteValues)
{
    KestaAudioProcessor processor;
    struct Case
    {
        float input, expected;
    };
    // Values clamp into 50..150: 20 reads back 50 and 200 reads back 150. The cases run in order
    // on one processor, so 75 is set first and each non-finite input must leave that 75 in place
    // rather than clamping it.
    const Case cases[] = { { 20.0f, 50.0f },   { 200.0f, 150.0f },
                           { 75.0f, 75.0f },   { std::numeric_limits<float>::quiet_NaN(), 75.0f },
                           { std::numeric_limits<float>::infinity(), 75.0f },
                           { -std::numeric_limits<float>::infinity(), 75.0f } };
    for (const auto& c : cases)
    {
        processor.setTrafoAmount (c.input);
        EXPECT_FLOAT_EQ (processor.getTrafoAmount(), c.expected) << c.input;
    }
}

TEST (ProcessorShell, SlotIndicesAreClamped)
{
    KestaAudioProcessor processor;
    // Out-of-range slot indices clamp to the nearest slot: 5 writes slot 1, and -3 writes slot 0,
    // which a read at -1 also reaches.
    processor.setSlotPresetRef (5, "User/Mine");
    EXPECT_EQ (processor.getSlotPresetRef (1), "User/Mine");
    processor.setSlotPresetRef (-3, "User/Other");
    EXPECT_EQ (processor.getSlotPresetRef (-1), "User/Other");
    EXPECT_EQ (processor.getSlotPresetRef (0), "User/Other");
}

TEST (ProcessorShell, CreatePluginFilterMakesAProcessor)
{
    // createPluginFilter hands back a raw pointer that the unique_ptr takes ownership of; the cast
    // checks the concrete type.
    std::unique_ptr<juce::AudioProcessor> made (createPluginFilter());
    ASSERT_NE (dynamic_cast<KestaAudioProcessor*> (made.get()), nullptr);
}
