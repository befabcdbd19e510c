// Helpers for driving the processor's signal chain in tests: parameters in their own units,
// preparation, test signals and block-wise processing.
#pragma once

#include "processor/KestaAudioProcessor.h"

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace chain_test
{
inline int parameterIndex (const char* id)
{
    for (size_t i = 0; i < ParameterIds::all.size(); ++i)
        if (std::strcmp (ParameterIds::all[i], id) == 0)
            return (int) i;
    return -1;
}

// Sets a parameter through its object, as a host or an attachment would.
inline void setParameter (KestaAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// Puts every parameter at its layout default, whatever preset the constructor loaded.
inline void setAllParametersToDefaults (KestaAudioProcessor& processor)
{
    for (auto* id : ParameterIds::all)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
    }
}

inline void prepare (KestaAudioProcessor& processor, double sampleRate, int blockSize = 512)
{
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}

inline juce::AudioBuffer<float> makeNoise (int numChannels, int numSamples, unsigned seed = 1, float amplitude = 1.0f)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> distribution (-amplitude, amplitude);
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    for (int c = 0; c < numChannels; ++c)
        for (int k = 0; k < numSamples; ++k)
            buffer.setSample (c, k, distribution (generator));
    return buffer;
}

inline juce::AudioBuffer<float> makeSine (int numChannels, int numSamples, double sampleRate, double frequency,
                                          float amplitude = 1.0f)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    for (int c = 0; c < numChannels; ++c)
        for (int k = 0; k < numSamples; ++k)
            buffer.setSample (c, k, amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * k / sampleRate));
    return buffer;
}

// Processes the whole buffer in place in blocks of the given size, as a host would.
inline void processInBlocks (KestaAudioProcessor& processor, juce::AudioBuffer<float>& buffer, int blockSize = 512)
{
    juce::MidiBuffer midi;
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        const auto length = std::min (blockSize, buffer.getNumSamples() - start);
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
        processor.processBlock (block, midi);
    }
}

inline bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int k = 0; k < buffer.getNumSamples(); ++k)
            if (! std::isfinite (buffer.getSample (c, k)))
                return false;
    return true;
}

inline bool bitIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int c = 0; c < a.getNumChannels(); ++c)
        if (std::memcmp (a.getReadPointer (c), b.getReadPointer (c), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;
    return true;
}

inline float peakOf (const juce::AudioBuffer<float>& buffer, int startSample = 0)
{
    auto peak = 0.0f;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int k = startSample; k < buffer.getNumSamples(); ++k)
            peak = std::max (peak, std::abs (buffer.getSample (c, k)));
    return peak;
}

// Ramp length of a smoother in samples, measured on a copy by setting a new target.
template <typename T>
int measuredRampLength (juce::SmoothedValue<T> smoother)
{
    smoother.setTargetValue (smoother.getTargetValue() + (T) 1);
    int steps = 0;
    while (smoother.isSmoothing())
    {
        smoother.getNextValue();
        ++steps;
    }
    return steps;
}
} // namespace chain_test
