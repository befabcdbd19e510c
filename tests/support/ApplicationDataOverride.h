// Points the product's application-data folder at a test folder for the life of this object.
#pragma once

#include "platform/Platform.h"

namespace kesta::test
{
struct ApplicationDataOverride
{
    explicit ApplicationDataOverride (const juce::File& folder) { kesta::platform::setApplicationDataFolderOverride (folder); }
    ~ApplicationDataOverride() { kesta::platform::setApplicationDataFolderOverride ({}); }

    JUCE_DECLARE_NON_COPYABLE (ApplicationDataOverride)
};
} // namespace kesta::test
