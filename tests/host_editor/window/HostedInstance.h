// One instance of the built module with its editor in a window of the host, as a DAW shows a track's
// plug-in, driven with real X pointer events (xdotool) and checked on X's own picture of the screen.
#pragma once

#include "host/HostedModule.h"
#include "host_editor/window/ScreenProbes.h"
#include "support/WindowWaits.h"

#include <atomic>
#include <cstdlib>
#include <optional>
#include <vector>

namespace kesta::test
{
// Places in the editor at 100 %: the preset display and a spot of it clear of its text; a bare spot of
// the background; the SLAM knob; the BYP button.
inline const juce::Point<int> presetDisplaySpot { 344, 32 }, presetDisplayFieldSpot { 240, 32 },
    backgroundSpot { 400, 350 }, slamKnobSpot { 112, 208 }, bypassSpot { 679, 32 };

inline bool runXdotool (const juce::String& arguments)
{
    return std::system (("xdotool " + arguments).toRawUTF8()) == 0;
}

inline juce::String screenPointArguments (juce::Point<int> point)
{
    return juce::String (point.x) + " " + juce::String (point.y);
}

class HostedInstance
{
public:
    HostedInstance (juce::Point<int> windowTopLeft, const juce::String& nameToUse) : name (nameToUse)
    {
        if (plugin == nullptr)
            return;
        for (auto* parameter : plugin->getParameters())
            parameter->addListener (&gestures);
        plugin->setPlayConfigDetails (2, 2, 48000.0, 512);
        plugin->prepareToPlay (48000.0, 512);
        window.setUsingNativeTitleBar (true);
        window.setTopLeftPosition (windowTopLeft);
        openEditor();
    }

    ~HostedInstance() { deleteInstance(); }

    void openEditor()
    {
        editor.reset (plugin->createEditorIfNeeded());
        if (editor == nullptr)
            return;
        window.setContentNonOwned (editor.get(), true);
        window.setVisible (true);
    }

    // As a host closes a plug-in's window: the framework's hosting removes and releases the view.
    void closeEditor()
    {
        window.setVisible (false);
        window.clearContentComponent();
        editor.reset();
    }

    void deleteInstance()
    {
        closeEditor();
        if (plugin == nullptr)
            return;
        plugin->releaseResources();
        for (auto* parameter : plugin->getParameters())
            parameter->removeListener (&gestures);
        plugin.reset();
    }

    bool isOpen() const { return editor != nullptr; }
    // Edits the plug-in began and has not ended (a VST3 host's beginEdit without its endEdit).
    int openGestures() const { return gestures.open; }
    juce::DocumentWindow& hostWindow() { return window; }
    juce::Point<int> onScreen (juce::Point<int> local) const { return editor->localPointToGlobal (local); }

    // The editor has painted: its dark preset display on its light ground.
    bool hasPainted() const
    {
        const auto display = brightnessAround (presetDisplayFieldSpot);
        const auto ground = brightnessAround (backgroundSpot);
        return display && *display < 100.0f && ground && *ground > 180.0f;
    }

    // The mean brightness of the editor around a spot, as the screen shows it; none, reported as a
    // failure of the test, when the screen could not be captured.
    std::optional<float> brightnessAround (juce::Point<int> local) const
    {
        const auto shot = captureScreen (juce::Rectangle<int> (5, 5).withCentre (onScreen (local)));
        if (! shot.isValid())
        {
            ADD_FAILURE() << "the screen capture failed";
            return std::nullopt;
        }
        return measureBrightness (shot, shot.getBounds()).mean;
    }

    void moveTo (juce::Point<int> local) const
    {
        EXPECT_TRUE (runXdotool ("mousemove " + screenPointArguments (onScreen (local))));
    }

    void click (juce::Point<int> local) const
    {
        EXPECT_TRUE (runXdotool ("mousemove " + screenPointArguments (onScreen (local)) + " click 1"));
    }

