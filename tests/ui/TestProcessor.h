// A small processor with a value-tree state for toolkit tests that need an AudioProcessor (the
// resizable wrapper, the AAX automation click), without the product's presets and signal chain.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kesta::test
{
class TestProcessor : public juce::AudioProcessor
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

    const juce::String getName() const override { return "Test"; }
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
