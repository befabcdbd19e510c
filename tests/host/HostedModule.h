// Loads the built KESTA.vst3 through the framework's VST3 hosting, as a DAW does.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace kesta::test
{
inline juce::File builtModuleBundle()
{
    // KESTA_VST3_BINARY_DIR is <bundle>/Contents/<architecture>.
    return juce::File (KESTA_VST3_BINARY_DIR).getParentDirectory().getParentDirectory();
}

// Returns null when the scan finds no type in the bundle. Otherwise it copies the first type
// found, because the scanned array owns its entries and deletes them when it goes out of scope.
inline std::unique_ptr<juce::PluginDescription> describeBuiltModule()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, builtModuleBundle().getFullPathName());
    if (types.isEmpty())
        return {};
    return std::make_unique<juce::PluginDescription> (*types[0]);
}

// Returns null when the module can't be described or instantiated. A failed instantiation also
// records a non-fatal test failure with the format's error text, so callers only need to assert on
// the returned pointer.
inline std::unique_ptr<juce::AudioPluginInstance> loadBuiltModule (double sampleRate = 48000.0, int blockSize = 512)
{
    const auto description = describeBuiltModule();
    if (description == nullptr)
        return {};

    juce::VST3PluginFormat format;
    juce::String error;
    auto instance = format.createInstanceFromDescription (*description, sampleRate, blockSize, error);
    EXPECT_NE (instance, nullptr) << error;
    return instance;
}

// Matches the whole name as the host shows it, up to 64 characters, and the first match wins. For
// "Bypass" that is the plug-in's own parameter at index 0, not the host bypass at index 12.
// Returns null when no name matches.
inline juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (64) == name)
            return parameter;
    return nullptr;
}
} // namespace kesta::test
