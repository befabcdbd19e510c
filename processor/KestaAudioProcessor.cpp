// The processor's lifecycle, identity, bus layouts and accessors.
#include "processor/KestaAudioProcessor.h"

#include "editor/KestaAudioProcessorEditor.h"
#include "ui/rescale/RescaleEditor.h"
#include "ui/style/Fonts.h"

namespace
{
// Tracked-parameter order of the slot baselines and modified bits; bypass is global, never per slot.
constexpr std::array<const char*, KestaAudioProcessor::numTrackedParameters> trackedIdsInOrder {
    ParameterIds::outputGain,    ParameterIds::slam,          ParameterIds::attitude,       ParameterIds::sculpt,
    ParameterIds::clipMode,      ParameterIds::mix,           ParameterIds::outLowCutFreq,  ParameterIds::outHighCutFreq,
    ParameterIds::filterPosition, ParameterIds::wetPolarity, ParameterIds::msDelayForPhase
};

// Order in which the raw-value pointers are fetched.
constexpr std::array<const char*, 12> rawValueIdsInOrder {
    ParameterIds::bypassOn,       ParameterIds::outputGain,  ParameterIds::outLowCutFreq,  ParameterIds::outHighCutFreq,
    ParameterIds::mix,            ParameterIds::clipMode,    ParameterIds::filterPosition, ParameterIds::wetPolarity,
    ParameterIds::msDelayForPhase, ParameterIds::slam,       ParameterIds::attitude,       ParameterIds::sculpt
};

// Returns the position of id in ParameterIds::all, or -1 when it is not there.
int indexInLayout (const char* id)
{
    for (size_t i = 0; i < ParameterIds::all.size(); ++i)
        if (std::strcmp (ParameterIds::all[i], id) == 0)
            return (int) i;
    return -1;
}
} // namespace

KestaAudioProcessor::KestaAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "KESTAParams", createParameterLayout()),
      poller ([this] { handleAsyncUpdate(); })
{
    apvts.state.setProperty ("filterOffSentinelsVersion", 1, nullptr);

    // Installs the factory presets on this thread, then starts on the default preset; the slots name
    // it whatever the load did.
    presetLibrary = std::make_unique<PresetLibrary> (apvts, "KESTA");
    if (const auto defaultFile = presetLibrary->resolvePresetFile (defaultPresetReference);
        defaultFile.getFullPathName().isNotEmpty() && defaultFile.existsAsFile())
        presetLibrary->loadPresetFile (defaultFile);
    setSlotPresetRef (0, defaultPresetReference);
    setSlotPresetRef (1, defaultPresetReference);

    // Each pointer is stored at its layout position, whatever the fetch order. This places
    // "bypassOn" at index 0, where HostState's bypassIndex reads it.
    for (auto* id : rawValueIdsInOrder)
        rawParameterValues[(size_t) indexInLayout (id)] = apvts.getRawParameterValue (id);

    // The id and pointer arrays run in parallel, in baseline order. A listener is added only for a
    // parameter that exists.
    for (size_t i = 0; i < trackedIdsInOrder.size(); ++i)
    {
        trackedParameterIds[i] = trackedIdsInOrder[i];
        trackedParameters[i] = apvts.getParameter (trackedIdsInOrder[i]);
        if (trackedParameters[i] != nullptr)
            apvts.addParameterListener (trackedParameterIds[i], this);
    }

    // Meters start at -100 dB, reading as silence until the first block is processed.
    for (auto& level : outputLevelDb)
        level.exchange (-100.0f);

    // A request raised on any thread runs on the message thread within about one 16 ms tick.
    poller.start (16);
}

KestaAudioProcessor::~KestaAudioProcessor()
{
    // A timer stopped from another thread may still be inside its callback in this framework
    // version, so only the message thread may delete the processor.
    JUCE_ASSERT_MESSAGE_THREAD
    poller.stop();
    // Pending async work is dropped so that nothing runs on a processor that is being destroyed.
    cancelPendingUpdate();
    dirtyStateChanged = false;

    // Every id is assigned in the constructor, and each non-empty id gets its listener removed.
    for (auto& id : trackedParameterIds)
        if (id.isNotEmpty())
            apvts.removeParameterListener (id, this);
}

const juce::String KestaAudioProcessor::getName() const { return "KESTA"; }

void KestaAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // Parked-slot setup and chain preparation run under the same lock as a state restore, so
    // neither can interleave with one.
    const juce::ScopedLock lock (stateLock);
    initialiseParkedSlotOnFirstPrepare();
    signalChain.prepare (sampleRate, maximumExpectedSamplesPerBlock,
                         readChainParameters (rawParameterValues, getTrafoAmount(), isMode2()));
}

void KestaAudioProcessor::releaseResources()
{
    cancelPendingUpdate();
    dirtyStateChanged = false;
}

void KestaAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();
    const auto blockLimit = signalChain.preparedBlockSize;
    // A chain that has not been prepared reports a block size of 0, so nothing is processed.
    if (blockLimit <= 0 || numSamples <= 0 || buffer.getNumChannels() <= 0)
        return;

    const auto fs = (float) getSampleRate();
    if (! SignalChain::isUsableSampleRate (fs))
        return;

    // Example: with a limit of 512 and a host block of 1200, the parts are 512, 512 and 176
    // samples. Each recursive call then takes the direct path below.
    if (numSamples > blockLimit)
    {
        // Each part is a complete block with its own parameter reads and meter update. The parts only
        // refer to the host's channels.
        for (int start = 0; start < numSamples;)
        {
            const auto length = std::min (numSamples - start, blockLimit);
            // The part points into the host's channel data at offset start. No samples are copied.
            juce::AudioBuffer<float> part (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
            processBlock (part, midi);
            start += length;
        }
        return;
    }

    const auto peaks = signalChain.process (buffer, readChainParameters (rawParameterValues, getTrafoAmount(), isMode2()), fs);

    // The meters receive one dB value per channel from the peaks this block produced.
    for (int c = 0; c < peaks.numChannels; ++c)
        outputLevelDb[(size_t) c].store (peakLevelDb (peaks.peak[(size_t) c]));
    // The count grows once per block or part processed, so a reader can tell whether new meter
    // values have arrived.
    meterUpdateCount.fetch_add (1);
}

double KestaAudioProcessor::getTailLengthSeconds() const { return 0.006; }
bool KestaAudioProcessor::acceptsMidi() const { return false; }
bool KestaAudioProcessor::producesMidi() const { return false; }

juce::AudioProcessorEditor* KestaAudioProcessor::createEditor()
{
    return new sarnRescale::Editor (*this, std::make_unique<KestaAudioProcessorEditor> (*this), "KESTA",
                                    makeMontserratMediumFont (18.0f));
}

bool KestaAudioProcessor::hasEditor() const { return true; }
int KestaAudioProcessor::getNumPrograms() { return 1; }
int KestaAudioProcessor::getCurrentProgram() { return 0; }
void KestaAudioProcessor::setCurrentProgram (int) {}
const juce::String KestaAudioProcessor::getProgramName (int) { return {}; }
void KestaAudioProcessor::changeProgramName (int, const juce::String&) {}

bool KestaAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Mono or stereo output is accepted, with the input matching it. Mono in with stereo out is
    // refused.
    const auto output = layouts.getMainOutputChannelSet();
    const auto channels = output.size();
    return (channels == 1 || channels == 2) && layouts.getMainInputChannelSet() == output;
}

void KestaAudioProcessor::setTrafoAmount (float percent)
{
    // A non-finite value is ignored. Finite values are clamped to 50..150, so 30 becomes 50 and
    // 200 becomes 150.
    if (! std::isfinite (percent))
        return;
    trafoAmount.store (percent < 50.0f ? 50.0f : std::min (150.0f, percent), std::memory_order_relaxed);
}

juce::String KestaAudioProcessor::getSlotPresetRef (int slot) const
{
    // Locks are taken in the order stateLock, then presetRefLock, the same order used everywhere
    // else.
    const juce::ScopedLock state (stateLock);
    const juce::ScopedLock refs (presetRefLock);
    return slots[(size_t) clampSlotIndex (slot)].presetRef;
}

void KestaAudioProcessor::setSlotPresetRef (int slot, const juce::String& reference)
{
    const juce::ScopedLock state (stateLock);
    const juce::ScopedLock refs (presetRefLock);
    slots[(size_t) clampSlotIndex (slot)].presetRef = reference;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new KestaAudioProcessor(); }
