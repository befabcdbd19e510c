// Host state chunks that a damaged or crafted project could hand the module: each must be refused
// with nothing changed, or leave every parameter as it was.
#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace kesta::crosscheck
{
struct HostileChunk
{
    juce::String name;
    juce::MemoryBlock bytes;
    // False for a chunk that may be accepted as long as no parameter changes (its slots are valid
    // but carry something that must not be trusted); the saved state may then keep that.
    bool refused = true;
};

// Built from a valid chunk that the module saved, so damaged copies of real data are among them.
std::vector<HostileChunk> makeHostileChunks (const juce::MemoryBlock& validChunk);
} // namespace kesta::crosscheck
