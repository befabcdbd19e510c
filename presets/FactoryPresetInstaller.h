// Installation of the 60 factory presets compiled into the module, the shipped-presets marker file,
// and the process-wide record of whether the last installation had problems.
#pragma once

#include <juce_core/juce_core.h>

struct ShippedPresetEntry
{
    juce::String resourceKey;  // the preset's file name, "Pick Attack.sarn"
    juce::String relativePath; // below the presets root, "Bass/Pick Attack.sarn"
};

struct FactoryInstallReport
{
    int missingCount = 0; // entries whose embedded text was not found
    int failedCount = 0;  // entries refused or not written and verified, plus an unusable folder or marker
    bool markerWritten = false;
};

inline constexpr const char* shippedPresetsMarkerName = ".sarnworks-shipped-presets-v1.txt";

juce::Array<ShippedPresetEntry> buildShippedPresetTable();

// Writes every entry's embedded text to target/relativePath unless the file there already holds it
// byte for byte; writes the marker only when nothing was missing or failed. Never touches "User".
FactoryInstallReport installShippedPresets (const juce::File& targetFolder, const juce::Array<ShippedPresetEntry>& table);

juce::String normaliseShippedPath (const juce::String& path);

// Writes the bytes through a temporary file; true when the file then holds exactly those bytes (also
// when another instance wrote the same bytes there at the same moment).
bool writeFileAndVerify (const juce::File& file, const void* data, size_t size);

// Set by every installation run (the last one in the process decides); read by the preset browser
// to warn that some factory presets could not be updated. Any thread.
bool factoryPresetInstallHadProblems() noexcept;
