// A list of texts as one line, for readable comparisons and failure messages.
#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace kesta::test
{
inline std::string joined (const juce::StringArray& items) { return items.joinIntoString (" | ").toStdString(); }
} // namespace kesta::test
