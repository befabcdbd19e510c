// Drives the built module from an audio thread of the host's own, at several rates, layouts and block
// sizes, with the host moving every parameter and switching bypass between blocks, and checks what
// the module does on that thread: no allocation, no lock beyond the framework's known ones, and
// finite output.
#include "host/HostedModule.h"
#include "host_realtime/CallProbe.h"

#include <cmath>
#include <sstream>
#include <thread>

using namespace kesta::test;
using probe::CallKind;
using probe::CallOrigin;

namespace
{
constexpr const char* moduleFileName = "KESTA.so";
constexpr juce::uint32 restoreSettlingMs = 350;

struct HostSetup
{
    double sampleRate;
    int channels;
    int maximumBlockSize;
};

void PrintTo (const HostSetup& setup, std::ostream* out)
{
    *out << setup.sampleRate << " Hz, " << setup.channels << " channel(s), blocks up to " << setup.maximumBlockSize;
}

struct ParameterMove
{
    juce::AudioProcessorParameter* parameter;
    float value;
};

// One block as the host plays it: the parameters it moves just before, its size, and whether the
// host bypasses the plug-in for it.
struct PlannedBlock
{
    std::vector<ParameterMove> moves;
    int numSamples = 0;
    bool bypassed = false;
};

// Each move lands at least 0.6 away from the last one, so every move changes the plug-in's value,
// whether the parameter is continuous, stepped, a choice or a switch.
constexpr float moveValues[] = { 0.0f, 1.0f, 0.2f, 0.8f };

std::vector<PlannedBlock> planBlocks (const juce::Array<juce::AudioProcessorParameter*>& parameters, int maximumBlockSize)
{
    std::vector<int> sizes;
    for (int round = 0; round < 8; ++round)
        for (const auto size : { maximumBlockSize, 1, 7, 333, 0 })
            sizes.push_back (size);

    // A burst of varying sizes, now and then 0 or 1 sample.
    juce::Random random (0x4b455354);
    for (int i = 0; i < 300; ++i)
        sizes.push_back (i % 10 == 0 ? random.nextInt (2) : random.nextInt (maximumBlockSize + 1));

    // The first move of a parameter goes well away from where it starts.
    std::vector<size_t> nextValue ((size_t) parameters.size());
    for (int p = 0; p < parameters.size(); ++p)
        while (std::abs (moveValues[nextValue[(size_t) p]] - parameters[p]->getValue()) < 0.3f)
            ++nextValue[(size_t) p];

    auto move = [&] (int p)
    {
        auto& index = nextValue[(size_t) p];
        const ParameterMove result { parameters[p], moveValues[index % std::size (moveValues)] };
        ++index;
        return result;
    };

    std::vector<PlannedBlock> plan (sizes.size());
    for (size_t b = 0; b < plan.size(); ++b)
    {
        plan[b].numSamples = sizes[b];
        plan[b].bypassed = (b / 6) % 2 == 1;
        if (b % 4 == 1)
            for (int p = 0; p < parameters.size(); ++p)
                plan[b].moves.push_back (move (p));
        else if (b % 4 == 3)
            plan[b].moves.push_back (move ((int) (b / 4) % parameters.size()));
    }
    return plan;
}

struct PlayResult
{
    std::vector<probe::ProbedCall> calls;
    bool logOverflowed = false;
    int nonFiniteSamples = 0;
    int firstNonFiniteBlock = -1;
};

// Runs on the host's audio thread; only the plug-in's process calls are counted.
void play (juce::AudioPluginInstance& plugin, const std::vector<PlannedBlock>& plan, const HostSetup& setup, PlayResult& result)
{
    juce::AudioBuffer<float> storage (setup.channels, setup.maximumBlockSize);
    juce::MidiBuffer midi;
    juce::Random noise (7);
    const auto phaseStep = juce::MathConstants<double>::twoPi * 997.0 / setup.sampleRate;
    double phase = 0.0;

    for (size_t b = 0; b < plan.size(); ++b)
    {
        const auto& block = plan[b];
        for (int i = 0; i < block.numSamples; ++i, phase += phaseStep)
            for (int c = 0; c < setup.channels; ++c)
                storage.setSample (c, i, 0.9f * (float) std::sin (phase + c) + 0.05f * (noise.nextFloat() - 0.5f));

        for (const auto& move : block.moves)
            move.parameter->setValue (move.value);

        juce::AudioBuffer<float> buffer (storage.getArrayOfWritePointers(), setup.channels, block.numSamples);
        probe::startCounting ((int) b);
        if (block.bypassed)
            plugin.processBlockBypassed (buffer, midi);
        else
            plugin.processBlock (buffer, midi);
        probe::stopCounting();

        for (int c = 0; c < setup.channels; ++c)
            for (int i = 0; i < block.numSamples; ++i)
                if (! std::isfinite (buffer.getSample (c, i)))
                {
                    ++result.nonFiniteSamples;
                    if (result.firstNonFiniteBlock < 0)
                        result.firstNonFiniteBlock = (int) b;
                }
    }
}

std::string describeCall (const probe::ProbedCall& call)
{
    std::ostringstream text;
    text << "block " << call.block << ": " << probe::describe (call.kind);
    if (call.origin == CallOrigin::module)
        text << " from " << moduleFileName << "+0x" << std::hex << call.moduleOffset;
    else
        text << (call.origin == CallOrigin::host ? " from the host" : " from an unknown caller");
    return text.str();
}

std::string describeCalls (const std::vector<probe::ProbedCall>& calls)
{
    std::string text;
    for (size_t i = 0; i < calls.size() && i < 12; ++i)
        text += "\n  " + describeCall (calls[i]);
    if (calls.size() > 12)
        text += "\n  ... " + std::to_string (calls.size() - 12) + " more";
    return text + "\n(addr2line -f -C -e " + moduleFileName + " <offset> names the place)";
}

class RealtimeHost : public testing::TestWithParam<HostSetup>
{
protected:
    void SetUp() override
    {
        const auto& setup = GetParam();
        const auto description = describeBuiltModule();
        ASSERT_NE (description, nullptr) << builtModuleBundle().getFullPathName();
        ASSERT_TRUE (probe::locateModule (moduleFileName)) << "the module is not loaded";

        // The probe must see the module's own calls, or every check below would pass vacuously.
        juce::VST3PluginFormat format;
        juce::String error;
        probe::clearLog();
        probe::startCounting (-1);
        plugin = format.createInstanceFromDescription (*description, setup.sampleRate, setup.maximumBlockSize, error);
        probe::stopCounting();
        ASSERT_NE (plugin, nullptr) << error;
        ASSERT_TRUE (probe::locateModule (moduleFileName));
        const auto creationCalls = probe::takeLog();
        ASSERT_TRUE (countFromModule (creationCalls, CallKind::allocation) > 0
                     && countFromModule (creationCalls, CallKind::mutexLock) > 0)
            << "the module's allocations and locks do not reach the probe";

        // A session round trip, as when a DAW reopens a project: the live slot then has a baseline, so
        // the plug-in's parameter listener runs its whole path on the audio thread. A restore ignores
        // parameter changes for a short while; the wait below outlasts that.
        juce::MemoryBlock session;
        plugin->getStateInformation (session);
        plugin->setStateInformation (session.getData(), (int) session.getSize());
        const auto restoredAt = juce::Time::getMillisecondCounter();

        const auto channels = setup.channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (channels);
        layout.outputBuses.add (channels);
        ASSERT_TRUE (plugin->setBusesLayout (layout));
        plugin->prepareToPlay (setup.sampleRate, setup.maximumBlockSize);
        ASSERT_EQ (plugin->getTotalNumOutputChannels(), setup.channels);

        auto* hostBypass = plugin->getBypassParameter();
        ASSERT_NE (hostBypass, nullptr);
        for (auto* parameter : plugin->getParameters())
            if (parameter != hostBypass)
                movedParameters.add (parameter);
        ASSERT_EQ (movedParameters.size(), 12);

        plan = planBlocks (movedParameters, setup.maximumBlockSize);
        while (juce::Time::getMillisecondCounter() - restoredAt < restoreSettlingMs)
            juce::Thread::sleep (5);
        std::thread audioThread ([&] { play (*plugin, plan, setup, result); });
        audioThread.join();
        result.logOverflowed = probe::logOverflowed();
        result.calls = probe::takeLog();
        plugin->releaseResources();
    }

