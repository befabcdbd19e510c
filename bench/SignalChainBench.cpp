// Cost of processBlock per scenario, sample rate, channel count and block size, and of a reference that
// runs only the chain's fixed filter work (the same framework biquads and state-variable filters over
// the same buffers). Counters: ns_per_frame, and core_percent, the share of one core at the run's rate.
//
//   bench/SignalChainBench --benchmark_filter='48000Hz/stereo/512$'
#include "processor/FilterDesign.h"
#include "processor/KestaAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>

namespace
{
enum class Scenario
{
    defaults,   // every parameter at its default
    highMode1,  // SLAM, ATTITUDE, SCULPT 100, HPF 80 Hz, LPF 12 kHz, AGGRO, 6 ms, flip, mix 50; KEST1
    highMode2,  // the same in KEST2
    moving      // every parameter changes every block
};

const char* scenarioName (Scenario s)
{
    switch (s)
    {
        case Scenario::defaults: return "defaults";
        case Scenario::highMode1: return "high-mode1";
        case Scenario::highMode2: return "high-mode2";
        case Scenario::moving: return "moving";
    }
    return "";
}

int parameterIndex (const char* id)
{
    for (size_t i = 0; i < ParameterIds::all.size(); ++i)
        if (std::strcmp (ParameterIds::all[i], id) == 0)
            return (int) i;
    return -1;
}

// Values in the parameters' own units, by id.
using Settings = std::vector<std::pair<const char*, float>>;

const Settings highSettings { { "slam", 100.0f },          { "attitude", 100.0f },      { "sculpt", 100.0f },
                              { "outLowCutFreq", 80.0f },  { "outHighCutFreq", 12000.0f }, { "clipMode", 2.0f },
                              { "msDelayForPhase", 6.0f }, { "wetPolarity", 1.0f },     { "mix", 50.0f } };

// Two settings the worst case alternates between, so every smoother restarts every block.
const Settings movingA { { "bypassOn", 0.0f },      { "outputGain", -3.0f },       { "mix", 60.0f },
                         { "outLowCutFreq", 80.0f }, { "outHighCutFreq", 12000.0f }, { "clipMode", 1.0f },
                         { "filterPosition", 0.0f }, { "wetPolarity", 0.0f },      { "msDelayForPhase", 2.0f },
                         { "slam", 40.0f },          { "attitude", 60.0f },        { "sculpt", 30.0f } };
const Settings movingB { { "bypassOn", 1.0f },       { "outputGain", 3.0f },        { "mix", 90.0f },
                         { "outLowCutFreq", 120.0f }, { "outHighCutFreq", 9000.0f }, { "clipMode", 2.0f },
                         { "filterPosition", 1.0f },  { "wetPolarity", 1.0f },      { "msDelayForPhase", 4.0f },
                         { "slam", 70.0f },           { "attitude", 30.0f },        { "sculpt", 80.0f } };

void apply (KestaAudioProcessor& processor, const Settings& settings)
{
    for (const auto& [id, value] : settings)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }
}

// Writes raw values directly, as the host's parameter changes land between blocks, without timing
// the host side.
void store (KestaAudioProcessor& processor, const Settings& settings)
{
    for (const auto& [id, value] : settings)
        processor.rawParameterValues[(size_t) parameterIndex (id)]->store (value);
}

juce::AudioBuffer<float> makeNoise (int numChannels, int numSamples)
{
    std::mt19937 generator (1);
    std::uniform_real_distribution<float> distribution (-0.5f, 0.5f);
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    for (int c = 0; c < numChannels; ++c)
        for (int k = 0; k < numSamples; ++k)
            buffer.setSample (c, k, distribution (generator));
    return buffer;
}

// CPU time of the calling thread in seconds: unlike wall time it does not count the time the thread
// waits while a busy machine runs something else.
double threadSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + (double) now.tv_nsec * 1.0e-9;
}

// Runs one timed block per iteration (thread CPU time) and reports plain counters: nanoseconds per
// (stereo or mono) frame, and the share of one core that real-time processing at the run's rate
// takes, in percent.
template <typename RunBlock>
void timeBlocks (benchmark::State& state, double sampleRate, int blockSize, RunBlock&& runBlock)
{
    double seconds = 0.0;
    for (auto _ : state)
    {
        const auto start = threadSeconds();
        runBlock();
        const auto elapsed = threadSeconds() - start;
        state.SetIterationTime (elapsed);
        seconds += elapsed;
    }

    const auto frames = (double) state.iterations() * blockSize;
    state.counters["ns_per_frame"] = seconds * 1.0e9 / frames;
    state.counters["core_percent"] = 100.0 * seconds / (frames / sampleRate);
}

