// The processor's preset store: the presets folder below the application-data folder, factory
// installation, preset references and their files, loading, and saving and deleting user presets.
#pragma once

#include "presets/FactoryPresetInstaller.h"

#include <juce_audio_processors/juce_audio_processors.h>

struct PresetResult
{
    int code = 0;         // 0 success, 1..7 the kind of failure
    juce::String message; // empty on success, else a fixed text for diagnosis
};

class PresetLibrary
{
public:
    // Presets below the user's application-data folder (through the platform layer).
    PresetLibrary (juce::AudioProcessorValueTreeState& state, const juce::String& productName);
    // Presets below `applicationDataFolder`: <folder>/sarnworks/<product>/Presets. An empty folder
    // gives no presets root at all: nothing is created and the installation counts as failed.
    PresetLibrary (juce::AudioProcessorValueTreeState& state, const juce::String& productName,
                   const juce::File& applicationDataFolder);

    juce::File getPresetsRoot() const { return presetsRoot; }

    // The file a reference names, for loading; empty when the reference is refused. It need not exist.
    juce::File resolvePresetFile (const juce::String& reference) const;
    // The stricter resolver for writing and deleting: only files below "Factory" or "User".
    juce::File getPresetFileForReference (const juce::String& reference) const;

    FactoryInstallReport installFactoryPresets();

    // Sets every parameter but the bypass from the file, or returns false having changed nothing.
    bool loadPresetFile (const juce::File& file);
    bool applyParameterValues (const juce::ValueTree& tree);

    // The file that saving `name` writes (the one to ask about before overwriting); empty when the
    // name cannot be used.
    juce::File getUserPresetFile (const juce::String& name) const;
    PresetResult saveUserPreset (const juce::String& name, juce::String& referenceOut, juce::String& pathOut);
    PresetResult writePresetFile (const juce::File& file);
    PresetResult checkPresetTarget (const juce::File& file) const;
    // The user preset a reference loads: the file resolvePresetFile gives, when it exists inside "User"
    // (at any depth); otherwise an empty File. Exactly what deleteUserPreset removes.
    juce::File userPresetLoadedBy (const juce::String& reference) const;
    bool deleteUserPreset (const juce::String& reference);

private:
    juce::AudioProcessorValueTreeState& state;
    juce::File presetsRoot;
    juce::String productName;

    JUCE_DECLARE_NON_COPYABLE (PresetLibrary)
};

// Appends the tree itself when it is a PARAM, then the same for every descendant, depth first.
void collectParamTrees (const juce::ValueTree& tree, juce::Array<juce::ValueTree>& out);
