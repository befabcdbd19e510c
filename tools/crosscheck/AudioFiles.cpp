// Stereo test audio for both platforms' hosts: interleaved 32-bit float files (little-endian on
// both), the test signal, and the comparison of two renders.
#include "AudioFiles.h"

#include "HostedModule.h"

#include <cmath>
#include <iostream>

namespace kesta::crosscheck
{
bool writeStereo (const juce::File& file, const juce::AudioBuffer<float>& buffer)
{
    juce::MemoryOutputStream out;
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        for (int channel = 0; channel < 2; ++channel)
            out.writeFloat (buffer.getSample (channel, i));
    const auto bytes = out.getMemoryBlock();
    return file.replaceWithData (bytes.getData(), bytes.getSize());
}

bool readStereo (const juce::File& file, juce::AudioBuffer<float>& buffer)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    if (bytes.getSize() == 0 || bytes.getSize() % 8 != 0)
        return false;
    const auto numSamples = (int) (bytes.getSize() / 8);
    buffer.setSize (2, numSamples);
    juce::MemoryInputStream in (bytes, false);
    for (int i = 0; i < numSamples; ++i)
        for (int channel = 0; channel < 2; ++channel)
            buffer.setSample (channel, i, in.readFloat());
    return true;
}

int writeTestSignal (const juce::File& output)
{
    // Two seconds: a rising sweep on the left and seeded noise on the right, both with loud bursts
    // that reach the limiter, then half a second of silence for the tails.
    const auto numSamples = (int) (2.5 * sampleRate);
    const auto soundSamples = (int) (2.0 * sampleRate);
    juce::AudioBuffer<float> signal (2, numSamples);
    signal.clear();
    juce::Random noise (0x4b455354);
    double phase = 0.0;
    for (int i = 0; i < soundSamples; ++i)
    {
        const auto t = i / sampleRate;
        const auto frequency = 40.0 * std::pow (300.0, t / 2.0);
        phase += juce::MathConstants<double>::twoPi * frequency / sampleRate;
        const auto burst = (i / 12000) % 4 == 3 ? 3.5 : 1.0;
        signal.setSample (0, i, (float) (0.25 * burst * std::sin (phase)));
        signal.setSample (1, i, (float) (0.2 * burst * (noise.nextDouble() * 2.0 - 1.0)));
    }
    return writeStereo (output, signal) ? 0 : reportFailure ("cannot write " + output.getFullPathName());
}

// With an editor session, the editor is opened and closed before the audio runs: opening it sets the
// pre-drive, and what is clicked in it (the character mode) stays with the processor.
int compareAudio (const juce::File& reference, const juce::File& other, double tolerance)
{
    juce::AudioBuffer<float> a, b;
    if (! readStereo (reference, a) || ! readStereo (other, b))
        return reportFailure ("cannot read the two renders");
    if (a.getNumSamples() != b.getNumSamples())
        return reportFailure ("the renders differ in length");

    double maxDifference = 0.0, peak = 0.0;
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
        {
            const auto x = (double) a.getSample (channel, i), y = (double) b.getSample (channel, i);
            const auto difference = std::abs (x - y);
            maxDifference = std::isfinite (difference) ? std::max (maxDifference, difference) : HUGE_VAL;
            peak = std::max (peak, std::abs (x));
        }
    std::cout << "peak " << juce::String (peak, 6) << ", largest difference " << juce::String (maxDifference, 9)
              << " (" << juce::String (juce::Decibels::gainToDecibels (maxDifference, -300.0), 1) << " dBFS)" << std::endl;
    if (peak < 1.0e-3)
        return reportFailure ("the reference render is silent");
    return maxDifference <= tolerance ? 0 : reportFailure ("the difference is above " + juce::String (tolerance));
}
} // namespace kesta::crosscheck
