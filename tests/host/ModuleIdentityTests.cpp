// What a VST3 host sees of the built module: identity, buses, tail and the twelve parameters with
// their texts.
#include "host/HostedModule.h"

using namespace kesta::test;

// Reads only the scanned description, without creating an instance. When the scan found nothing,
// the streamed bundle path shows where it looked.
TEST (HostedModule, DescribesItself)
{
    const auto description = describeBuiltModule();
    ASSERT_NE (description, nullptr) << builtModuleBundle().getFullPathName();
    EXPECT_EQ (description->name, "KESTA");
    EXPECT_EQ (description->manufacturerName, "sarnworks");
    EXPECT_EQ (description->version, "1.0.2");
    EXPECT_EQ (description->pluginFormatName, "VST3");
    // The category text may hold several names, so each one is checked by containment rather than
    // by equality with the whole text.
    EXPECT_TRUE (description->category.contains ("Fx"));
    EXPECT_TRUE (description->category.contains ("Distortion"));
    EXPECT_FALSE (description->isInstrument);
    EXPECT_EQ (description->numInputChannels, 2);
    EXPECT_EQ (description->numOutputChannels, 2);
}

TEST (HostedModule, ReportsNoMidiNoLatencyAndItsTailOncePrepared)
{
    auto plugin = loadBuiltModule();
    ASSERT_NE (plugin, nullptr);
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_TRUE (plugin->hasEditor());

    plugin->setPlayConfigDetails (2, 2, 48000.0, 512);
    // Latency and tail are read only after the play configuration is set and the plug-in is
    // prepared.
    plugin->prepareToPlay (48000.0, 512);
    EXPECT_EQ (plugin->getLatencySamples(), 0);
    // The hosting carries the tail as a whole number of samples: 0.006 s at 48 kHz.
    EXPECT_NEAR (plugin->getTailLengthSeconds() * 48000.0, 288.0, 1.0e-6);
    // Pairs with prepareToPlay above, so the instance is released as a host would leave it.
    plugin->releaseResources();
}

TEST (HostedModule, ExposesTheTwelveParametersAndTheHostBypass)
{
    auto plugin = loadBuiltModule();
    ASSERT_NE (plugin, nullptr);

    // Each case gives the host name, the last group the parameter sits in, the normalised default
    // and the unit label of the parameter at the same index.
    struct Case
    {
        const char* name;
        const char* group;
        float defaultNormalised;
        const char* label;
    };
    const Case cases[] = {
        { "Bypass", "General", 0.0f, "" },          { "Output", "General", 0.5f, "dB" },
        { "Mix", "General", 1.0f, "%" },            { "HPF", "Advanced", 0.0f, "Hz" },
        { "LPF", "Advanced", 1.0f, "Hz" },          { "Limiter Mode", "Advanced", 0.5f, "" },
        { "Filter Position", "Advanced", 1.0f, "" }, { "Phase Flip", "Advanced", 0.0f, "" },
        { "Delay (ms)", "Advanced", 0.0f, "ms" },   { "SLAM", "Character", 0.0f, "%" },
        { "ATTITUDE", "Character", 0.0f, "%" },     { "SCULPT", "Character", 0.0f, "%" },
    };

    const auto& parameters = plugin->getParameters();
    // Checked before the loop indexes the parameters, so a shorter list stops the test rather than
    // reading past its end. Thirteen is the twelve cases plus index 12.
    ASSERT_EQ (parameters.size(), 13) << "twelve parameters and the host bypass the client adds";

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.name);
        // Cases are matched by position, so the order of cases must be the order in which the host
        // lists the parameters.
        auto* parameter = parameters[(int) i];
        EXPECT_EQ (parameter->getName (64), c.name);
        EXPECT_NEAR (parameter->getDefaultValue(), c.defaultNormalised, 1.0e-6f);
        // On a fresh instance each value still equals its default, so nothing moves a parameter
        // while loading.
        EXPECT_NEAR (parameter->getValue(), c.defaultNormalised, 1.0e-6f);
        EXPECT_EQ (parameter->getLabel(), c.label);
        EXPECT_TRUE (parameter->isAutomatable());

        const auto groups = plugin->getParameterTree().getGroupsForParameter (parameter);
        ASSERT_FALSE (groups.isEmpty());
        EXPECT_EQ (groups.getLast()->getName(), c.group);
    }

    // Index 12 shares the name "Bypass" with index 0, but only this one is reported as the host's
    // bypass parameter.
    auto* hostBypass = parameters[12];
    EXPECT_EQ (hostBypass->getName (64), "Bypass");
    EXPECT_EQ (plugin->getBypassParameter(), hostBypass);
}

