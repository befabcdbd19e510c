// The X server's keyboard focus, read and moved from a connection of the test's own, as a window
// manager and a host's toolkit move it. Xlib is loaded at run time: its headers' macros clash with
// the framework's names.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <dlfcn.h>

namespace kesta::test
{
class XFocusProbe
{
public:
    using Window = unsigned long;

    XFocusProbe()
    {
        library = dlopen ("libX11.so.6", RTLD_NOW);
        if (library == nullptr)
            return;
        openDisplay = symbol<void*(const char*)> ("XOpenDisplay");
        closeDisplay = symbol<int (void*)> ("XCloseDisplay");
        getInputFocus = symbol<int (void*, Window*, int*)> ("XGetInputFocus");
        setInputFocus = symbol<int (void*, Window, int, unsigned long)> ("XSetInputFocus");
        sync = symbol<int (void*, int)> ("XSync");
        rootWindow = symbol<Window (void*)> ("XDefaultRootWindow");
        translateCoordinates =
            symbol<int (void*, Window, Window, int, int, int*, int*, Window*)> ("XTranslateCoordinates");
        queryTree = symbol<int (void*, Window, Window*, Window*, Window**, unsigned int*)> ("XQueryTree");
        freeMemory = symbol<int (void*)> ("XFree");
        if (openDisplay != nullptr && closeDisplay != nullptr && getInputFocus != nullptr && setInputFocus != nullptr
            && sync != nullptr && rootWindow != nullptr && translateCoordinates != nullptr && queryTree != nullptr
            && freeMemory != nullptr)
            display = openDisplay (nullptr);
    }

    ~XFocusProbe()
    {
        if (display != nullptr)
            closeDisplay (display);
        if (library != nullptr)
            dlclose (library);
    }

    bool isOpen() const { return display != nullptr; }

    Window focusedWindow() const
    {
        Window focused = 0;
        int revertTo = 0;
        getInputFocus (display, &focused, &revertTo);
        return focused;
    }

    // Done once the server has done it.
    void focus (Window window) const
    {
        constexpr int revertToParent = 2;
        constexpr unsigned long currentTime = 0;
        setInputFocus (display, window, revertToParent, currentTime);
        sync (display, 0);
    }

    // The innermost window at a point of the screen: a plug-in's own window inside its host's.
    Window windowAt (juce::Point<int> screenPoint) const
    {
        const auto root = rootWindow (display);
        Window window = root, child = 0;
        int x = 0, y = 0;
        while (translateCoordinates (display, root, window, screenPoint.x, screenPoint.y, &x, &y, &child) != 0
               && child != 0)
            window = child;
        return window;
    }

    // How many windows down from the ancestor the window is; -1 when it is not inside it.
    int depthInside (Window window, Window ancestor) const
    {
        int depth = 0;
        for (; window != 0 && window != ancestor; ++depth)
        {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (queryTree (display, window, &root, &parent, &children, &count) == 0)
                return -1;
            if (children != nullptr)
                freeMemory (children);
            window = parent == root ? 0 : parent;
        }
        return window != 0 ? depth : -1;
    }

private:
    template <typename Function>
    Function* symbol (const char* name) const
    {
        return reinterpret_cast<Function*> (dlsym (library, name));
    }

    void* library = nullptr;
    void* display = nullptr;
    void* (*openDisplay) (const char*) = nullptr;
    int (*closeDisplay) (void*) = nullptr;
    int (*getInputFocus) (void*, Window*, int*) = nullptr;
    int (*setInputFocus) (void*, Window, int, unsigned long) = nullptr;
    int (*sync) (void*, int) = nullptr;
    Window (*rootWindow) (void*) = nullptr;
    int (*translateCoordinates) (void*, Window, Window, int, int, int*, int*, Window*) = nullptr;
    int (*queryTree) (void*, Window, Window*, Window*, Window**, unsigned int*) = nullptr;
    int (*freeMemory) (void*) = nullptr;
};
} // namespace kesta::test
