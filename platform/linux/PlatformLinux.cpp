// The platform layer on Linux.
#include "platform/Platform.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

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

namespace
{
// Reaps the programs we start, so none is left behind as a zombie of the host, without blocking the
// caller. The waiter polls rather than blocking in waitpid, so that it can stop when the module is
// unloaded: a thread asleep in waitpid would wake up in code that is gone.
class ChildReaper
{
public:
    ~ChildReaper()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            stopping = true;
        }
        wake.notify_all();
        if (waiter.joinable())
            waiter.join();
    }

    void add (pid_t child)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        children.push_back (child);
        if (! waiter.joinable())
            waiter = std::thread ([this] { run(); });
        wake.notify_all();
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock (mutex);
        while (! stopping)
        {
            for (auto it = children.begin(); it != children.end();)
            {
                int status = 0;
                const auto result = waitpid (*it, &status, WNOHANG);
                // Gone also when someone else reaped it (a host that reaps every child).
                it = (result == *it || (result < 0 && errno == ECHILD)) ? children.erase (it) : it + 1;
            }

            if (children.empty())
                wake.wait (lock, [this] { return stopping || ! children.empty(); });
            else
                wake.wait_for (lock, std::chrono::milliseconds (50), [this] { return stopping; });
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::vector<pid_t> children;
    bool stopping = false;
    std::thread waiter;
};

ChildReaper& childReaper()
{
    static ChildReaper reaper;
    return reaper;
}
} // namespace

bool openWebPage (const juce::URL& page)
{
    if (! isOpenableWebAddress (page))
        return false;

    // Started directly with the address as one argument: the framework's own launcher goes through a
    // shell, and its child process forks the whole host and builds the arguments after the fork.
    // posix_spawnp builds everything first and reports an opener that cannot be started.
    const auto address = page.toString (true).toStdString();
    std::string program ("xdg-open");
    char* const arguments[] = { program.data(), const_cast<char*> (address.c_str()), nullptr };

    pid_t child = 0;
    if (posix_spawnp (&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0)
        return false;

    // The page is opening either way; should no waiter start, the opener stays a zombie until the
    // host ends rather than an exception reaching the host.
    try
    {
        childReaper().add (child);
    }
    catch (...)
    {
    }
    return true;
}
} // namespace kesta::platform
