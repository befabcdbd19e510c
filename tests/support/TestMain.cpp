// Test entry point: a fresh temporary HOME for this process (so nothing ever touches the real home
// folder, and parallel test processes never share a presets folder), then the framework, then the tests.
#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <string>

namespace
{
// Windows come and go faster than the window manager follows them, so the framework now and then asks
// the server about a window that has just gone. Xlib's default handler ends the process on such an
// error; the framework replaces it only in stand-alone applications and leaves it to the host in a
// plug-in. Hosts install a handler of their own, and so do the windowed test programs.
void ignoreXErrorsAsAHostDoes()
{
    // Pointer types stand in for Xlib's (Display*, XErrorEvent*): its headers define macros that clash.
    using ErrorHandler = int (*) (void*, void*);
    using SetErrorHandler = ErrorHandler (*) (ErrorHandler);

    // Kept open: the framework loads the same library later, and the handler lives in it.
    if (auto* xlib = dlopen ("libX11.so.6", RTLD_NOW))
        if (auto* setErrorHandler = reinterpret_cast<SetErrorHandler> (dlsym (xlib, "XSetErrorHandler")))
            setErrorHandler ([] (void*, void*) {
                std::fputs ("X error ignored\n", stderr);
                return 0;
            });
}
} // namespace

int main (int argc, char** argv)
{
    auto pattern = (std::filesystem::temp_directory_path() / "kesta-test-home-XXXXXX").string();
    if (mkdtemp (pattern.data()) == nullptr)
    {
        std::perror ("mkdtemp");
        return 2;
    }
    const std::string home = pattern;
    setenv ("HOME", home.c_str(), 1);

    // Only the windowed programs (started through tools/run-under-xvfb) may reach an X server; the
    // others run headless whatever display happens to exist, even one that goes away mid-test. The
    // framework falls back to ":0" when DISPLAY is empty, so name a display that cannot exist.
    if (std::getenv ("KESTA_INSIDE_XVFB") == nullptr)
        setenv ("DISPLAY", ":65535", 1);
    else
        ignoreXErrorsAsAHostDoes();

    testing::InitGoogleTest (&argc, argv);

    int result = 0;
    {
        const juce::ScopedJuceInitialiser_GUI framework;
        result = RUN_ALL_TESTS();
    }

    std::error_code ignored;
    std::filesystem::remove_all (home, ignored);
    return result;
}
