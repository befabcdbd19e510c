// The platform layer's Windows side, run under Wine: the shell's application-data folder, the
// asynchronous key state with keys and buttons injected through the system's input queue, file
// replacement (and an instance created beside a factory file it cannot replace), and web pages handed
// to the shell (this program stands in for the browser) or refused before it.
#include "platform/Platform.h"
#include "presets/FactoryPresetInstaller.h"
#include "processor/KestaAudioProcessor.h"
#include "support/RunTogether.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#ifndef NOMINMAX
    #define NOMINMAX
#endif
#include <windows.h>

using kesta::platform::KeyState;

TEST (PlatformWindows, ApplicationDataFolderIsTheUsersRoamingFolder)
{
    const auto folder = kesta::platform::getApplicationDataFolder();
    const auto expected = juce::File (juce::SystemStats::getEnvironmentVariable ("APPDATA", {}));
    ASSERT_TRUE (expected.isDirectory()) << expected.getFullPathName();
    EXPECT_EQ (folder, expected);
}

TEST (PlatformWindows, OverrideReplacesTheFolderUntilCleared)
{
    const auto system = kesta::platform::getApplicationDataFolder();
    const auto elsewhere = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("kesta-app-data");
    kesta::platform::setApplicationDataFolderOverride (elsewhere);
    EXPECT_EQ (kesta::platform::getApplicationDataFolder(), elsewhere);
    kesta::platform::setApplicationDataFolderOverride ({});
    EXPECT_EQ (kesta::platform::getApplicationDataFolder(), system);
}

namespace
{
void sendKey (WORD virtualKey, bool down)
{
    INPUT input {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput (1, &input, sizeof (INPUT));
}

void sendButton (DWORD flags)
{
    INPUT input {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput (1, &input, sizeof (INPUT));
}

bool anyDown (const KeyState& s)
{
    return s.ctrl || s.alt || s.shift || s.leftWindows || s.rightWindows || s.leftButton || s.rightButton
           || s.middleButton;
}
} // namespace

TEST (PlatformWindows, AsyncKeyStateFollowsEachKeyAndButton)
{
    struct Case
    {
        const char* name;
        std::function<void (bool)> press;
        bool KeyState::*field;
    };
    const Case cases[] = {
        { "Ctrl", [] (bool down) { sendKey (VK_CONTROL, down); }, &KeyState::ctrl },
        { "Alt", [] (bool down) { sendKey (VK_MENU, down); }, &KeyState::alt },
        { "Shift", [] (bool down) { sendKey (VK_SHIFT, down); }, &KeyState::shift },
        { "left Windows key", [] (bool down) { sendKey (VK_LWIN, down); }, &KeyState::leftWindows },
        { "right Windows key", [] (bool down) { sendKey (VK_RWIN, down); }, &KeyState::rightWindows },
        { "left button", [] (bool down) { sendButton (down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP); }, &KeyState::leftButton },
        { "right button", [] (bool down) { sendButton (down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP); }, &KeyState::rightButton },
        { "middle button", [] (bool down) { sendButton (down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP); }, &KeyState::middleButton },
    };

    ASSERT_FALSE (anyDown (kesta::platform::readAsyncKeyState()));
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.press (true);
        const auto held = kesta::platform::readAsyncKeyState();
        c.press (false);
        EXPECT_TRUE (held.*c.field);
        auto others = held;
        others.*c.field = false;
        EXPECT_FALSE (anyDown (others));
        EXPECT_FALSE (anyDown (kesta::platform::readAsyncKeyState()));
    }
}

TEST (PlatformWindows, ReplacingAFileIsOneMoveThatNeverWaitsForAReadOnlyTarget)
{
    const kesta::test::TemporaryFolder folder;
    const auto target = folder / "target.txt";
    const auto source = folder / "source.tmp";

    for (const auto* text : { "first", "second" })
    {
        ASSERT_TRUE (source.replaceWithText (text));
        EXPECT_TRUE (kesta::platform::replaceFile (source, target));
        EXPECT_EQ (target.loadFileAsString(), text);
        EXPECT_FALSE (source.exists());
    }

    const auto obstacle = folder / "obstacle";
    ASSERT_TRUE (obstacle.createDirectory().wasOk());
    ASSERT_TRUE (target.setReadOnly (true));
    for (const auto& refused : { target, obstacle })
    {
        SCOPED_TRACE (refused.getFileName());
        ASSERT_TRUE (source.replaceWithText ("third"));
        EXPECT_FALSE (kesta::platform::replaceFile (source, refused));
        EXPECT_EQ (source.loadFileAsString(), "third");
    }
    EXPECT_EQ (target.loadFileAsString(), "second");
    EXPECT_TRUE (obstacle.isDirectory());
}

// A changed factory file that is read-only cannot be put back. Every new instance (the host's scanner
// and each project load included) is still created at once: the file is reported, not waited for.
TEST (PlatformWindows, AnInstanceIsCreatedAtOnceBesideAReadOnlyChangedFactoryFile)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    const kesta::test::TemporaryFolder appData;
    kesta::platform::setApplicationDataFolderOverride (appData.get());
    std::make_unique<KestaAudioProcessor>().reset(); // installs the factory presets

