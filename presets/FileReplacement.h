// Writing a file whole or not at all: the bytes go to a temporary file beside the target, which then
// replaces it. Readers (other plug-in instances) never see a half-written file.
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
// never leaves anything that lists as a preset; it is removed on every path.
Status replaceWithData (const juce::File& target, const void* data, size_t size);

// Whether a folder can take new files: it exists and is writable, or it could be created and then
// is writable.
bool isUsableFolder (const juce::File& folder);
} // namespace FileReplacement
