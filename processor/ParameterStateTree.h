// The "KESTAParams" parameter-state tree shared by the live state, the A/B slots and the preset files:
// the strict number grammar, validation of outside XML, reconciliation with the parameter layout and
// the migration of old filter-off values. Free functions without hidden state.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace ParameterStateTree
{
inline constexpr const char* treeType = "KESTAParams";
inline constexpr const char* paramType = "PARAM";
inline constexpr const char* idProperty = "id";
inline constexpr const char* valueProperty = "value";
inline constexpr const char* sentinelsVersionProperty = "filterOffSentinelsVersion";
} // namespace ParameterStateTree

// Optional sign, digits with an optional point, at least one digit, optional exponent; white space
// around it is ignored. True with a finite value; an overflow is refused, an underflow reads as 0.
bool parseStrictNumber (const juce::String& text, double& value);

// Whether an element may be read as a parameter-state tree of `state` (root tag and PARAM tags
// compared ignoring case, ids and attribute names exactly).
bool validatePresetXml (const juce::XmlElement& root, juce::AudioProcessorValueTreeState& state,
                        const juce::StringArray& extraIds = {}, const juce::StringArray& acceptedRootTags = {},
                        const juce::StringArray& ignoredTags = {});

// On success `tree` refers to a new tree with exactly one in-range, snapped PARAM per layout parameter
// (less the excluded ones); parameters the tree did not name get their current values. On failure
// (wrong type, a kept value that is no strict number) `tree` is left alone.
bool reconcileStateWithLayout (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& state,
                               const juce::StringArray& excludedIds);

void setParamValueInTree (juce::ValueTree& tree, const juce::String& id, double value);

// Trees written before the current filter-off values used 10 Hz for "HPF off" and 20 kHz for
// "LPF off"; converts such an unversioned tree in place and marks it version 1.
void migrateFilterOffSentinels (juce::ValueTree& tree);

// A parameter's current value in its own units, snapped to a legal value.
float currentPlainValue (const juce::RangedAudioParameter& parameter);
