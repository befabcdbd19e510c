// The built module's editor as a host shows it: opened through the framework's VST3 hosting in a
// real desktop window, checked on X's own picture of the screen (the product's layout at 100 %, the
// bypass veil), and opened and closed again and again while an audio thread plays and automates.
#include "host/HostedModule.h"
#include "host_editor/window/ScreenProbes.h"
#include "support/WindowWaits.h"

#include <atomic>
#include <cmath>
#include <thread>

using namespace kesta::test;

namespace
{
constexpr int editorWidth = 752, editorHeight = 384;
constexpr int topBarHeight = 64;
// A capture takes up to seconds on a busy machine.
constexpr int captureTimeoutMs = 30000;

juce::File artefactFile (const juce::String& name)
{
    return juce::File (KESTA_TEST_ARTEFACTS_DIR).getChildFile (name);
}

// Hue ranges of the four big knobs' rings, left to right, read at the top of each ring.
struct RingCase
{
    const char* knob;
    float lowestHue, highestHue;
};
constexpr RingCase rings[] = {
    { "SLAM (blue)", 0.51f, 0.61f },
    { "ATTITUDE (green)", 0.37f, 0.47f },
    { "SCULPT (yellow)", 0.09f, 0.19f },
    { "MIX (pink)", 0.84f, 0.94f },
};

juce::Rectangle<int> bigKnob (int i) { return { 48 + 144 * i, 144, 128, 128 }; }
juce::Rectangle<int> bigCaption (int i) { return { 48 + 144 * i, 276, 128, 32 }; }

// The inside of a top-bar button, clear of its rounded corners.
juce::Rectangle<int> insideOf (juce::Rectangle<int> button) { return button.reduced (8, 6); }
const juce::Rectangle<int> prevButton { 172, 15, 34, 34 }, presetDisplay { 206, 15, 276, 34 },
    nextButton { 482, 15, 34, 34 }, slotAButton { 528, 15, 34, 34 }, slotBButton { 562, 15, 34, 34 },
    advancedButton { 608, 15, 34, 34 }, bypassButton { 654, 15, 50, 34 };

// A line of text of a plausible width, centred in its area.
bool isCentredText (juce::Range<int> span, juce::Rectangle<int> area, int shortest, int longest, int offCentre)
{
    return span.getLength() >= shortest && span.getLength() <= longest
           && std::abs (span.getStart() + span.getEnd() - 2 * area.getCentreX()) <= 2 * offCentre;
}

juce::String describeSpan (juce::Range<int> span)
{
    return "x " + juce::String (span.getStart()) + " to " + juce::String (span.getEnd());
}

// Everything that differs from the product's layout on a screenshot of the editor, described; empty
// when it shows the background, the top bar with the default preset on A, the four big knobs with
// their captions, the meter and the size button. Coarse on purpose: font rendering may move pixels,
// not colours and places.
juce::StringArray layoutFaults (const juce::Image& shot)
{
    if (shot.getWidth() != editorWidth || shot.getHeight() != editorHeight)
        return { "the picture is " + juce::String (shot.getWidth()) + " x " + juce::String (shot.getHeight()) };

    juce::StringArray faults;
    auto expect = [&faults] (bool holds, const juce::String& fault) {
        if (! holds)
            faults.add (fault);
    };

    for (const auto area : { juce::Rectangle<int> (16, 96, 16, 16), { 384, 96, 32, 16 }, { 712, 200, 24, 24 } })
        expect (measureBrightness (shot, area).mean > 180.0f, "no light background at " + area.toString());

    // The top bar: dark buttons; "<", the preset name and ">" in light text; the live slot A lit and
    // B, "+" and BYP (off) in dark text.
    for (const auto button :
         { prevButton, presetDisplay, nextButton, slotAButton, slotBButton, advancedButton, bypassButton })
        expect (measureBrightness (shot, insideOf (button)).mean < 100.0f, "no dark button at " + button.toString());
    for (const auto button : { prevButton, nextButton, slotAButton })
        expect (measureBrightness (shot, insideOf (button)).brightest > 200.0f, "no light text at " + button.toString());
    for (const auto button : { slotBButton, advancedButton, bypassButton })
    {
        const auto inside = measureBrightness (shot, insideOf (button));
        expect (inside.brightest < 120.0f && inside.darkest < 40.0f, "no dark text only at " + button.toString());
    }
    const auto presetName = inkSpan (shot, insideOf (presetDisplay), 150.0f, true);
    expect (isCentredText (presetName, presetDisplay, 40, 110, 12),
            "the preset display's text (\" Default \") spans " + describeSpan (presetName));

    for (int i = 0; i < 4; ++i)
    {
        const auto ring = averageColour (shot, { bigKnob (i).getCentreX(), bigKnob (i).getY() + 13 });
        expect (ring.getSaturation() > 0.5f && ring.getHue() > rings[i].lowestHue && ring.getHue() < rings[i].highestHue,
                juce::String (rings[i].knob) + " ring has the colour " + ring.toDisplayString (false));
    }
    // The captions' dark text, each centred under its knob; their widths tell the four words apart.
    int captionWidths[4] = {};
    for (int i = 0; i < 4; ++i)
    {
        const auto caption = inkSpan (shot, bigCaption (i), 80.0f, false);
        captionWidths[i] = caption.getLength();
        expect (isCentredText (caption, bigCaption (i), 20, 128, 8),
                "the caption under knob " + juce::String (i + 1) + " spans " + describeSpan (caption));
    }
    expect (captionWidths[1] > captionWidths[2] && captionWidths[2] > captionWidths[0]
                && captionWidths[0] > captionWidths[3],
            "the captions are not ATTITUDE wider than SCULPT wider than SLAM wider than MIX");

    expect (measureBrightness (shot, { 656, 120, 32, 160 }).mean < 90.0f, "no dark meter at the right");
    const auto sizeButton = measureBrightness (shot, { 716, 350, 28, 28 });
    expect (sizeButton.darkest < 90.0f && sizeButton.mean > 150.0f, "no dark size icon in the bottom right corner");
    return faults;
}

bool showsTheLayout (const juce::Image& shot) { return layoutFaults (shot).isEmpty(); }

// The tone and the automation of a host's audio thread: stereo blocks of a sine, and before each block
// one parameter moved, taking turns through all of them.
class PlayingAudioThread
{
public:
    explicit PlayingAudioThread (juce::AudioPluginInstance& pluginToPlay)
        : plugin (pluginToPlay), thread ([this] { run(); })
    {
    }

