// Writing a file whole or not at all: the bytes go to a temporary file beside the target, which then
// replaces it in one rename. Readers (other plug-in instances) never see a half-written file, and
// instances writing the same file at once all succeed.
#pragma once

#include <juce_core/juce_core.h>

namespace FileReplacement
{
enum class Status
{
    ok,
    cannotOpenTemporary,
    writeFailed,
    replaceFailed
};

// The temporary file is named ".kesta-<random>.tmp" so that a crash between writing and replacing
// never leaves anything that lists as a preset; it is removed on every path. It replaces the target
// only when it holds exactly the bytes given, else writeFailed.
Status replaceWithData (const juce::File& target, const void* data, size_t size);

// Whether the file exists and holds exactly these bytes.
bool holdsExactly (const juce::File& file, const void* data, size_t size);

// Creates the folder and any missing parents; true when it exists as a folder afterwards, also when
// another thread or process created some of it at the same time.
bool makeFolder (const juce::File& folder);

// Whether a folder can take new files: it exists, or could be made, and is writable.
bool isUsableFolder (const juce::File& folder);
} // namespace FileReplacement
