// Turning outside text (preset references, cleaned names, table paths) into files that provably stay
// inside their folder, and preset files back into the references that load them.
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

// The file a preset reference names below the presets root, for loading: one ".sarn" and blanks
// around the text dropped, the first folder's name in its canonical spelling, a bare name looked up
// in "User" first. Empty when the reference is refused (".." or ":" in it); the file need not exist.
juce::File resolveReference (const juce::File& presetsRoot, const juce::String& reference);

// The stricter form for writing. It differs from resolveReference in two ways only: the reference must
// start with "Factory/" or "User/" (any letter case, after the blanks around it, "\\" and leading "/"),
// so a bare name or a category folder gives an empty File; and blanks left in front of a dropped ".sarn"
// are kept, where a load trims them ("User/X .sarn" names the file "X .sarn", which a load of the same
// reference never reads: it reads "X.sarn"). A writer checks that a load of its reference reads the
// file it writes.
juce::File resolveReferenceForWriting (const juce::File& presetsRoot, const juce::String& reference);

// The reference that loads this very file below the presets root: its relative path without the
// extension, or with it where the shorter one loads another file ("User/Lead.sarn.sarn", beside a
// "User/Lead.sarn"). Empty when neither form loads the file: its relative path starts with a blank (a
// root-level " Lead.sarn" is loaded only by "/ Lead", which is not offered) or has one just before the
// extension, it holds a "\\", a ".." or a ":", its first folder is a fixed folder in another spelling,
// or it is a root-level file hidden by a user preset of the same name.
juce::String referenceThatLoads (const juce::File& presetsRoot, const juce::File& file);
} // namespace PresetPaths
