// Turning outside text (preset references, cleaned names, table paths) into files that provably stay
// inside their folder.
#pragma once

#include <juce_core/juce_core.h>

namespace PresetPaths
{
inline constexpr const char* presetExtension = ".sarn";
inline constexpr const char* factoryFolder = "Factory";
inline constexpr const char* userFolder = "User";

// "Factory", "User" and the seven factory category folders.
const juce::StringArray& fixedFolderNames();

// The canonical spelling of a fixed folder name given in any letter case; other names unchanged.
// (Windows compares names ignoring case, Linux does not: both should find the same folder.)
juce::String canonicalFolderName (const juce::String& segment);

// The file at `relativePath` ("/"-separated) below `folder`, or an empty File when the folder has no
// path, the relative path is empty, or a segment is "." or "..", or contains ":" or "\\".
// Built without the framework's getChildFile, which reads a leading "~" as a home folder and an
// absolute segment as a new root. The result is also checked to lie inside the folder.
juce::File childFileInside (const juce::File& folder, const juce::String& relativePath);

// Whether the file exists and is a file, not a folder.
bool isExistingFile (const juce::File& file);
} // namespace PresetPaths
