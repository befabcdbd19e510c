// The twelve automatable parameters: ids, groups, ranges with the custom cut-off mappings, and the
// value-to-text and text-to-value rules that hosts and controls use.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace ParameterIds
{
inline constexpr const char* bypassOn = "bypassOn";
inline constexpr const char* outputGain = "outputGain";
inline constexpr const char* mix = "mix";
inline constexpr const char* outLowCutFreq = "outLowCutFreq";
inline constexpr const char* outHighCutFreq = "outHighCutFreq";
inline constexpr const char* clipMode = "clipMode";
inline constexpr const char* filterPosition = "filterPosition";
inline constexpr const char* wetPolarity = "wetPolarity";
inline constexpr const char* msDelayForPhase = "msDelayForPhase";
inline constexpr const char* slam = "slam";
inline constexpr const char* attitude = "attitude";
inline constexpr const char* sculpt = "sculpt";

// Layout order, which is also the order hosts list them in.
inline constexpr std::array<const char*, 12> all { bypassOn,       outputGain, mix,
                                                   outLowCutFreq,  outHighCutFreq, clipMode,
                                                   filterPosition, wetPolarity,    msDelayForPhase,
                                                   slam,           attitude,       sculpt };
} // namespace ParameterIds

// Off sentinels of the two output cut-offs, in hertz.
inline constexpr float lowCutOffHz = 0.0f;
inline constexpr float highCutOffHz = 20001.0f;

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

std::unique_ptr<juce::AudioParameterChoice> makeClipModeParameter (const juce::StringArray& choices, int defaultIndex);

juce::NormalisableRange<float> makeOutLowCutRange();
juce::NormalisableRange<float> makeOutHighCutRange();

// Lenient number reading shared by every text-to-value function: an optional unit suffix, then a
// plain decimal number; anything else reads as 0.
float parseNumber (const juce::String& text);

// Value texts, exposed for the controls that show the same texts.
juce::String formatWithTwoDecimals (double value);