TEST (HostedModule, ShowsAndReadsValueTextsThroughTheHost)
{
    auto plugin = loadBuiltModule();
    ASSERT_NE (plugin, nullptr);

    struct TextCase
    {
        const char* parameter;
        float normalised;
        const char* text;
    };
    // Worked values: Output 0 gives -24 dB, and Delay 1.25/6 gives 1.25 ms. HPF shows Off at 0.019
    // but 10 Hz at 0.02, and LPF shows Off at 0.981, so each filter's off point sits at its own
    // end of the range.
    const TextCase shown[] = {
        { "Output", 0.0f, "-24.00 dB" }, { "Mix", 0.504f, "50%" },       { "HPF", 0.019f, "Off" },
        { "HPF", 0.02f, "10 Hz" },       { "HPF", 0.51f, "200 Hz" },     { "LPF", 0.49f, "2000 Hz" },
        { "LPF", 0.981f, "Off" },        { "Limiter Mode", 1.0f, "AGGRO" }, { "Phase Flip", 1.0f, "On" },
        { "Delay (ms)", 1.25f / 6.0f, "1.25 ms" },
    };
    for (const auto& c : shown)
    {
        SCOPED_TRACE (juce::String (c.parameter) + " " + juce::String (c.normalised));
        auto* parameter = findParameter (*plugin, c.parameter);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getText (c.normalised, 64), c.text);
    }

    struct TypedCase
    {
        const char* parameter;
        const char* text;
        float normalised;
    };
    // Output "+1.5dB" maps to (1.5 + 24) / 48 = 0.53125. Out-of-range texts clamp: -30 dB gives 0
    // and SLAM 150 gives 1. Unparsable "abc" gives 0, and "off" gives HPF 0 and LPF 1. " true " is
    // accepted despite its spaces, while "yes" gives 0.
    const TypedCase typed[] = {
        { "Output", "-30 dB", 0.0f }, { "Output", "+1.5dB", (1.5f + 24.0f) / 48.0f },
        { "Mix", "75 %", 0.75f },     { "SLAM", "150", 1.0f },
        { "SLAM", "abc", 0.0f },      { "HPF", "off", 0.0f },
        { "HPF", "200", 0.51f },      { "LPF", "off", 1.0f },
        { "LPF", "5", 0.0f },         { "Bypass", " true ", 1.0f },
        { "Bypass", "yes", 0.0f },
    };
    for (const auto& c : typed)
    {
        SCOPED_TRACE (juce::String (c.parameter) + " '" + c.text + "'");
        auto* parameter = findParameter (*plugin, c.parameter);
        ASSERT_NE (parameter, nullptr);
        // The tolerance allows for float rounding in the conversion from text.
        EXPECT_NEAR (parameter->getValueForText (c.text), c.normalised, 1.0e-4f);
    }
}

TEST (HostedModule, AcceptsMonoAndStereoOnly)
{
    auto plugin = loadBuiltModule();
    ASSERT_NE (plugin, nullptr);
    using Set = juce::AudioChannelSet;
    struct Case
    {
        Set in, out;
        bool accepted;
    };
    // Only matching mono or stereo pairs are accepted; mixed widths and a three-channel layout are
    // refused.
    const Case cases[] = {
        { Set::mono(), Set::mono(), true },      { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },   { Set::stereo(), Set::mono(), false },
        { Set::createLCR(), Set::createLCR(), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.in.getDescription() + " -> " + c.out.getDescription());
        // A layout of one input and one output bus is put to checkBusesLayoutSupported directly,
        // so each case is tested alone.
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (plugin->checkBusesLayoutSupported (layout), c.accepted);
    }
}
