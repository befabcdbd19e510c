// The knobs' value texts.
#include "editor/EditorValueTexts.h"

#include "processor/ParameterLayout.h"

#include <cmath>

juce::String percentKnobText (double value) { return juce::String (juce::roundToInt (value)) + "%"; }

juce::String gainText (double value)
{
    const auto text = formatWithTwoDecimals (value);
    return text == "-0.00" ? juce::String ("0.00") : text;
}

// The cut-off thresholds compare values rounded half away from zero, as the parameter texts do.
juce::String lowCutText (double value)
{
    return std::round (value) < 10.0 ? juce::String ("OFF") : juce::String (juce::roundToInt (value));
}

juce::String highCutText (double value)
{
    return std::round (value) > 20000.0 ? juce::String ("OFF") : juce::String (juce::roundToInt (value));
}
