// Slot trees and the baseline comparison.
#include "processor/SlotTreeHelpers.h"

#include "presets/SafeXml.h"
#include "processor/ParameterStateTree.h"

#include <cmath>

namespace
{
float clamp01 (float value) { return juce::jlimit (0.0f, 1.0f, value); }

// Step in plain units that quantiseForComparison snaps a value to; 0 leaves the value unsnapped.
// For mix, a plain 37.6 becomes 38.
double comparisonInterval (const juce::String& id)
{
    if (id == "mix" || id == "outLowCutFreq" || id == "outHighCutFreq")
        return 1.0;
    if (id == "slam" || id == "attitude" || id == "sculpt")
        return 0.01;
    return 0.0; // compared as they are
}
} // namespace

void removeParam (juce::ValueTree& tree, const juce::String& id)
{
    // Walks backwards so that removing child i leaves the indices still to visit unchanged; every
    // matching direct child goes, not only the first.
    for (int i = tree.getNumChildren(); --i >= 0;)
    {
        const auto child = tree.getChild (i);
        if (child.hasType (ParameterStateTree::paramType) && child.getProperty (ParameterStateTree::idProperty).toString() == id)
            tree.removeChild (i, nullptr);
    }
}

void stripNonSlotProperties (juce::ValueTree& tree)
{
    tree.removeProperty ("isStateA", nullptr);
    removeParam (tree, "bypassOn");
    for (int i = tree.getNumChildren(); --i >= 0;)
        if (! tree.getChild (i).hasType (ParameterStateTree::paramType))
            tree.removeChild (i, nullptr);
}

void resetParamsToDefaults (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& state)
{
    if (tree.hasType (ParameterStateTree::paramType))
    {
        if (auto* parameter = state.getParameter (tree.getProperty (ParameterStateTree::idProperty).toString()))
        {
            const auto& range = parameter->getNormalisableRange();
            // The default is normalised: it is clamped, converted to plain and snapped to a legal
            // step, so the PARAM receives a plain value.
            const auto value = range.snapToLegalValue (range.convertFrom0to1 (clamp01 (parameter->getDefaultValue())));
            tree.setProperty (ParameterStateTree::valueProperty, (double) value, nullptr);
        }
    }

    // Recurses into every child whatever its type; a PARAM whose id names no parameter keeps its
    // value.
    for (auto child : tree)
        resetParamsToDefaults (child, state);
}

bool writeTreeToBinary (const juce::ValueTree& tree, juce::MemoryBlock& block)
{
    // Emptied first, so a false return never leaves bytes from an earlier call.
    block.reset();
    const auto xml = tree.createXml();
    if (xml == nullptr)
        return false;
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return ! block.isEmpty();
}

juce::ValueTree readTreeFromBinary (const juce::MemoryBlock& block)
{
    if (const auto xml = SafeXml::readFromBinary (block))
        return juce::ValueTree::fromXml (*xml);
    return {};
}

double snapToInterval (double value, double interval)
{
    // NaN, infinity or a non-positive interval returns the value untouched. Example: -2.5 with
    // interval 1 gives -3.
    if (! std::isfinite (value) || ! std::isfinite (interval) || interval <= 0.0)
        return value;
    return std::round (value / interval) * interval; // halves away from zero
}

double comparisonKey (const juce::String& id, double value)
{
    // std::nearbyint rounds halves to the even neighbour.
    if (id == "mix" || id == "clipMode")
        return std::nearbyint (value);
    // Any cut-off rounding below 10 Hz keys as -1, so 3 Hz and 9 Hz match as one off state; 10.4
    // keys as 10.
    if (id == "outLowCutFreq")
        return std::round ((float) value) < 10.0f ? -1.0 : std::round (value);
    // Likewise anything rounding above 20000 Hz keys as -1.
    if (id == "outHighCutFreq")
        return std::round ((float) value) > 20000.0f ? -1.0 : std::round (value);
    // Everything else keys at two decimals: 0.125 gives 12.5, which rounds to 12, so 0.12.
    return std::nearbyint (value * 100.0) / 100.0;
}

float quantiseForComparison (const juce::RangedAudioParameter* parameter, const juce::String& id, float normalised)
{
    const auto clamped = clamp01 (normalised);
    const auto interval = comparisonInterval (id);
    // Without a parameter or an interval only the clamp applies.
    if (parameter == nullptr || interval <= 0.0)
        return clamped;

    const auto& range = parameter->getNormalisableRange();
    const auto snapped = snapToInterval ((double) range.convertFrom0to1 (clamped), interval);
    // Rounding can land past start or end when they are not multiples of the interval, so the
    // snapped value is pulled back into the range before normalising again.
    const auto limited = juce::jlimit ((double) range.start, (double) range.end, snapped);
    return clamp01 (range.convertTo0to1 ((float) limited));
}

bool valuesMatch (const juce::RangedAudioParameter* parameter, const juce::String& id, float a, float b)
{
    if (parameter == nullptr)
        return std::abs (a - b) <= 0.000001f;

    const auto& range = parameter->getNormalisableRange();
    // NaN keys compare unequal, so a broken value never counts as unchanged.
    return comparisonKey (id, (double) range.convertFrom0to1 (a)) == comparisonKey (id, (double) range.convertFrom0to1 (b));
}

float quantiseForComparison (juce::AudioProcessorValueTreeState& state, const juce::String& id, float normalised)
{
    // getParameter returns null for an unknown id, which falls through to the plain-number
    // handling.
    return quantiseForComparison (state.getParameter (id), id, normalised);
}

bool valuesMatch (juce::AudioProcessorValueTreeState& state, const juce::String& id, float a, float b)
{
    return valuesMatch (state.getParameter (id), id, a, b);
}
