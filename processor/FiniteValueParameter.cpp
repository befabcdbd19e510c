// The finite-value guard around the framework's parameters.
#include "processor/FiniteValueParameter.h"

#include <cmath>

namespace
{
// The label, the category and the meta, automatable and inverted flags are copied from the wrapped
// parameter, so the wrapper reports the same attributes.
juce::AudioProcessorParameterWithIDAttributes attributesOf (const juce::RangedAudioParameter& parameter)
{
    return juce::AudioProcessorParameterWithIDAttributes()
        .withLabel (parameter.label)
        .withCategory (parameter.category)
        .withMeta (parameter.isMetaParameter())
        .withAutomatable (parameter.isAutomatable())
        .withInverted (parameter.isOrientationInverted());
}
} // namespace

// The base is built from the wrapped parameter's ID, version hint, name and attributes before held
// takes ownership, since base classes are initialised before members. frameworkParameter must not
// be null.
FiniteValueParameter::FiniteValueParameter (std::unique_ptr<juce::RangedAudioParameter> frameworkParameter)
    : juce::RangedAudioParameter (juce::ParameterID { frameworkParameter->paramID, frameworkParameter->getVersionHint() },
                                  frameworkParameter->name, attributesOf (*frameworkParameter)),
      held (std::move (frameworkParameter))
{
}

// The held parameter is reached through the framework's public interface, where its overrides are
// public.
void FiniteValueParameter::setValue (float newValue)
{
    // A NaN or infinite value is dropped, so the held parameter keeps its last finite value.
    if (std::isfinite (newValue))
        held->setValue (newValue);
}

// Every query forwards to the held parameter, so the value, default, steps and kind all match it
// exactly.
float FiniteValueParameter::getValue() const { return held->getValue(); }
float FiniteValueParameter::getDefaultValue() const { return held->getDefaultValue(); }
int FiniteValueParameter::getNumSteps() const { return held->getNumSteps(); }
bool FiniteValueParameter::isDiscrete() const { return held->isDiscrete(); }
bool FiniteValueParameter::isBoolean() const { return held->isBoolean(); }

// Text conversion in both directions also forwards to the held parameter, as does its range.
juce::String FiniteValueParameter::getText (float normalisedValue, int maximumLength) const
{
    return held->getText (normalisedValue, maximumLength);
}

float FiniteValueParameter::getValueForText (const juce::String& text) const { return held->getValueForText (text); }

const juce::NormalisableRange<float>& FiniteValueParameter::getNormalisableRange() const
{
    return held->getNormalisableRange();
}
