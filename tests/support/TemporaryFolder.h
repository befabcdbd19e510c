// A fresh empty folder below the system's temporary folder, removed with everything in it.
#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>

namespace kesta::test
{
class TemporaryFolder
{
public:
    TemporaryFolder() : folder (createUniqueFolder()) {}

    ~TemporaryFolder()
    {
        // Read-only fixtures must not keep their folder. Links are not followed: a fixture's link may
        // loop back into the folder or lead out of it.
        for (auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*",
                                                 juce::File::FollowSymlinks::no))
            file.setReadOnly (false);
        folder.setReadOnly (false);
        folder.deleteRecursively();
    }

    const juce::File& get() const noexcept { return folder; }
    juce::File operator/ (const juce::String& relative) const { return folder.getChildFile (relative); }

private:
    // Test programs run in parallel: a name is taken only by the process whose mkdir created it
    // (choosing a name that does not exist yet and creating it afterwards lets two processes share it).
    static juce::File createUniqueFolder()
    {
        const auto temp = juce::File::getSpecialLocation (juce::File::tempDirectory);
        for (;;)
        {
            const auto name = juce::String::toHexString (juce::Random::getSystemRandom().nextInt64());
            const auto candidate = temp.getChildFile ("kesta-test-" + name);
            const auto path = std::filesystem::u8path (candidate.getFullPathName().toStdString());
            std::error_code error;
            if (std::filesystem::create_directory (path, error) || error)
                return candidate;
        }
    }

    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (TemporaryFolder)
};
} // namespace kesta::test
