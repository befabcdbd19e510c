// A bare processor holding the real parameter layout in a value-tree state, for tests of the
// parameter-state tree and the preset library that need parameters but no signal chain or presets.
#pragma once

#include "processor/ParameterLayout.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

namespace kesta::test
{
class ParameterStateHost : public juce::AudioProcessor
{
public:
    ParameterStateHost() : apvts (*this, nullptr, "KESTAParams", createParameterLayout())
    {
        apvts.state.setProperty ("filterOffSentinelsVersion", 1, nullptr);
    }

    const juce::String getName() const override { return "ParameterStateHost"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::AudioProcessorValueTreeState apvts;
};

// Every parameter's normalised value by id: compared exactly to prove that nothing changed.
inline std::map<juce::String, float> snapshotParameters (juce::AudioProcessorValueTreeState& state)
{
    std::map<juce::String, float> values;
    for (auto* id : ParameterIds::all)
        values[id] = state.getParameter (id)->getValue();
    return values;
}

inline float plainValue (juce::AudioProcessorValueTreeState& state, const char* id)
{
    auto* parameter = state.getParameter (id);
    return parameter->convertFrom0to1 (parameter->getValue());
}

inline void setPlainValue (juce::AudioProcessorValueTreeState& state, const char* id, float value)
{
    auto* parameter = state.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}
} // namespace kesta::test