    const auto millisecondsToCreateAnInstance = [] {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        std::make_unique<KestaAudioProcessor>().reset();
        return juce::Time::getMillisecondCounterHiRes() - start;
    };
    const auto usualMs = millisecondsToCreateAnInstance();

    const auto locked = appData / "sarnworks/KESTA/Presets/Bass/Pick Attack.sarn";
    ASSERT_TRUE (locked.replaceWithText ("changed"));
    ASSERT_TRUE (locked.setReadOnly (true));

    const auto start = juce::Time::getMillisecondCounterHiRes();
    auto instance = std::make_unique<KestaAudioProcessor>();
    const auto elapsedMs = juce::Time::getMillisecondCounterHiRes() - start;
    // Waiting for the file took half a second more per instance; judged against an instance made
    // without it, so that a slow machine does not fail the test.
    EXPECT_LT (elapsedMs, usualMs + 300.0) << "usually " << usualMs << " ms";
    EXPECT_TRUE (factoryPresetInstallHadProblems());

    const auto report = instance->getPresetLibrary().installFactoryPresets();
    EXPECT_EQ (report.failedCount, 1);
    EXPECT_EQ (report.missingCount, 0);
    EXPECT_FALSE (report.markerWritten);
    EXPECT_EQ (locked.loadFileAsString(), "changed");
    EXPECT_TRUE (locked.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.tmp").isEmpty());

    instance.reset();
    kesta::platform::setApplicationDataFolderOverride ({});
}

// Instances started together on a fresh machine install over the same fresh folder at once. On Windows
// a writer's move is refused while another instance has the file open to check it; each instance must
// still succeed and the folder end complete.
TEST (PlatformWindows, InstallationsRacingOverAFreshFolderAllSucceed)
{
    constexpr int instances = 8;
    const kesta::test::TemporaryFolder folder;
    const auto table = buildShippedPresetTable();
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE (round);
        const auto fresh = folder / ("round " + juce::String (round) + "/sarnworks/KESTA/Presets");
        std::vector<FactoryInstallReport> reports (instances);
        kesta::test::runTogether (instances, [&] (int i) {
            // A File of its own, as each instance has: the framework converts a path for Windows inside
            // the string's own buffer, so one File object used by several threads at once would race.
            const auto target = fresh;
            reports[(size_t) i] = installShippedPresets (target, table);
        });

        for (const auto& report : reports)
        {
            EXPECT_EQ (report.failedCount, 0);
            EXPECT_EQ (report.missingCount, 0);
            EXPECT_TRUE (report.markerWritten);
        }
        EXPECT_EQ (fresh.getChildFile (shippedPresetsMarkerName).getSize(), 1893);
        EXPECT_EQ (fresh.findChildFiles (juce::File::findFiles, true, "*.sarn").size(), 60);
        EXPECT_TRUE (fresh.findChildFiles (juce::File::findFiles, true, "*.tmp").isEmpty());
    }
}

