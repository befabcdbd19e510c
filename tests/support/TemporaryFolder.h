// A fresh empty folder below the system's temporary folder, removed with everything in it.
#pragma once

#include <juce_core/juce_core.h>

namespace kesta::test
{
class TemporaryFolder
{
public:
    TemporaryFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getNonexistentChildFile ("kesta-test-", "", false))
    {
        folder.createDirectory();
    }

    ~TemporaryFolder()
    {
        // Read-only fixtures must not keep their folder.
        for (auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, true))
            file.setReadOnly (false);
        folder.setReadOnly (false);
        folder.deleteRecursively();
    }

    const juce::File& get() const noexcept { return folder; }
    juce::File operator/ (const juce::String& relative) const { return folder.getChildFile (relative); }

private:
    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (TemporaryFolder)
};
} // namespace kesta::test
