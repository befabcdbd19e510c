// A small processor with a value-tree state for toolkit tests that need an AudioProcessor (the
// resizable wrapper, the AAX automation click), without the product's presets and signal chain.
#pragma once

#include "support/BareProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace kesta::test
{
class TestProcessor : public BareProcessor
{
public:
    TestProcessor() : state (*this, nullptr, "TEST", makeLayout()) {}

    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "gain", 1 }, "Gain", 0.0f, 1.0f, 0.5f));
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "drive", 1 }, "Drive", 0.0f, 1.0f, 0.5f));
        layout.add (std::make_unique<juce::AudioParameterBool> (
            juce::ParameterID { "hidden", 1 }, "Hidden", false,
            juce::AudioParameterBoolAttributes().withAutomatable (false)));
        return layout;
    }

    juce::AudioProcessorValueTreeState state;
};

// Builds a processor as the given plug-in client would (the wrapper type is fixed at construction).
inline std::unique_ptr<TestProcessor> makeProcessorFor (juce::AudioProcessor::WrapperType type)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    auto processor = std::make_unique<TestProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}
} // namespace kesta::test
