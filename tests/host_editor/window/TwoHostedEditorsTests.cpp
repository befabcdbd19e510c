// Two instances of the built module in one host process, each editor in its own window side by side, as
// a DAW shows two tracks' plug-ins: the mouse of one editor never acts on the other instance. Driven with
// real X pointer events (xdotool), since the framework decides in its X event handling which window an
// event belongs to.
#include "host/HostedModule.h"
#include "host_editor/window/ScreenProbes.h"
#include "support/WindowWaits.h"

#include <cstdlib>
#include <vector>

using namespace kesta::test;

namespace
{
// Places in the editor at 100 %: the preset display and a spot of it clear of its text; a bare spot of
// the background; the SLAM knob.
const juce::Point<int> presetDisplaySpot { 344, 32 }, presetDisplayFieldSpot { 240, 32 }, backgroundSpot { 400, 350 },
    slamKnobSpot { 112, 208 };

// A menu of the editor at 100 %: what opens it, a spot of its dark panel over light ground when it is
// closed, and one of its items.
struct MenuCase
{
    const char* name;
    juce::Point<int> opener, panelSpot, item;
};
const MenuCase menuCases[] = {
    // Opened at "Default", rows of 28 from 4 pixels into the menu, 6 pixels below the display: FACTORY,
    // Default, BASS, A Little Grit, Deep and Dark; the panel left of the last row's text.
    { "the preset menu, at \"Bass/Deep and Dark\"", presetDisplaySpot, { 190, 330 }, { 344, 185 } },
    // Rows of 32 above the size button: 75, 100, 150, 200 %; the panel right of the "75%".
    { "the size menu, at 150 %", { 729, 362 }, { 705, 260 }, { 671, 324 } },
};

bool runXdotool (const juce::String& arguments)
{
    return std::system (("xdotool " + arguments).toRawUTF8()) == 0;
}

juce::String screenPointArguments (juce::Point<int> point)
{
    return juce::String (point.x) + " " + juce::String (point.y);
}

// One instance with its editor in a window of the host, and the mouse on it.
class HostedInstance
{
public:
    explicit HostedInstance (juce::Point<int> windowTopLeft)
    {
        if (plugin == nullptr)
            return;
        plugin->setPlayConfigDetails (2, 2, 48000.0, 512);
        plugin->prepareToPlay (48000.0, 512);
        window.setUsingNativeTitleBar (true);
        editor.reset (plugin->createEditorIfNeeded());
        if (editor == nullptr)
            return;
        window.setContentNonOwned (editor.get(), true);
        window.setTopLeftPosition (windowTopLeft);
        window.setVisible (true);
    }

    ~HostedInstance()
    {
        window.clearContentComponent();
        editor.reset();
        if (plugin != nullptr)
            plugin->releaseResources();
    }

    bool isOpen() const { return editor != nullptr; }
    juce::Point<int> onScreen (juce::Point<int> local) const { return editor->localPointToGlobal (local); }

    // The editor has painted: its dark preset display on its light ground.
    bool hasPainted (const juce::File& shotFile) const
    {
        const auto display = brightnessAround (presetDisplayFieldSpot, shotFile);
        return display >= 0.0f && display < 100.0f && brightnessAround (backgroundSpot, shotFile) > 180.0f;
    }

    // The mean brightness of the editor around a spot, as the screen shows it; -1 when no picture came.
    float brightnessAround (juce::Point<int> local, const juce::File& shotFile) const
    {
        const auto shot = captureScreen (juce::Rectangle<int> (5, 5).withCentre (onScreen (local)), shotFile);
        return shot.isValid() ? measureBrightness (shot, shot.getBounds()).mean : -1.0f;
    }

    void click (juce::Point<int> local) const
    {
        EXPECT_TRUE (runXdotool ("mousemove " + screenPointArguments (onScreen (local)) + " click 1"));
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
    juce::Rectangle<int> editorSize() const { return editor->getLocalBounds(); }

private:
    std::unique_ptr<juce::AudioPluginInstance> plugin = loadBuiltModule();
    juce::DocumentWindow window { "KESTA", juce::Colours::black, 0, true };
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

class TwoHostedEditors : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (first.isOpen() && second.isOpen()) << builtModuleBundle().getFullPathName();
        // A capture takes up to seconds on a busy machine, while the plug-ins wait for this message loop.
        ASSERT_TRUE (waitUntil (
            [this] {
                pumpMessages (100);
                return first.hasPainted (shotFile ("first")) && second.hasPainted (shotFile ("second"));
            },
            30000))
            << "the editors never showed";
    }

    static juce::File shotFile (const juce::String& name)
    {
        return juce::File (KESTA_TEST_ARTEFACTS_DIR).getChildFile ("two-editors-" + name + ".png");
    }

    HostedInstance first { { 40, 80 } }, second { { 860, 80 } };
};

TEST_F (TwoHostedEditors, AClickWhereTheFirstOnesMenuShowsOnlyClosesItAndTheWheelTurnsTheSecondsKnob)
{
    for (const auto& menu : menuCases)
    {
        SCOPED_TRACE (menu.name);
        auto firstMenuShows = [&] {
            const auto level = first.brightnessAround (menu.panelSpot, shotFile ("menu"));
            return level >= 0.0f && level < 120.0f;
        };
        auto firstMenuGone = [&] { return first.brightnessAround (menu.panelSpot, shotFile ("menu")) > 180.0f; };
        first.click (menu.opener);
        ASSERT_TRUE (waitUntil (firstMenuShows, 30000)) << "the first editor's menu did not open";
        const auto firstValues = first.parameterValues(), secondValues = second.parameterValues();
        const auto firstSize = first.editorSize();

        second.click (menu.item);
        EXPECT_TRUE (waitUntil (firstMenuGone, 30000)) << "the first editor's menu stayed open";
        pumpMessages (300);
        EXPECT_EQ (first.parameterValues(), firstValues);
        EXPECT_EQ (first.editorSize(), firstSize);
        EXPECT_EQ (second.parameterValues(), secondValues);

        const auto firstSlam = first.slam(), secondSlam = second.slam();
        second.wheelUp (slamKnobSpot, 5);
        EXPECT_TRUE (waitUntil ([&] { return second.slam() > secondSlam; })) << "the second editor's SLAM did not turn";
        EXPECT_EQ (first.slam(), firstSlam);
    }
}

// With no menu open: after a click in one editor, the wheel over the other turns the other's knob.
TEST_F (TwoHostedEditors, TheWheelTurnsTheKnobUnderThePointerAfterAClickInTheOtherEditor)
{
    struct Direction
    {
        const char* name;
        HostedInstance& clicked;
        HostedInstance& wheeled;
    };
    for (const auto& direction : { Direction { "click in the first, wheel over the second", first, second },
                                   Direction { "click in the second, wheel over the first", second, first } })
    {
        SCOPED_TRACE (direction.name);
        const auto clickedSlam = direction.clicked.slam(), wheeledSlam = direction.wheeled.slam();
        direction.clicked.click (backgroundSpot);
        direction.wheeled.wheelUp (slamKnobSpot, 5);
        EXPECT_TRUE (waitUntil ([&] { return direction.wheeled.slam() > wheeledSlam; }))
            << "the SLAM under the pointer did not turn";
        EXPECT_EQ (direction.clicked.slam(), clickedSlam);
    }
}
} // namespace
