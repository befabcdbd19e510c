// The platform layer's shared part: the test override of the application-data folder and the check
// of web addresses.
#include "platform/Platform.h"

namespace kesta::platform
{
namespace
{
juce::SpinLock overrideLock;
juce::File overrideFolder;
} // namespace

juce::File getApplicationDataFolder()
{
    {
        const juce::SpinLock::ScopedLockType lock (overrideLock);
        if (overrideFolder != juce::File())
            return overrideFolder;
    }
    return detail::systemApplicationDataFolder();
}

void setApplicationDataFolderOverride (const juce::File& folder)
{
    const juce::SpinLock::ScopedLockType lock (overrideLock);
    overrideFolder = folder;
}

bool isOpenableWebAddress (const juce::URL& page)
{
    const auto address = page.toString (true);
    const auto scheme = address.upToFirstOccurrenceOf (":", false, false).toLowerCase();
    return (scheme == "https" || scheme == "http") && page.getDomain().isNotEmpty()
           && ! address.containsAnyOf ("\"'`$\\ \t\r\n;|&<>");
}
} // namespace kesta::platform
