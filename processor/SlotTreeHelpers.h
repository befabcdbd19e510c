// Free functions of the A/B slot model: slot trees (stripping, defaults, binary form) and the
// comparison of a parameter's value with its slot baseline.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Removes "isStateA", the "bypassOn" PARAMs and every child that is not exactly a "PARAM": the
// framework's replaceState binds a parameter to the last child carrying its id whatever its type, so
// a foreign "param" child would silently take over a parameter and then be saved alongside it.
void stripNonSlotProperties (juce::ValueTree& tree);

// Removes every direct "PARAM" child with this id.
void removeParam (juce::ValueTree& tree, const juce::String& id);

// Sets every PARAM of a known parameter, at any depth, to that parameter's default.
void resetParamsToDefaults (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& state);

// createXml and copyXmlToBinary; false (and an empty block) when nothing comes out.
bool writeTreeToBinary (const juce::ValueTree& tree, juce::MemoryBlock& block);

// A copy made with MemoryBlock's copy constructor: its copy assignment hands null pointers to memcpy
// when the source is empty, which is undefined behaviour.
inline juce::MemoryBlock copyOf (const juce::MemoryBlock& block) { return juce::MemoryBlock (block); }

// A slot blob read back through the safe reader; invalid when it does not read as XML.
juce::ValueTree readTreeFromBinary (const juce::MemoryBlock& block);

// The comparison behind the modified tracking: values are quantised per parameter (whole
// percent for mix, whole hertz for the cut-offs, 0.01 for the character controls) and compared by
// key (two decimals, whole numbers, or -1 for a filter that is off).
double snapToInterval (double value, double interval);
double comparisonKey (const juce::String& id, double value);
float quantiseForComparison (juce::AudioProcessorValueTreeState& state, const juce::String& id, float normalised);
bool valuesMatch (juce::AudioProcessorValueTreeState& state, const juce::String& id, float a, float b);

// The same with the parameter already looked up (null: compared as plain numbers); for the audio
// thread, which must not search by id.
float quantiseForComparison (const juce::RangedAudioParameter* parameter, const juce::String& id, float normalised);
bool valuesMatch (const juce::RangedAudioParameter* parameter, const juce::String& id, float a, float b);
