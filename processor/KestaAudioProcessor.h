// The plug-in's audio processor: parameters and their value-tree state, the A/B slots, the preset
// library, the signal chain and the published meter values.
#pragma once

#include "processor/MessageThreadPoller.h"
#include "processor/ParameterLayout.h"
#include "processor/SignalChain.h"
#include "processor/StateSlot.h"
#include "processor/SuppressionWindow.h"
#include "presets/PresetLibrary.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

class KestaAudioProcessor : public juce::AudioProcessor,
                            public juce::ChangeBroadcaster,
                            public juce::AsyncUpdater,
                            public juce::AudioProcessorValueTreeState::Listener
{
public:
    KestaAudioProcessor();
    ~KestaAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void handleAsyncUpdate() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void setTrafoAmount (float percent);
    float getTrafoAmount() const noexcept { return trafoAmount.load (std::memory_order_relaxed); }
    bool isMode2() const noexcept { return mode2.load (std::memory_order_relaxed); }
    void setMode2 (bool shouldBeMode2) noexcept { mode2.store (shouldBeMode2, std::memory_order_relaxed); }

    juce::String getSlotPresetRef (int slot) const;
    void setSlotPresetRef (int slot, const juce::String& reference);

    static int clampSlotIndex (int slot) noexcept { return slot < 0 ? 0 : (slot > 1 ? 1 : slot); }

    // A/B slot model (SlotModel.cpp). Message thread unless noted; each takes stateLock for its run.
    int getLiveSlotIndex() const noexcept { return isStateA.load() ? 0 : 1; }
    bool isCompatibleState (const juce::MemoryBlock& blob) const;
    void captureLiveState (juce::MemoryBlock& out);
    bool readSlotState (int slot, juce::MemoryBlock& out);
    bool storeSlotState (int slot, const juce::MemoryBlock& blob);
    bool applyStateToParameters (const juce::MemoryBlock& blob);
    void setSlotInfo (int slot, const juce::String& presetRef, bool dirty, bool hasBaseline, const std::vector<float>& baseline);
    void getSlotBaseline (int slot, std::vector<float>& out) const;
    bool resetSlotToDefaults (int slot);
    bool copySlot (int from, int to);
    void switchToSlotA();
    void switchToSlotB();
    void captureBaseline (int slot);
    void captureBaselineIfMissing (int slot);
    // Opens the change suppression for lengthMs from now, or leaves it when it already lasts longer.
    // Lock-free, any thread.
    void extendChangeSuppression (uint32_t lengthMs) noexcept;
    // The caller holds stateLock.
    void updateSlotDirtyState (int slot);

    // Host state chunk (HostState.cpp): the slot's eleven baseline values, 9 decimals, comma-joined.
    juce::String formatBaseline (int slot) const;

    static constexpr int numTrackedParameters = 11;
    static constexpr const char* defaultPresetReference = "Factory/Default";

    juce::AudioProcessorValueTreeState apvts;
    sarnworks::rt::MessageThreadPoller poller;
    std::atomic<bool> paramsChanged { false };

    // Raw values of the twelve parameters in their own units, in the order of ParameterIds::all.
    std::array<std::atomic<float>*, 12> rawParameterValues {};

    std::atomic<bool> isStateA { true };
    juce::CriticalSection stateLock;
    std::array<StateSlot, 2> slots;
    juce::SpinLock slotBlobSpinLock;
    // While the millisecond counter lies in this window, parameter changes are not tracked one by one.
    SuppressionWindow changeSuppressedUntil;
    // The millisecond counter of the change suppression: the system's, unless a test sets its own
    // before the processor is used.
    using MillisecondCounter = juce::uint32 (*)() noexcept;
    MillisecondCounter millisecondCounter = &juce::Time::getMillisecondCounter;
    // Bit 0: shortcuts on; bit 1: the value came from the user's side (settings file or a switch).
    std::atomic<int> uiShortcutsEnabled { 1 };
    bool slotStatesInitialised = false;

    // Owned for the processor's life; the editor borrows it. Declared after apvts, which it borrows.
    std::unique_ptr<PresetLibrary> presetLibrary;
    PresetLibrary& getPresetLibrary() noexcept { return *presetLibrary; }

    std::array<juce::String, numTrackedParameters> trackedParameterIds;
    std::array<juce::RangedAudioParameter*, numTrackedParameters> trackedParameters {};

    std::atomic<bool> dirtyStateChanged { false };

    std::array<std::atomic<float>, 2> outputLevelDb { { 0.0f, 0.0f } };
    std::atomic<int> meterUpdateCount { 0 };

    // The chain's state, for tests and diagnostics; only prepareToPlay and processBlock change it.
    const SignalChain& getSignalChain() const noexcept { return signalChain; }

private:
    // Runs inside prepareToPlay under stateLock, before the chain is prepared.
    void initialiseParkedSlotOnFirstPrepare();

    bool applySlotBlob (const juce::MemoryBlock& blob);
    void switchToSlot (int target);
    void announceSlotChange() noexcept;

    SignalChain signalChain;

    juce::CriticalSection presetRefLock; // guards the slots' presetRef; always taken inside stateLock

    std::atomic<float> trafoAmount { 90.0f };
    std::atomic<bool> mode2 { true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestaAudioProcessor)
};
