// Typing into the built module's editor opened through the framework's VST3 hosting in a real window,
// with the keyboard focus moving as it does in a DAW under a window manager: a click into the editor
// first gives the host's window the focus, and the editor takes it back while it handles the click.
// Clicks and keys are real X input (xdotool), sent while this message thread stands still, so that
// the module finds them queued behind the focus change as it does in a busy host.
#include "host/HostedModule.h"
#include "host_editor/window/XFocusProbe.h"
#include "support/WindowWaits.h"

#include <cmath>
#include <cstdlib>

using namespace kesta::test;

namespace
{
// Places in the editor at 100 %.
const juce::Point<int> slamKnobCentre { 112, 208 }, presetDisplayCentre { 344, 32 }, editorBackground { 400, 350 };
// The preset menu scrolled to its end: its "Save Preset" row.
const juce::Point<int> savePresetRow { 227, 297 };

bool xdotool (const juce::String& arguments)
{
    return std::system (("xdotool " + arguments).toRawUTF8()) == 0;
}

class HostedTextEntry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (focusProbe.isOpen());
        ASSERT_NE (plugin, nullptr) << builtModuleBundle().getFullPathName();
        plugin->setPlayConfigDetails (2, 2, 48000.0, 512);
        plugin->prepareToPlay (48000.0, 512);

        editor.reset (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        // Sized before it reaches the desktop, as hosts open their plug-in windows: a window manager
        // may put a window that changes size just after mapping back to the size it was mapped with.
        window.setUsingNativeTitleBar (true);
        window.setContentNonOwned (editor.get(), true);
        window.setTopLeftPosition (64, 64);
        window.addToDesktop();
        window.setVisible (true);
        ASSERT_TRUE (waitForWindowFocus (window));

        // The module's window sits in the hosting's embedding window inside the host's window; the
        // window manager may still move them after the host's window has the focus.
        hostWindow = (XFocusProbe::Window) window.getPeer()->getNativeHandle();
        ASSERT_TRUE (waitUntil ([this] {
            editorWindow = focusProbe.windowAt (onScreen (editorBackground));
            return focusProbe.depthInside (editorWindow, hostWindow) == 2;
        })) << "the module's window is not in the host's";
        // A click on the background gives the editor the focus, as a user's first click does.
        click (editorBackground);
        ASSERT_TRUE (waitForEditorFocus());
    }

    void TearDown() override
    {
        window.clearContentComponent();
        editor.reset();
        if (plugin != nullptr)
            plugin->releaseResources();
    }

    juce::Point<int> onScreen (juce::Point<int> inEditor) const { return editor->getScreenPosition() + inEditor; }

    void click (juce::Point<int> inEditor, int clicks = 1)
    {
        const auto point = onScreen (inEditor);
        ASSERT_TRUE (xdotool ("mousemove " + juce::String (point.x) + " " + juce::String (point.y) + " click --repeat "
                              + juce::String (clicks) + " --delay 80 1"));
    }

    // The host's window takes the keyboard focus from the editor's, as a DAW's window does when the
    // window manager hands it the focus for a click.
    void hostTakesTheFocus() { focusProbe.focus (hostWindow); }

    // The editor's window has the focus again: it took it back while handling the first click queued
    // after the host took it, and every event queued with that click has been handled too.
    bool waitForEditorFocus()
    {
        return waitUntil ([this] { return focusProbe.focusedWindow() == editorWindow; });
    }

    void typeAndReturn (const juce::String& text)
    {
        ASSERT_TRUE (waitForEditorFocus()) << "the editor's window never took the focus back";
        ASSERT_TRUE (xdotool ("type --delay 20 " + text.quoted()));
        ASSERT_TRUE (xdotool ("key Return"));
    }

    XFocusProbe focusProbe;
    std::unique_ptr<juce::AudioPluginInstance> plugin = loadBuiltModule();
    juce::DocumentWindow window { "KESTA", juce::Colours::black, 0, false };
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    XFocusProbe::Window hostWindow = 0, editorWindow = 0;
};

// The field opens after the editor has seen its window lose the focus and before it sees the window
// get it back; the framework then gave the focus to what had it before, and the field looked closed
// and took no keys.
TEST_F (HostedTextEntry, ValueFieldOpenedAfterTheHostTookTheFocusTakesTypedDigits)
{
    auto* slam = findParameter (*plugin, "SLAM");
    ASSERT_NE (slam, nullptr);

    hostTakesTheFocus();
    click (slamKnobCentre, 2);
    typeAndReturn ("42");

    EXPECT_TRUE (waitUntil ([slam] { return std::abs (slam->getValue() - 0.42f) < 0.0001f; }))
        << "SLAM is " << slam->getValue() * 100.0f;
}

// A focus taken by the host's window is not a click elsewhere in the editor: the field stays open
// and takes the digits typed after a click back into it.
TEST_F (HostedTextEntry, ValueFieldStaysOpenWhileTheHostHoldsTheFocus)
{
    auto* slam = findParameter (*plugin, "SLAM");
    ASSERT_NE (slam, nullptr);

    // Nothing on screen says when the editor has handled the double-click, or its loss of the focus:
    // should a pause be too short, the editor takes the focus back at the next click and this test
    // proves nothing, but it never fails for that.
    click (slamKnobCentre, 2);
    pumpMessages (300);
    hostTakesTheFocus();
    pumpMessages (300);
    click (slamKnobCentre);
    typeAndReturn ("17");

    EXPECT_TRUE (waitUntil ([slam] { return std::abs (slam->getValue() - 0.17f) < 0.0001f; }))
        << "SLAM is " << slam->getValue() * 100.0f;
}

TEST_F (HostedTextEntry, SavePresetNameFieldTakesTheTypedName)
{
    const auto saved = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                           .getChildFile ("sarnworks/KESTA/Presets/User/Dark Mix.sarn");
    ASSERT_FALSE (saved.exists());

    // The editor taking the focus back says that it has opened the menu; the wheel then scrolls the
    // menu to its end.
    hostTakesTheFocus();
    click (presetDisplayCentre);
    ASSERT_TRUE (waitForEditorFocus());
    const auto menu = onScreen (savePresetRow);
    ASSERT_TRUE (xdotool ("mousemove " + juce::String (menu.x) + " " + juce::String (menu.y)
                          + " click --repeat 60 --delay 5 5"));
    hostTakesTheFocus();
    click (savePresetRow);
    typeAndReturn ("Dark Mix");

    EXPECT_TRUE (waitUntil ([&saved] { return saved.existsAsFile(); })) << saved.getFullPathName();
}
} // namespace