namespace
{
constexpr auto recordPageOption = "--record-page";

// Sets the default value of a registry key while it lives and puts back what was there.
struct ScopedRegistryValue
{
    ScopedRegistryValue (HKEY hiveToUse, const wchar_t* keyPath, const juce::String& value) : hive (hiveToUse), path (keyPath)
    {
        WCHAR previousValue[1024] = {};
        DWORD size = sizeof (previousValue);
        hadValue = RegGetValueW (hive, path, nullptr, RRF_RT_REG_SZ, nullptr, previousValue, &size) == ERROR_SUCCESS;
        previous = juce::String (previousValue);
        set = RegSetKeyValueW (hive, path, nullptr, REG_SZ, value.toWideCharPointer(),
                               (DWORD) ((value.length() + 1) * sizeof (WCHAR))) == ERROR_SUCCESS;
    }

    ~ScopedRegistryValue()
    {
        if (! set)
            return;
        if (hadValue)
            RegSetKeyValueW (hive, path, nullptr, REG_SZ, previous.toWideCharPointer(),
                             (DWORD) ((previous.length() + 1) * sizeof (WCHAR)));
        else
            RegDeleteKeyValueW (hive, path, nullptr);
    }

    HKEY hive;
    const wchar_t* path;
    bool hadValue = false, set = false;
    juce::String previous;
};

// Makes this program the handler of https addresses while it lives; it writes the address it gets
// into `record`. Windows reads the user's classes first; Wine reads only the machine's.
struct StandInBrowser
{
    explicit StandInBrowser (const juce::File& recordFile)
        : record (recordFile),
          user (HKEY_CURRENT_USER, L"Software\\Classes\\https\\shell\\open\\command", handlerCommand (recordFile)),
          machine (HKEY_LOCAL_MACHINE, L"Software\\Classes\\https\\shell\\open\\command", handlerCommand (recordFile))
    {
    }

    static juce::String handlerCommand (const juce::File& recordFile)
    {
        WCHAR self[MAX_PATH] = {};
        GetModuleFileNameW (nullptr, self, MAX_PATH);
        return "\"" + juce::String (self) + "\" " + recordPageOption + " \"" + recordFile.getFullPathName() + "\" \"%1\"";
    }

    juce::String waitForPage() const
    {
        for (int i = 0; i < 100 && ! record.existsAsFile(); ++i)
            juce::Thread::sleep (50);
        juce::Thread::sleep (50);
        return record.loadFileAsString();
    }

    juce::File record;
    ScopedRegistryValue user, machine;
};
} // namespace

class WebPages : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (browser.user.set || browser.machine.set) << "cannot register the stand-in browser"; }
    void TearDown() override { record.deleteFile(); }

    const juce::File record = juce::File::createTempFile ("page");
    const StandInBrowser browser { record };
};

TEST_F (WebPages, PageGoesToTheShellsHandlerAsOneArgument)
{
    const juce::URL page ("https://example.com/manuals/?product=KESTA");
    ASSERT_TRUE (kesta::platform::openWebPage (page));
    EXPECT_EQ (browser.waitForPage(), page.toString (true));
}

TEST_F (WebPages, OnlyPlainWebAddressesReachTheShell)
{
    // Each of these is refused before the shell sees it (the shell would run or open them).
    for (const auto* address : { "file:///C:/windows/system32/calc.exe", "C:\\windows\\system32\\calc.exe",
                                 "javascript:alert(1)", "https://example.com/a b", "https://example.com/\"&calc",
                                 "ms-settings:", "https://" })
    {
        SCOPED_TRACE (address);
        EXPECT_FALSE (kesta::platform::openWebPage (juce::URL (address)));
    }
    juce::Thread::sleep (300);
    EXPECT_FALSE (record.exists());
}

int main (int argc, char** argv)
{
    // Started by the shell in place of a browser: record the page and stop.
    if (argc == 4 && std::string (argv[1]) == recordPageOption)
    {
        std::ofstream (argv[2], std::ios::binary) << argv[3];
        return 0;
    }
    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
