// The platform layer on Windows: the shell's application-data folder, the asynchronous key state, file
// replacement and the shell's default browser.
#include "platform/Platform.h"

#ifndef NOMINMAX
    #define NOMINMAX
#endif
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

namespace kesta::platform
{
juce::File detail::systemApplicationDataFolder()
{
    // No owner window and no folder creation; an unknown folder gives an empty path.
    WCHAR path[MAX_PATH + 1] = {};
    if (! SHGetSpecialFolderPathW (nullptr, path, CSIDL_APPDATA, FALSE))
        return {};
    return juce::File (juce::String (path));
}

namespace
{
bool isDown (int virtualKey)
{
    // The high bit says the key is down right now.
    return (GetAsyncKeyState (virtualKey) & 0x8000) != 0;
}
} // namespace

KeyState readAsyncKeyState()
{
    KeyState state;
    state.ctrl = isDown (VK_CONTROL);
    state.alt = isDown (VK_MENU);
    state.shift = isDown (VK_SHIFT);
    state.leftWindows = isDown (VK_LWIN);
    state.rightWindows = isDown (VK_RWIN);
    state.leftButton = isDown (VK_LBUTTON);
    state.rightButton = isDown (VK_RBUTTON);
    state.middleButton = isDown (VK_MBUTTON);
    return state;
}

bool replaceFile (const juce::File& source, const juce::File& target)
{
    const auto from = source.getFullPathName();
    const auto to = target.getFullPathName();
    for (int attempt = 1;; ++attempt)
    {
        // A read-only file or a folder in the way never gives in: waiting for it would stall the
        // host's thread for every such file. (Wine would even move over a read-only file.)
        const auto attributes = GetFileAttributesW (to.toWideCharPointer());
        if (attributes != INVALID_FILE_ATTRIBUTES
            && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0)
            return false;

        if (MoveFileExW (from.toWideCharPointer(), to.toWideCharPointer(), MOVEFILE_REPLACE_EXISTING) != 0)
            return true;

        // Virus scanners and indexers hold new files open for a moment, so other refusals are tried
        // again.
        if (attempt == 5)
            return false;
        Sleep (100);
    }
}

bool openWebPage (const juce::URL& page)
{
    if (! isOpenableWebAddress (page))
        return false;

    // The shell hands the address to the default browser; values above 32 mean it was started.
    const auto address = page.toString (true);
    const auto result = ShellExecuteW (nullptr, L"open", address.toWideCharPointer(), nullptr, nullptr,
                                       SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR> (result) > 32;
}
} // namespace kesta::platform