void processBlockBenchmark (benchmark::State& state, Scenario scenario, double sampleRate, int numChannels, int blockSize)
{
    KestaAudioProcessor processor;
    for (auto* id : ParameterIds::all)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
    }
    if (scenario == Scenario::highMode1 || scenario == Scenario::highMode2)
        apply (processor, highSettings);
    if (scenario == Scenario::moving)
        apply (processor, movingA);
    processor.setMode2 (scenario == Scenario::highMode2);
    processor.setTrafoAmount (100.0f);

    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    const auto source = makeNoise (numChannels, blockSize);
    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    juce::MidiBuffer midi;

    auto runBlock = [&]
    {
        for (int c = 0; c < numChannels; ++c)
            buffer.copyFrom (c, 0, source, c, 0, blockSize);
        processor.processBlock (buffer, midi);
    };

    // Settle every ramp (one second of audio) before timing.
    for (int done = 0; done < (int) sampleRate; done += blockSize)
        runBlock();

    bool flip = false;
    timeBlocks (state, sampleRate, blockSize, [&]
    {
        if (scenario == Scenario::moving)
        {
            store (processor, flip ? movingA : movingB);
            processor.setTrafoAmount (flip ? 80.0f : 120.0f);
            flip = ! flip;
        }
        runBlock();
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    });
}

//==============================================================================
// The reference: the chain's fixed filter work alone. Four state-variable filters per channel (the
// PRE and POST high-pass and low-pass), the per-sample biquads of the pre-drive and of the active
// character stages, and the fixed low-pass and 10 Hz high-pass over whole blocks.
struct FixedFilterWork
{
    std::array<std::array<juce::dsp::StateVariableTPTFilter<float>, 4>, 2> stateVariable;
    std::vector<std::array<juce::dsp::IIR::Filter<float>, 2>> perSample;
    std::array<juce::dsp::IIR::Filter<float>, 2> fixedLowPass, dcHighPass;
    std::array<juce::dsp::IIR::Filter<double>, 2> dcHighPassDouble;
    bool useDouble = false;

    FixedFilterWork (double sampleRate, int blockSize, Scenario scenario)
    {
        using Arrays = juce::dsp::IIR::ArrayCoefficients<float>;
        const auto fs = (float) sampleRate;
        const auto high = scenario != Scenario::defaults;

        for (auto& channel : stateVariable)
            for (size_t i = 0; i < channel.size(); ++i)
            {
                auto& filter = channel[i];
                filter.prepare ({ sampleRate, (juce::uint32) blockSize, 1 });
                filter.setType (i % 2 == 0 ? juce::dsp::StateVariableTPTFilterType::highpass
                                           : juce::dsp::StateVariableTPTFilterType::lowpass);
                filter.setResonance (0.707f);
                filter.setCutoffFrequency (i % 2 == 0 ? (high ? 80.0f : 10.0f) : (high ? 12000.0f : 20000.0f));
            }

        std::vector<std::array<float, 6>> designs { Arrays::makePeakFilter (sampleRate, 90.0f, 0.5f, 1.19f) };
        if (high)
        {
            designs.push_back (Arrays::makeLowShelf (sampleRate, 60.0f, 0.7f, 1.135f));
            designs.push_back (Arrays::makeHighShelf (sampleRate, 10000.0f, 0.7f, 0.891f));
            designs.push_back (Arrays::makePeakFilter (sampleRate, 150.0f, 0.707f, 1.259f));
            designs.push_back (Arrays::makePeakFilter (sampleRate, 750.0f, 0.5f, 1.122f));
            designs.push_back (Arrays::makeHighShelf (sampleRate, 1500.0f, 0.5f, 1.189f));
            if (scenario == Scenario::highMode1 || scenario == Scenario::moving)
            {
                designs.push_back (Arrays::makePeakFilter (sampleRate, 1500.0f, 0.707f, 1.585f));
                designs.push_back (Arrays::makePeakFilter (sampleRate, 5500.0f, 3.0f, 0.794f));
            }
            designs.push_back (Arrays::makeLowPass (sampleRate, 150.0f, 0.70710677f));
            designs.push_back (Arrays::makePeakFilter (sampleRate, 65.0f, 0.5f, 3.98f));
            designs.push_back (Arrays::makePeakFilter (sampleRate, 71.0f, 0.3f, 6.31f));
            designs.push_back (Arrays::makePeakFilter (sampleRate, 5000.0f, 0.3f, 3.98f));
        }
        for (const auto& design : designs)
        {
            juce::dsp::IIR::Coefficients<float>::Ptr shared (new juce::dsp::IIR::Coefficients<float> (design));
            perSample.push_back ({ juce::dsp::IIR::Filter<float> (shared), juce::dsp::IIR::Filter<float> (shared) });
        }

        juce::dsp::IIR::Coefficients<float>::Ptr lowPass (
            new juce::dsp::IIR::Coefficients<float> (Arrays::makeLowPass (sampleRate, std::min (0.49f * fs, 20000.0f), 0.707f)));
        juce::dsp::IIR::Coefficients<float>::Ptr highPass (
            new juce::dsp::IIR::Coefficients<float> (Arrays::makeHighPass (sampleRate, 10.0f, 0.707f)));
        juce::dsp::IIR::Coefficients<double>::Ptr highPassDouble (new juce::dsp::IIR::Coefficients<double> (
            juce::dsp::IIR::ArrayCoefficients<double>::makeHighPass (sampleRate, 10.0, 0.707)));
        for (size_t c = 0; c < 2; ++c)
        {
            fixedLowPass[c] = juce::dsp::IIR::Filter<float> (lowPass);
            dcHighPass[c] = juce::dsp::IIR::Filter<float> (highPass);
            dcHighPassDouble[c] = juce::dsp::IIR::Filter<double> (highPassDouble);
        }
        const auto* feedback = highPass->getRawCoefficients();
        useDouble = ! isStableBiquad (feedback[3], feedback[4]); // as the chain decides
    }

