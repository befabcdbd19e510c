// Stereo test audio for both platforms' hosts: interleaved 32-bit float files, the test signal and
// the comparison of two renders.
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace kesta::crosscheck
{
bool writeStereo (const juce::File& file, const juce::AudioBuffer<float>& buffer);
bool readStereo (const juce::File& file, juce::AudioBuffer<float>& buffer);

// Commands: the test signal into a file; two renders compared sample by sample (0 when no sample
// differs by more than the tolerance).
int writeTestSignal (const juce::File& output);
int compareAudio (const juce::File& reference, const juce::File& other, double tolerance);
} // namespace kesta::crosscheck