    ~PlayingAudioThread()
    {
        stop = true;
        thread.join();
    }

    std::atomic<int> blocksPlayed { 0 }, nonFiniteSamples { 0 };

private:
    void run()
    {
        constexpr int blockSize = 512;
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        const auto& parameters = plugin.getParameters();
        const auto phaseStep = juce::MathConstants<double>::twoPi * 220.0 / 48000.0;
        double phase = 0.0;

        for (int block = 0; ! stop; ++block)
        {
            for (int i = 0; i < blockSize; ++i, phase += phaseStep)
                for (int c = 0; c < 2; ++c)
                    buffer.setSample (c, i, 0.7f * (float) std::sin (phase));

            const auto turn = block % parameters.size();
            parameters[turn]->setValue ((float) ((block / parameters.size()) % 5) / 4.0f);
            plugin.processBlock (buffer, midi);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (buffer.getSample (c, i)))
                        ++nonFiniteSamples;
            ++blocksPlayed;
            // About the pace of real time, so the message thread keeps its share of a busy machine.
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    }

    juce::AudioPluginInstance& plugin;
    std::atomic<bool> stop { false };
    std::thread thread;
};

class HostedEditorWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE (plugin, nullptr) << builtModuleBundle().getFullPathName();
        plugin->setPlayConfigDetails (2, 2, 48000.0, 512);
        plugin->prepareToPlay (48000.0, 512);
        window.setUsingNativeTitleBar (true);
    }

    void TearDown() override
    {
        closeEditor();
        if (plugin != nullptr)
            plugin->releaseResources();
    }

    // The host's editor window, as a DAW opens it; true once it is on screen.
    bool openEditor()
    {
        editor.reset (plugin->createEditorIfNeeded());
        if (editor == nullptr)
            return false;
        window.setContentNonOwned (editor.get(), true);
        window.setTopLeftPosition (64, 64);
        window.setVisible (true);
        return waitUntil ([this] { return editor->isShowing(); });
    }

    void closeEditor()
    {
        window.clearContentComponent();
        editor.reset();
        window.setVisible (false);
    }

    // Screenshots of the editor until one satisfies the condition; the last one when none does, kept
    // under the file name. The plug-in paints and animates in its own time on this message thread,
    // which stands still while the capture runs: it gets a quarter of a second before each.
    juce::Image captureEditorWhen (const juce::String& fileName,
                                   const std::function<bool (const juce::Image&)>& condition)
    {
        juce::Image shot;
        waitUntil (
            [&] {
                pumpMessages (250);
                shot = captureScreen (editor->getScreenBounds());
                return shot.isValid() && condition (shot);
            },
            captureTimeoutMs);
        if (shot.isValid())
            keepPicture (shot, artefactFile (fileName));
        else
            ADD_FAILURE() << "the screen capture failed";
        return shot;
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin = loadBuiltModule();
    juce::DocumentWindow window { "KESTA", juce::Colours::black, 0, true };
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

// The test's fresh HOME holds no interface-size settings: the editor opens at 100 %.
TEST_F (HostedEditorWindow, OpensAtFullSizeShowingTheProductLayout)
{
    ASSERT_TRUE (plugin->hasEditor());
    ASSERT_TRUE (openEditor());
    EXPECT_EQ (editor->getWidth(), editorWidth);
    EXPECT_EQ (editor->getHeight(), editorHeight);

    const auto shot = captureEditorWhen ("hosted-editor.png", showsTheLayout);
    ASSERT_TRUE (shot.isValid()) << "no screenshot";
    EXPECT_EQ (layoutFaults (shot).joinIntoString ("\n"), "") << artefactFile ("hosted-editor.png").getFullPathName();
}

TEST_F (HostedEditorWindow, HostBypassDarkensEverythingBelowTheTopBar)
{
    // The plug-in's own bypass switch, not the one the hosting adds.
    juce::AudioProcessorParameter* bypassOn = nullptr;
    for (auto* parameter : plugin->getParameters())
        if (parameter->getName (64) == "Bypass" && parameter != plugin->getBypassParameter())
            bypassOn = parameter;
    ASSERT_NE (bypassOn, nullptr);
    ASSERT_TRUE (openEditor());

    const juce::Rectangle<int> topBar (0, 0, editorWidth, topBarHeight),
        below (0, topBarHeight, editorWidth, editorHeight - topBarHeight);
    const auto before = captureEditorWhen ("hosted-editor-before-bypass.png", showsTheLayout);
    ASSERT_TRUE (layoutFaults (before).isEmpty()) << "the editor never showed its layout";
    const auto belowBefore = measureBrightness (before, below).mean;

    bypassOn->setValue (1.0f);
    // The veil is black at 80 %: what was light below the bar keeps a fifth of its brightness.
    const auto after = captureEditorWhen ("hosted-editor-bypassed.png", [&] (const auto& image) {
        return image.getBounds() == before.getBounds() && measureBrightness (image, below).mean < 0.35f * belowBefore;
    });
    EXPECT_LT (measureBrightness (after, below).mean, 0.35f * belowBefore);
    EXPECT_GE (measureBrightness (after, topBar).mean, 0.97f * measureBrightness (before, topBar).mean);
    EXPECT_GT (measureBrightness (after, insideOf (bypassButton)).brightest, 200.0f) << "BYP is not lit";
}

TEST_F (HostedEditorWindow, OpensAndClosesTwentyTimesWhileTheAudioThreadPlaysAndAutomates)
{
    PlayingAudioThread audio (*plugin);

    for (int cycle = 0; cycle < 20; ++cycle)
    {
        SCOPED_TRACE ("cycle " + std::to_string (cycle + 1));
        ASSERT_TRUE (openEditor());
        EXPECT_EQ (editor->getWidth(), editorWidth);
        // Blocks keep coming while the editor is up and refreshing from the processor.
        const int played = audio.blocksPlayed;
        EXPECT_TRUE (waitUntil ([&] { return audio.blocksPlayed > played + 10; })) << "the audio thread stalled";
        closeEditor();
    }

    EXPECT_EQ (audio.nonFiniteSamples, 0);
}
} // namespace
