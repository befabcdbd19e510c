// The platform layer on Linux: which window the X server has under the mouse pointer. Compiled without
// the shared precompiled header, which takes the framework's headers without their X11 part.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "platform/Platform.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>

namespace kesta::platform
{
void* findWindowUnderPointer (const std::vector<void*>& windows)
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr || windows.empty())
        return nullptr;

    auto& x11 = *juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;

    // Down from the root through the windows under the pointer, each the topmost child there.
    auto window = x11.xDefaultRootWindow (display);
    while (std::find (windows.begin(), windows.end(), reinterpret_cast<void*> (window)) == windows.end())
    {
        ::Window root = None, child = None;
        int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
        unsigned int buttons = 0;
        if (! x11.xQueryPointer (display, window, &root, &child, &rootX, &rootY, &windowX, &windowY, &buttons)
            || child == None)
            return nullptr;
        window = child;
    }
    return reinterpret_cast<void*> (window);
}
} // namespace kesta::platform
