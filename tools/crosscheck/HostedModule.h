// The built KESTA module loaded through the framework's VST3 hosting, with what the cross-platform
// checks need: named settings, the module's own state bytes, and host blobs made from them.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace kesta::crosscheck
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Prints the message for the caller and returns the failure status 1.
int reportFailure (const juce::String& message);

// Lets the module's timers and the hosting's queued calls run, as between a host's actions.
void settle (int milliseconds);

// The file the framework's hosting can open: the bundle folder, or on Windows the module file inside
// it (the framework's Windows hosting hands the folder itself to LoadLibrary and finds nothing).
juce::File moduleFileForHosting (const juce::File& bundle);

// Loads the first plug-in of the module; null with a message on stderr when that fails.
std::unique_ptr<juce::AudioPluginInstance> loadModule (const juce::File& bundle);

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name);

// Applies a named set of parameter values ("default" changes nothing, "high" drives every stage,
// "SLAM=1,Mix=0.5" sets the parameters named); false for an unknown name or parameter.
bool applySettings (juce::AudioPluginInstance& plugin, const juce::String& settingsName);

// The state the module itself wrote (the component state inside the hosting's blob), and the
// hosting's blob that hands given bytes to the module as its component state.
juce::MemoryBlock readModuleState (juce::AudioPluginInstance& plugin);
void restoreModuleState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& moduleState);

// Prepares the instance for stereo at the fixed rate and block size.
void prepareStereo (juce::AudioPluginInstance& plugin);
} // namespace kesta::crosscheck
