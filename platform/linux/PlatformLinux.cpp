// The platform layer on Linux.
#include "platform/Platform.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>

namespace kesta::platform
{
juce::File detail::systemApplicationDataFolder()
{
    // ~/.config, read through HOME.
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

KeyState readAsyncKeyState()
{
    // Linux has no Windows-key state to read, so the AAX automation click never fires here.
    const auto mods = juce::ModifierKeys::getCurrentModifiersRealtime();
    KeyState state;
    state.ctrl = mods.isCtrlDown();
    state.alt = mods.isAltDown();
    state.shift = mods.isShiftDown();
    state.leftButton = mods.isLeftButtonDown();
    state.rightButton = mods.isRightButtonDown();
    state.middleButton = mods.isMiddleButtonDown();
    return state;
}

bool replaceFile (const juce::File& source, const juce::File& target)
{
    return std::rename (source.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;
}

bool openWebPage (const juce::URL& page)
{
    if (! isOpenableWebAddress (page))
        return false;

    // Started directly with the address as one argument: the framework's own launcher goes through
    // a shell.
    juce::ChildProcess opener;
    return opener.start (juce::StringArray { "xdg-open", page.toString (true) }, 0);
}
} // namespace kesta::platform