    // Presses the left button on a spot and drags upwards, the button kept down.
    void pressAndDragUp (juce::Point<int> local) const
    {
        const auto start = onScreen (local);
        EXPECT_TRUE (runXdotool ("mousemove " + screenPointArguments (start) + " mousedown 1"));
        pumpMessages (100);
        for (int step = 1; step <= 4; ++step)
        {
            EXPECT_TRUE (runXdotool ("mousemove " + screenPointArguments (start - juce::Point<int> (0, 10 * step))));
            pumpMessages (50);
        }
    }

    void wheelUp (juce::Point<int> local, int notches) const
    {
        EXPECT_TRUE (runXdotool ("mousemove " + screenPointArguments (onScreen (local)) + " click --repeat "
                                 + juce::String (notches) + " --delay 30 4"));
    }

    std::vector<float> parameterValues() const
    {
        std::vector<float> values;
        for (auto* parameter : plugin->getParameters())
            values.push_back (parameter->getValue());
        return values;
    }

    float slam() const { return findParameter (*plugin, "SLAM")->getValue(); }
    // The product's own bypass, which comes before the one the plug-in client adds for the host.
    bool isBypassed() const { return findParameter (*plugin, "Bypass")->getValue() > 0.5f; }
    juce::Rectangle<int> editorSize() const { return editor->getLocalBounds(); }

    const juce::String name;

private:
    struct GestureCount : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool starting) override { open += starting ? 1 : -1; }
        std::atomic<int> open { 0 };
    };

    GestureCount gestures;
    std::unique_ptr<juce::AudioPluginInstance> plugin = loadBuiltModule();
    juce::DocumentWindow window { "KESTA", juce::Colours::black, 0, true };
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

// Several instances in one host process, each editor in its own window side by side.
class HostedEditors : public ::testing::Test
{
protected:
    // Opens this many instances with their editors, in this order: two side by side, a third below the first.
    void open (int count)
    {
        instances.clear();
        const juce::Point<int> places[] = { { 40, 80 }, { 860, 80 }, { 40, 560 } };
        for (int i = 0; i < count; ++i)
            instances.push_back (std::make_unique<HostedInstance> (places[i], "editor " + juce::String (i + 1)));

        for (auto& instance : instances)
            ASSERT_TRUE (instance->isOpen()) << builtModuleBundle().getFullPathName();
        // A capture takes up to seconds on a busy machine, while the plug-ins wait for this message loop.
        for (auto& instance : instances)
            ASSERT_TRUE (waitUntil (
                [&] {
                    pumpMessages (100);
                    return instance->hasPainted();
                },
                30000))
                << instance->name << " never showed at " << instance->onScreen ({}).toString()
                << "; the screen: " << keepTheScreen().getFullPathName();
    }

    // A picture of the whole screen for a look after a failure, under a name of this process's own.
    static juce::File keepTheScreen()
    {
        const auto file = juce::File (KESTA_TEST_ARTEFACTS_DIR)
                              .getChildFile ("hosted-editors-screen-" + juce::String (juce::Time::currentTimeMillis())
                                             + "-" + juce::String (juce::Random().nextInt (1000000)) + ".png");
        keepPicture (captureWithImport ("-window root"), file);
        return file;
    }

    HostedInstance& editor (int index) { return *instances[(size_t) index]; }

    std::vector<std::unique_ptr<HostedInstance>> instances;
};

// An editor works: the wheel turns its knob, a click on BYP bypasses it, and it paints its veil.
inline void expectWorking (HostedInstance& instance)
{
    SCOPED_TRACE (instance.name);
    const auto slam = instance.slam();
    instance.wheelUp (slamKnobSpot, 3);
    EXPECT_TRUE (waitUntil ([&] { return instance.slam() > slam; })) << "the wheel did not turn SLAM";

    for (const auto bypassed : { true, false })
    {
        instance.click (bypassSpot);
        EXPECT_TRUE (waitUntil ([&] { return instance.isBypassed() == bypassed; })) << "the click on BYP did nothing";
        EXPECT_TRUE (waitUntil (
            [&] {
                const auto level = instance.brightnessAround (backgroundSpot);
                return level && (bypassed ? *level < 100.0f : *level > 180.0f);
            },
            30000))
            << "the editor did not paint the bypass";
    }
}
} // namespace kesta::test
