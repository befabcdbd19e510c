// What a host's toolkit and its window manager do on X connections of their own around the editors
// embedded in the host's windows: they move the keyboard focus, send the embedded windows XEmbed focus
// messages, make and destroy windows, and end the process on an X error, as GTK's error handler does.
// Xlib's headers stay in the implementation: their macros clash with the framework's names.
#pragma once

#include <atomic>
#include <thread>
#include <vector>

namespace kesta::test
{
using XWindowId = unsigned long;

// The process's X error handler, while this lives: an error ends the process with a message naming the
// request, as a GTK host's handler does, unless it comes from one of the host's own connections (its
// toolkit's and those below), which trap their errors. The handler it replaced comes back afterwards.
class FatalXErrorHandler
{
public:
    FatalXErrorHandler();
    ~FatalXErrorHandler();

    // Whether the process's handler is this one: no other was installed over it, or every other was
    // taken out again.
    bool isTheProcessHandler() const;

private:
    void* const toolkitConnection;
    void* previous = nullptr;
};

// A connection of the host's own, which ignores errors on windows that went away meanwhile.
class HostXConnection
{
public:
    HostXConnection();
    ~HostXConnection();
    HostXConnection (const HostXConnection&) = delete;
    HostXConnection& operator= (const HostXConnection&) = delete;

    bool isOpen() const { return display != nullptr; }

    // The innermost window at a point of the screen: a plug-in's own window inside its host's.
    XWindowId windowAt (int x, int y) const;

    // The message an embedder sends its embedded window when the keyboard focus comes to it.
    void sendXEmbedFocusIn (XWindowId window) const;

    // Puts the keyboard focus into the innermost of a fresh nest of windows outside the screen, and
    // tells whether it went there once the server has done it.
    struct Nest
    {
        XWindowId outermost = 0;
        bool hadFocus = false;
    };
    Nest focusIntoNewNest (int depth) const;
    void destroy (XWindowId window) const;
    void flush() const;

private:
    void* display = nullptr;
    unsigned long xembedAtom = 0;
};

// On a thread and a connection of its own, again and again: the keyboard focus goes into a new nest of
// windows, the embedded windows get XEmbed's focus message, and the nest is destroyed a moment later,
// while they may be asking the server where the focus is. So a window a toolkit asks about can be gone
// by the time the server answers, as when a window manager destroys the frame of a window being hidden.
class FocusChurn
{
public:
    explicit FocusChurn (std::vector<XWindowId> embeddedWindows);
    ~FocusChurn();

    // How often the focus went into a nest that was then destroyed.
    int rounds() const { return roundsDone; }

private:
    void run();

    const std::vector<XWindowId> targets;
    std::atomic<bool> stop { false };
    std::atomic<int> roundsDone { 0 };
    std::thread thread;
};
} // namespace kesta::test