    void TearDown() override { plugin = nullptr; }

    static int countFromModule (const std::vector<probe::ProbedCall>& calls, CallKind kind)
    {
        return (int) std::count_if (calls.begin(), calls.end(), [kind] (const auto& call)
                                    { return call.kind == kind && call.origin == CallOrigin::module; });
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::Array<juce::AudioProcessorParameter*> movedParameters;
    std::vector<PlannedBlock> plan;
    PlayResult result;
};

// The wrapper keeps a thread-local flag, and the dynamic linker sets up the module's thread-local
// block on its first use in a thread, with one allocation: once in the life of a host's audio thread,
// never again. Everything else the module allocates or frees on that thread is a fault.
TEST_P (RealtimeHost, ModuleNeitherAllocatesNorFreesOnTheAudioThread)
{
    ASSERT_FALSE (result.logOverflowed);
    std::vector<probe::ProbedCall> offending, threadSetUp;
    for (const auto& call : result.calls)
        if (call.kind != CallKind::mutexLock && call.origin != CallOrigin::host)
            (call.byDynamicLinker && call.kind == CallKind::allocation ? threadSetUp : offending).push_back (call);

    EXPECT_TRUE (offending.empty()) << offending.size() << " allocations or frees by the module:" << describeCalls (offending);
    EXPECT_LE (threadSetUp.size(), 1u) << "thread-local set-up more than once:" << describeCalls (threadSetUp);
}

// The framework's wrapper takes the plug-in's callback lock once per block, uncontended; a parameter
// change from the host takes the parameter's listener lock and, for the plug-in's own parameters,
// the value-tree state's listener lock; the wrapper's bypass has only the first. Any other lock is
// ours and must go.
TEST_P (RealtimeHost, ModuleTakesOnlyTheFrameworksKnownLocks)
{
    ASSERT_FALSE (result.logOverflowed);
    std::vector<std::vector<probe::ProbedCall>> locksPerBlock (plan.size());
    for (const auto& call : result.calls)
        if (call.kind == CallKind::mutexLock && call.origin != CallOrigin::host)
            locksPerBlock[(size_t) call.block].push_back (call);

    ASSERT_EQ (locksPerBlock.front().size(), 1u) << "a block without changes" << describeCalls (locksPerBlock.front());
    const auto* callbackLock = locksPerBlock.front().front().mutex;

    bool previousBypassed = false;
    for (size_t b = 0; b < plan.size(); ++b)
    {
        const auto& block = plan[b];
        const auto bypassSwitched = block.bypassed != previousBypassed;
        previousBypassed = block.bypassed;
        const auto expected = 1 + 2 * block.moves.size() + (bypassSwitched ? 1 : 0);

        const auto& locks = locksPerBlock[b];
        const auto callbackLocks = std::count_if (locks.begin(), locks.end(), [&] (const auto& call) { return call.mutex == callbackLock; });
        EXPECT_EQ (locks.size(), expected) << "block " << b << " of " << block.numSamples << " samples, "
                                            << block.moves.size() << " parameters moved"
                                            << (bypassSwitched ? ", bypass switched" : "") << describeCalls (locks);
        EXPECT_EQ (callbackLocks, 1) << "block " << b << describeCalls (locks);
        if (HasFailure())
            return;
    }
}

TEST_P (RealtimeHost, OutputStaysFiniteAtEveryBlockSize)
{
    EXPECT_EQ (result.nonFiniteSamples, 0) << "first in block " << result.firstNonFiniteBlock;
}

const HostSetup hostSetups[] = {
    { 44100.0, 1, 512 },  { 44100.0, 2, 512 },  { 48000.0, 1, 1024 },
    { 48000.0, 2, 1024 }, { 96000.0, 1, 2048 }, { 96000.0, 2, 4096 },
};

std::string nameOf (const testing::TestParamInfo<HostSetup>& testCase)
{
    const auto& setup = testCase.param;
    return std::to_string ((int) setup.sampleRate) + "Hz_" + (setup.channels == 1 ? "mono" : "stereo") + "_"
         + std::to_string (setup.maximumBlockSize);
}

INSTANTIATE_TEST_SUITE_P (RatesLayoutsAndBlockSizes, RealtimeHost, testing::ValuesIn (hostSetups), nameOf);
} // namespace
