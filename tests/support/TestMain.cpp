// Test entry point: a fresh temporary HOME for this process (so nothing ever touches the real home
// folder, and parallel test processes never share a presets folder), then the framework, then the tests.
#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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
