// A parameter that keeps its value when set to NaN or an infinity, around one of the framework's
// parameter types.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// A host may send NaN or an infinity as a normalised value. The framework's parameters would take it
// (a float or on/off parameter keeps NaN as its value, a choice falls to its first item, an infinity
// goes to an end of the range), and from there it would reach every state, slot and preset written,
// which the readers rightly refuse. This one ignores such a value and otherwise answers exactly as the
// framework's parameter it holds. It holds it rather than deriving from it: the framework declares
// setValue private, so a derived type could not pass a finite value on.
class FiniteValueParameter final : public juce::RangedAudioParameter
{
public:
    explicit FiniteValueParameter (std::unique_ptr<juce::RangedAudioParameter> frameworkParameter);

    // Both routes of a VST3 host end here: the controller's and the audio thread's parameter changes.
    // It neither locks nor allocates.
    void setValue (float newValue) override;

    float getValue() const override;
    float getDefaultValue() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;
    juce::String getText (float normalisedValue, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;
    const juce::NormalisableRange<float>& getNormalisableRange() const override;

private:
    std::unique_ptr<juce::RangedAudioParameter> held;
};
