// Xlib's side of the host's own X connections. Compiled on its own, with the framework's X headers: the
// framework's hosting is the host's toolkit here, and its connection is one of the host's.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "host_editor/window/HostXConnection.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace kesta::test
{
namespace
{
// The host's own connections, whose errors it traps around requests on windows that may be gone (as
// GTK's XEmbed socket does around its messages); an error of any other connection ends the process.
// (The framework's hosting, the toolkit of this host, asks the server where the focus is on every
// focus change, as the module does.)
std::atomic<Display*> hostConnections[8] {};

void addHostConnection (Display* display)
{
    for (auto& slot : hostConnections)
        if (Display* empty = nullptr; slot.compare_exchange_strong (empty, display))
            return;
    std::abort();
}

void removeHostConnection (Display* display)
{
    for (auto& slot : hostConnections)
        if (Display* expected = display; slot.compare_exchange_strong (expected, nullptr))
            return;
}

int endTheProcess (Display* display, XErrorEvent* error)
{
    for (const auto& slot : hostConnections)
        if (slot.load() == display)
            return 0;

    char text[128] = {};
    XGetErrorText (display, error->error_code, text, (int) sizeof (text));
    std::fprintf (stderr,
                  "X error \"%s\" (request %d, resource 0x%lx) reached the host's handler, which ends the "
                  "process as GTK's does\n",
                  text, (int) error->request_code, error->resourceid);
    std::fflush (stderr);
    std::abort();
}
} // namespace

FatalXErrorHandler::FatalXErrorHandler() : toolkitConnection (juce::XWindowSystem::getInstance()->getDisplay())
{
    addHostConnection (static_cast<Display*> (toolkitConnection));
    previous = reinterpret_cast<void*> (XSetErrorHandler (endTheProcess));
}

bool FatalXErrorHandler::isTheProcessHandler() const
{
    const auto current = XSetErrorHandler (endTheProcess);
    XSetErrorHandler (current);
    return current == endTheProcess;
}

FatalXErrorHandler::~FatalXErrorHandler()
{
    XSetErrorHandler (reinterpret_cast<XErrorHandler> (previous));
    removeHostConnection (static_cast<Display*> (toolkitConnection));
}

HostXConnection::HostXConnection() : display (XOpenDisplay (nullptr))
{
    if (display == nullptr)
        return;
    addHostConnection (static_cast<Display*> (display));
    xembedAtom = XInternAtom (static_cast<Display*> (display), "_XEMBED", False);
}

HostXConnection::~HostXConnection()
{
    if (display == nullptr)
        return;
    XCloseDisplay (static_cast<Display*> (display));
    removeHostConnection (static_cast<Display*> (display));
}

XWindowId HostXConnection::windowAt (int x, int y) const
{
    auto* d = static_cast<Display*> (display);
    const auto root = DefaultRootWindow (d);
    Window window = root, child = 0;
    int localX = 0, localY = 0;
    while (XTranslateCoordinates (d, root, window, x, y, &localX, &localY, &child) != 0 && child != 0)
        window = child;
    return window;
}

void HostXConnection::sendXEmbedFocusIn (XWindowId window) const
{
    constexpr long xembedFocusIn = 4, xembedFocusCurrent = 0;
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = xembedAtom;
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = xembedFocusIn;
    event.xclient.data.l[2] = xembedFocusCurrent;
    XSendEvent (static_cast<Display*> (display), window, False, NoEventMask, &event);
}

HostXConnection::Nest HostXConnection::focusIntoNewNest (int depth) const
{
    auto* d = static_cast<Display*> (display);
    // Left alone by the window manager, and off the screen, out of the pointer's way.
    XSetWindowAttributes attributes {};
    attributes.override_redirect = True;
    Window outermost = 0, innermost = DefaultRootWindow (d);
    for (int i = 0; i < depth; ++i)
    {
        const int offset = i == 0 ? -100 : 0;
        innermost = XCreateWindow (d, innermost, offset, offset, 8, 8, 0, CopyFromParent, InputOutput, CopyFromParent,
                                   CWOverrideRedirect, &attributes);
        XMapWindow (d, innermost);
        if (outermost == 0)
            outermost = innermost;
    }
    XSetInputFocus (d, innermost, RevertToPointerRoot, CurrentTime);
    Window focused = 0;
    int revertTo = 0;
    XGetInputFocus (d, &focused, &revertTo);
    return { outermost, focused == innermost };
}

void HostXConnection::destroy (XWindowId window) const
{
    XDestroyWindow (static_cast<Display*> (display), window);
    XSync (static_cast<Display*> (display), False);
}

void HostXConnection::flush() const { XFlush (static_cast<Display*> (display)); }

FocusChurn::FocusChurn (std::vector<XWindowId> embeddedWindows)
    : targets (std::move (embeddedWindows)), thread ([this] { run(); })
{
}

FocusChurn::~FocusChurn()
{
    stop = true;
    thread.join();
}

void FocusChurn::run()
{
    HostXConnection connection;
    if (! connection.isOpen())
        return;

    // Deep enough that walking up from the focus takes many round trips, so that the nest often goes
    // while a toolkit walks it.
    constexpr int nestDepth = 64;
    for (int round = 0; ! stop; ++round)
    {
        const auto nest = connection.focusIntoNewNest (nestDepth);
        for (const auto window : targets)
            connection.sendXEmbedFocusIn (window);
        connection.flush();
        // Spread over the time the editors may take to answer.
        std::this_thread::sleep_for (std::chrono::microseconds (250 * (round % 40)));
        connection.destroy (nest.outermost);
        if (nest.hadFocus)
            ++roundsDone;
    }
}
} // namespace kesta::test
