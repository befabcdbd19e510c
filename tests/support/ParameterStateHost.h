// A bare processor holding the real parameter layout in a value-tree state, for tests of the
// parameter-state tree and the preset library that need parameters but no signal chain or presets.
#pragma once

#include "processor/ParameterLayout.h"

#include "support/BareProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

namespace kesta::test
{
class ParameterStateHost : public BareProcessor
{
public:
    ParameterStateHost() : apvts (*this, nullptr, "KESTAParams", createParameterLayout())
    {
        apvts.state.setProperty ("filterOffSentinelsVersion", 1, nullptr);
    }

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
