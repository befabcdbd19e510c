// Loads a KESTA.vst3 module through the framework's VST3 hosting, as a DAW would, and prints what a
// host sees: identity, parameters and the peak of a test tone passed through it.
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <cmath>
#include <iostream>

namespace
{
int fail (const juce::String& message)
{
    std::cerr << "kesta_smoke_host: " << message << std::endl;
    return 1;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
        return fail ("usage: kesta_smoke_host <path to KESTA.vst3>");

    // Declared before the plug-in instance, so it outlives it: locals are destroyed in reverse
    // order.
    const juce::ScopedJuceInitialiser_GUI framework;

    // A relative argument is resolved against the current working directory.
    const auto modulePath = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    if (! modulePath.exists())
        return fail ("no module at " + modulePath.getFullPathName());

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    // Scans the module for the plug-in types it offers; only the first one found is instantiated
    // and described below.
    format.findAllTypesForFile (types, modulePath.getFullPathName());
    if (types.isEmpty())
        return fail ("the module offers no plug-in: " + modulePath.getFullPathName());

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    juce::String error;
    // On failure the result is null and error holds the format's message, which is printed by the
    // check below.
    auto plugin = format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
    if (plugin == nullptr)
        return fail ("could not create the plug-in: " + error);

    const auto& description = *types[0];
    std::cout << "Name:       " << description.name << "\n"
              << "Vendor:     " << description.manufacturerName << "\n"
              << "Version:    " << description.version << "\n"
              << "Category:   " << description.category << "\n"
              << "Parameters:\n";

    // The name is limited to 64 characters and padded to 16 columns so the values line up; a
    // longer name pushes its value to the right.
    for (auto* parameter : plugin->getParameters())
        std::cout << "  " << parameter->getName (64).paddedRight (' ', 16) << parameter->getCurrentValueAsText() << "\n";

    // Stereo in and out, set before prepareToPlay, so that the plug-in is prepared for the two
    // channels filled below.
    plugin->setPlayConfigDetails (2, 2, sampleRate, blockSize);
    plugin->prepareToPlay (sampleRate, blockSize);

    // One second of a 1 kHz sine at -6 dBFS.
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    float peak = 0.0f;
    int64_t sampleIndex = 0;
    // 48000 / 512 gives 93 whole blocks (47616 samples), a little under one second; integer
    // division drops the remainder.
    for (int block = 0; block < (int) sampleRate / blockSize; ++block)
    {
        for (int i = 0; i < blockSize; ++i, ++sampleIndex)
        {
            // sampleIndex runs on across blocks, so the phase continues without a jump; an
            // amplitude of 0.5 is about -6.02 dBFS.
            const auto value = 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (double) sampleIndex / sampleRate);
            buffer.setSample (0, i, value);
            buffer.setSample (1, i, value);
        }
        // Processing is in place, so the buffer now holds the output; the next pass of the loop
        // refills it with fresh input.
        plugin->processBlock (buffer, midi);
        // getMagnitude takes the largest absolute sample over all channels of the block.
        peak = std::max (peak, buffer.getMagnitude (0, blockSize));
    }
    plugin->releaseResources();

    std::cout << "Test tone:  1 kHz sine at -6.0 dBFS in, peak out "
              << juce::String (juce::Decibels::gainToDecibels (peak), 1) << " dBFS\n";

    // Fails only when the peak is not finite; any finite level, silence included, counts as
    // success.
    if (! std::isfinite (peak))
        return fail ("the output is not finite");
    return 0;
}