    void process (juce::AudioBuffer<float>& buffer)
    {
        const auto n = buffer.getNumSamples();
        for (int c = 0; c < buffer.getNumChannels(); ++c)
        {
            auto* samples = buffer.getWritePointer (c);
            for (auto& filter : stateVariable[(size_t) c])
                for (int k = 0; k < n; ++k)
                    samples[k] = filter.processSample (0, samples[k]);
            for (auto& pair : perSample)
                for (int k = 0; k < n; ++k)
                    samples[k] = pair[(size_t) c].processSample (samples[k]);

            juce::dsp::AudioBlock<float> block (&samples, 1, (size_t) n);
            fixedLowPass[(size_t) c].process (juce::dsp::ProcessContextReplacing<float> (block));
            if (useDouble)
            {
                for (int k = 0; k < n; ++k)
                    samples[k] = (float) dcHighPassDouble[(size_t) c].processSample ((double) samples[k]);
            }
            else
            {
                dcHighPass[(size_t) c].process (juce::dsp::ProcessContextReplacing<float> (block));
            }
        }
    }
};

void referenceBenchmark (benchmark::State& state, Scenario scenario, double sampleRate, int numChannels, int blockSize)
{
    const juce::ScopedNoDenormals noDenormals;
    FixedFilterWork work (sampleRate, blockSize, scenario);
    const auto source = makeNoise (numChannels, blockSize);
    juce::AudioBuffer<float> buffer (numChannels, blockSize);

    timeBlocks (state, sampleRate, blockSize, [&]
    {
        for (int c = 0; c < numChannels; ++c)
            buffer.copyFrom (c, 0, source, c, 0, blockSize);
        work.process (buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    });
}

void registerAll()
{
    const double rates[] = { 44100.0, 48000.0, 96000.0, 192000.0 };
    const int blockSizes[] = { 32, 64, 128, 256, 512, 1024, 2048, 4096, 40000 };
    const Scenario scenarios[] = { Scenario::defaults, Scenario::highMode1, Scenario::highMode2, Scenario::moving };

    for (const auto scenario : scenarios)
        for (const auto rate : rates)
            for (const auto numChannels : { 2, 1 })
                for (const auto blockSize : blockSizes)
                {
                    const auto suffix = std::string (scenarioName (scenario)) + "/" + std::to_string ((int) rate) + "Hz/"
                                        + (numChannels == 2 ? "stereo/" : "mono/") + std::to_string (blockSize);
                    benchmark::RegisterBenchmark (("ProcessBlock/" + suffix).c_str(), processBlockBenchmark, scenario,
                                                  rate, numChannels, blockSize)
                        ->UseManualTime();
                    // The worst case runs the same filters as high-mode1, whose reference serves for both.
                    if (scenario != Scenario::moving)
                        benchmark::RegisterBenchmark (("FixedFilterReference/" + suffix).c_str(), referenceBenchmark,
                                                      scenario, rate, numChannels, blockSize)
                            ->UseManualTime();
                }
}
} // namespace

int main (int argc, char** argv)
{
    // The processor installs its factory presets below HOME: keep that out of the real home folder.
    auto pattern = (std::filesystem::temp_directory_path() / "kesta-bench-home-XXXXXX").string();
    if (mkdtemp (pattern.data()) == nullptr)
        return 2;
    setenv ("HOME", pattern.c_str(), 1);

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    {
        const juce::ScopedJuceInitialiser_GUI framework;
        registerAll();
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }

    std::error_code ignored;
    std::filesystem::remove_all (pattern, ignored);
    return 0;
}
