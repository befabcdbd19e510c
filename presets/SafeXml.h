// Reading XML and encoded blocks that come from outside (preset files, host state chunks) without
// the framework's trusting shortcuts: capped sizes, no DTDs, bounded nesting, no "base64:" attributes.
#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace SafeXml
{
// Our files and chunks are a few kilobytes; anything far larger is not ours.
inline constexpr size_t maxTextBytes = 1 << 20;
// Deepest nesting our formats use is four levels (a state inside a state inside a root).
inline constexpr int maxDepth = 8;
inline constexpr int maxElements = 4096;
inline constexpr int maxAttributesPerElement = 64;

// Parses XML text. Refused (nullptr): text over the cap, any DTD or other "<!" declaration (the
// framework's parser follows external DTDs and expands entities), nesting beyond maxDepth (its parser
// recurses per level), too many elements or attributes, an element naming one attribute twice (readers
// disagree on which value counts), and any attribute whose name starts with "base64:"
// (ValueTree::fromXml decodes those trusting their byte count).
std::unique_ptr<juce::XmlElement> parse (const juce::String& text);

// UTF-8 bytes (an optional byte-order mark, then strictly valid UTF-8 of at most maxTextBytes),
// parsed as above.
std::unique_ptr<juce::XmlElement> parseUtf8 (const void* data, size_t sizeInBytes);

// Reads a regular file of at most maxTextBytes and parses its text as above. The file itself is
// never handed to the framework's parser.
std::unique_ptr<juce::XmlElement> readFile (const juce::File& file);

// The framework's binary XML wrapping (AudioProcessor::copyXmlToBinary), read with parse().
std::unique_ptr<juce::XmlElement> readFromBinary (const void* data, size_t sizeInBytes);
inline std::unique_ptr<juce::XmlElement> readFromBinary (const juce::MemoryBlock& block)
{
    return readFromBinary (block.getData(), block.getSize());
}

// MemoryBlock::toBase64Encoding text ("<byte count>.<characters>") decoded into out. Refused (false,
// out left empty) when the count is not a plain decimal, exceeds maxBytes, or is more than the
// characters can hold: the framework's decoder allocates whatever count it is given.
bool decodeBase64Block (const juce::String& text, juce::MemoryBlock& out, size_t maxBytes = maxTextBytes);
} // namespace SafeXml
