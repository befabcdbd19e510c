// Paints the second half of the toolkit's widgets into PNG files for a look by eye (no window needed).
#include "KestaBinaryData.h"
#include "presets/FactoryPresetInstaller.h"
#include "ui/dialog/PresetCalloutContent.h"
#include "ui/dialog/SarnStateMenu.h"
#include "ui/style/Fonts.h"
#include "ui/style/InfoPanel.h"
#include "ui/style/SarnLookAndFeels.h"
#include "ui/widgets/BarButton.h"
#include "ui/widgets/EphemeralOverlay.h"
#include "ui/widgets/InteractiveSlider.h"
#include "ui/widgets/LEDBar.h"
#include "ui/widgets/MsDelayForPhaseControl.h"
#include "ui/widgets/VornLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
// This dark ink is shared by the big-knob values and the captions beneath them.
const juce::Colour captionInk { 0xff161616 };

// The old file is deleted because an existing file would be appended to. Nothing is printed here;
// main reports failures and successes.
bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
}

// The default scale is 1, but every caller in this file passes 2.
juce::Image snapshot (juce::Component& component, float scale = 1.0f)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, scale);
}

/** A parent that fills itself with a flat colour, so the widgets are seen on their real ground. */
struct Board : public juce::Component
{
    // A valid background image is stretched over the whole board. Otherwise the flat ground colour
    // is used.
    explicit Board (juce::Colour groundColour) : ground (groundColour) {}
    void paint (juce::Graphics& g) override
    {
        if (! background.isValid())
        {
            g.fillAll (ground);
            return;
        }

        g.drawImage (background, getLocalBounds().toFloat(), juce::RectanglePlacement::fillDestination);
    }

    juce::Colour ground;
    juce::Image background;
};

// Provides the level pair and the tick counter that an LEDBar reads. settle ticks the bar
// directly, incrementing count before each callback.
struct Meter
{
    explicit Meter (float levelDb)
    {
        // The second channel sits 4 dB below the first. For example, Meter (-4) gives -4 and -8
        // dB.
        levels[0].store (levelDb);
        levels[1].store (levelDb - 4.0f);
    }

    void settle (LEDBar& bar, int ticks = 60)
    {
        for (int i = 0; i < ticks; ++i)
        {
            ++count;
            bar.timerCallback();
        }
    }

    // These -100 dB starting values are always overwritten by the constructor.
    std::array<std::atomic<float>, 2> levels { { -100.0f, -100.0f } };
    std::atomic<int> count { 0 };
};

// The range 0 to 1 with interval 0 makes proportion the value itself. knob_type takes the same
// keys that useArtworkFrom passes to setKnobImage. Setting the value sends no notification, and
// resetHighlight runs only when showValue is true.
void setUpKnob (InteractiveSlider& knob, const juce::String& type, float fontHeight, juce::Colour textColour,
                double proportion, bool showValue = true)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setRange (0.0, 1.0, 0.0);
    knob.getProperties().set ("knob_type", type);
    knob.valueFontHeight = fontHeight;
    knob.setColour (juce::Slider::textBoxTextColourId, textColour);
    knob.setValue (proportion, juce::dontSendNotification);

    if (showValue)
        knob.resetHighlight();
}

// The files come from resources/images. A file that cannot be loaded gives an invalid image. If
// the background file is missing, the board therefore loses the embedded artwork main set and
// paints its flat ground instead.
void useArtworkFrom (const juce::File& resources, VornLookAndFeel& look, Board& editorGround)
{
    const auto images = resources.getChildFile ("images");
    const std::pair<const char*, const char*> files[] = {
        { "blue", "KNOB_BIG_BLUE.png" },     { "green", "KNOB_BIG_GREEN.png" }, { "yellow", "KNOB_BIG_YELLOW.png" },
        { "pink", "KNOB_BIG_PINK.png" },     { "black", "KNOB_SMALL_BLACK.png" },
        { "white", "KNOB_SMALL_WHITE.png" },
    };

    for (const auto& [key, file] : files)
        look.setKnobImage (key, juce::ImageFileFormat::loadFrom (images.getChildFile (file)));

    editorGround.background = juce::ImageFileFormat::loadFrom (images.getChildFile ("KESTA_BG.png"));
}

/** The editor's ground with the big knobs, their captions and values, the meter and an open advanced
    panel with the small knobs: the artwork as the user meets it. */
juce::Image paintEditorMockup (VornLookAndFeel& look, Board& editor, bool advancedOpen)
{
    // The look and feel is set before any child is added, so every widget inherits it.
    editor.setLookAndFeel (&look);
    editor.setSize (752, 384);

    const char* captions[] = { "SLAM", "ATTITUDE", "SCULPT", "MIX" };
    const char* types[] = { "blue", "green", "yellow", "pink" };
    // These positions become the displayed percentages, for example 0.33 shows as "33%".
    const double positions[] = { 0.0, 0.33, 0.75, 1.0 };
    juce::OwnedArray<InteractiveSlider> knobs;
    juce::OwnedArray<juce::Label> labels;

    for (int i = 0; i < 4; ++i)
    {
        auto* knob = knobs.add (new InteractiveSlider());
        setUpKnob (*knob, types[i], 26.0f, captionInk, positions[i]);
        knob->textFromValueFunction = [] (double v) { return juce::String (juce::roundToInt (v * 100.0)) + "%"; };
        // The knobs sit at a 144 px pitch from x = 48 (48, 192, 336, 480), with their captions 4
        // px below at y = 276.
        knob->setBounds (48 + 144 * i, 144, 128, 128);
        editor.addAndMakeVisible (knob);

        auto* caption = labels.add (new juce::Label ({}, captions[i]));
        caption->setFont (makeJostFont (26.0f));
        caption->setColour (juce::Label::textColourId, captionInk);
        caption->setJustificationType (juce::Justification::centred);
        caption->setBounds (48 + 144 * i, 276, 128, 32);
        editor.addAndMakeVisible (caption);
    }

    // The top bar as the editor lays it out: "<", the preset display and ">" joined, "A" with "B".
    struct TopButton
    {
        const char* text;
        juce::Rectangle<int> bounds;
        std::array<bool, 4> corners;
        float fontHeight;
    };

    // "<" spans 172 to 206, the display 206 to 482 and ">" 482 to 516, so the three touch. "A" and
    // "B" touch at 562.
    const TopButton topButtons[] = {
        { "<", { 172, 15, 34, 34 }, { true, false, true, false }, 18.0f },
        { "Default", { 206, 15, 276, 34 }, { false, false, false, false }, 17.0f },
        { ">", { 482, 15, 34, 34 }, { false, true, false, true }, 18.0f },
        { "A", { 528, 15, 34, 34 }, { true, false, true, false }, 18.0f },
        { "B", { 562, 15, 34, 34 }, { false, true, false, true }, 18.0f },
        { "+", { 608, 15, 34, 34 }, { true, true, true, true }, 23.0f },
        { "BYP", { 654, 15, 50, 34 }, { true, true, true, true }, 18.0f },
    };
    juce::OwnedArray<BarButton> buttons;

    for (const auto& b : topButtons)
    {
        auto* button = buttons.add (new BarButton (b.text, makeMontserratMediumFontNoFallback (b.fontHeight)));
        button->setBarStyle();
        button->setRoundedCorners (b.corners[0], b.corners[1], b.corners[2], b.corners[3]);
        // Light text is used only for "<", "Default" and ">".
        button->lightText = juce::String (b.text) != "A" && juce::String (b.text) != "B" && juce::String (b.text) != "+"
                            && juce::String (b.text) != "BYP";
        button->setHighlighted (juce::String (b.text) == "A");
        button->setBounds (b.bounds);
        editor.addAndMakeVisible (button);
    }

    // The meter is settled for 60 ticks before it is added. The levels object is declared first,
    // so it outlives the meter that references its members.
    Meter levels (-4.0f);
    LEDBar meter ({ levels.levels, levels.count, [] { return 2; } });
    meter.setBounds (648, 72, 48, 272);
    levels.settle (meter);
    editor.addAndMakeVisible (meter);

    // These widgets are declared outside the branch so they still exist at the snapshot. When the
    // panel is closed they are constructed but never added.
    InfoPanel panel;
    panel.setBounds (504, 72, 240, 288);
    InteractiveSlider lowCut, output, highCut;
    MsDelayForPhaseControl delay;
    float delayMs = 1.25f;
    juce::Label hpf ({}, "hpf"), out ({}, "out"), lpf ({}, "lpf");

    if (advancedOpen)
    {
        editor.addAndMakeVisible (panel);
        const std::pair<InteractiveSlider*, const char*> small[] = { { &lowCut, "120" }, { &output, "-24.00" },
                                                                     { &highCut, "OFF" } };
        const double smallPositions[] = { 0.3, 0.0, 1.0 };
        juce::Label* smallCaptions[] = { &hpf, &out, &lpf };

        for (int i = 0; i < 3; ++i)
        {
            auto& knob = *small[i].first;
            setUpKnob (knob, "white", 16.0f, juce::Colours::black, smallPositions[i]);
            const juce::String text (small[i].second);
            // Each small knob shows its fixed text whatever its position.
            knob.textFromValueFunction = [text] (double) { return text; };
            knob.setBounds (16 + 72 * i, 152, 64, 64);
            panel.addAndMakeVisible (knob);

            smallCaptions[i]->setFont (makeMontserratMediumFontNoFallback (16.0f));
            smallCaptions[i]->setColour (juce::Label::textColourId, juce::Colours::white);
            smallCaptions[i]->setJustificationType (juce::Justification::centred);
            smallCaptions[i]->setBounds (16 + 72 * i, 224, 64, 16);
            panel.addAndMakeVisible (smallCaptions[i]);
        }

        // The control reads and writes delayMs by reference, and the last two callbacks are left
        // null.
        delay.attachCallbacks ([&delayMs] { return delayMs; }, [&delayMs] (float v) { delayMs = v; }, nullptr, nullptr);
        delay.setBounds (124, 64, 60, 32);
        panel.addAndMakeVisible (delay);
    }

    auto image = snapshot (editor, 2.0f);
    // The callbacks are detached before returning, because delayMs is destroyed before delay and
    // the lambdas refer to it.
    delay.detachCallbacks();
    // The same editor board is used for both mockups, so it is left empty and without a look and
    // feel for the next call.
    editor.removeAllChildren();
    editor.setLookAndFeel (nullptr);
    return image;
}

juce::Image paintKnobRows (VornLookAndFeel& look)
{
    Board board (juce::Colour (0xffe8e5df));
    board.setLookAndFeel (&look);
    // The board is 688 by 360: two rows of 136 px cells, an 80 px strip and 8 px margins.
    board.setSize (5 * 136 + 8, 2 * 136 + 80 + 8);

    juce::OwnedArray<InteractiveSlider> knobs;
    const char* bigTypes[] = { "blue", "green", "yellow", "pink", "pink" };
    const double positions[] = { 0.0, 0.25, 0.5, 0.75, 1.0 };

    for (int row = 0; row < 2; ++row)
    {
        for (int i = 0; i < 5; ++i)
        {
            auto* knob = knobs.add (new InteractiveSlider());
            // Row 0 shows blue, green, yellow, pink, pink with values. Row 1 uses (i + 2) % 4,
            // giving yellow, pink, blue, green, yellow without values.
            setUpKnob (*knob, row == 0 ? bigTypes[i] : bigTypes[(i + 2) % 4], 26.0f, captionInk, positions[i], row == 0);
            knob->textFromValueFunction = [] (double v) { return juce::String (juce::roundToInt (v * 100.0)) + "%"; };
            knob->setBounds (8 + 136 * i, 8 + 136 * row, 128, 128);
            board.addAndMakeVisible (knob);
        }
    }

    // The small knobs on the dark panel ground, at the same five positions.
    auto* strip = new Board (juce::Colour (0xff141416));
    // The strip starts at y = 280, just below the two rows of knobs.
    strip->setBounds (0, 2 * 136 + 8, board.getWidth(), 80);
    board.addAndMakeVisible (strip);
    const char* smallTexts[] = { "OFF", "-24.00", "0.00", "20000", "150%" };

    for (int i = 0; i < 5; ++i)
    {
        auto* knob = knobs.add (new InteractiveSlider());
        // Only the last small knob is black with white text; the other four are white with black
        // text.
        setUpKnob (*knob, i == 4 ? "black" : "white", 16.0f, i == 4 ? juce::Colours::white : juce::Colours::black,
                   positions[i]);
        const juce::String text (smallTexts[i]);
        knob->textFromValueFunction = [text] (double) { return text; };
        // The 64 px knobs are offset by 32 px, which centres each one in a 128 px cell.
        knob->setBounds (8 + 136 * i + 32, 8, 64, 64);
        strip->addAndMakeVisible (knob);
    }

    auto image = snapshot (board, 2.0f);
    board.removeAllChildren();
    delete strip;
    board.setLookAndFeel (nullptr);
    return image;
}

juce::Image paintMeters()
{
    Board board (juce::Colour (0xff202020));
    const float levels[] = { -100.0f, -45.0f, -23.0f, -20.0f, -12.0f, -6.0f, -1.0f, 0.0f };
    // Eight 48 px meters at a 56 px pitch give a 456 px wide board.
    board.setSize (8 * 56 + 8, 288);
    juce::OwnedArray<Meter> sources;
    juce::OwnedArray<LEDBar> meters;

    for (int i = 0; i < 8; ++i)
    {
        auto* source = sources.add (new Meter (levels[i]));
        // The meters array is declared after sources, so each bar is destroyed before the levels
        // it reads.
        auto* meter = meters.add (new LEDBar ({ source->levels, source->count, [] { return 2; } }));
        meter->setBounds (8 + 56 * i, 8, 48, 272);
        source->settle (*meter);
        board.addAndMakeVisible (meter);
    }

    auto image = snapshot (board, 2.0f);
    board.removeAllChildren();
    return image;
}

juce::Image paintDelayControls()
{
    Board board (juce::Colour (0xff141416));
    board.setSize (5 * 72 + 8, 48);
    juce::OwnedArray<MsDelayForPhaseControl> controls;
    float values[] = { 0.0f, 0.0f, 1.25f, 1.25f, 6.0f };

    for (int i = 0; i < 5; ++i)
    {
        auto* control = controls.add (new MsDelayForPhaseControl());
        auto* value = &values[i];
        // Each control reads and writes its own element of values through a pointer.
        control->attachCallbacks ([value] { return *value; }, [value] (float v) { *value = v; }, nullptr, nullptr);
        control->setBounds (8 + 72 * i, 8, 60, 32);
        board.addAndMakeVisible (control);
    }

    // Hover shown on the second and fourth, a drag on the last.
    for (int i : { 1, 3 })
    {
        controls[i]->animateHoverTo (1.0f);
        // This waits 260 ms of real time before the single callback. This gallery does not use the
        // toolkit clock.
        juce::Thread::sleep (260);
        controls[i]->timerCallback();
    }

    const auto now = juce::Time::getCurrentTime();
    // This is a synthetic left-button press at (5, 5) with a click count of 1. No release follows,
    // so the control is captured mid-press.
    controls[4]->mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f },
                                              juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                              controls[4], controls[4], now, { 5.0f, 5.0f }, now, 1, false));

    auto image = snapshot (board, 2.0f);

    // The values array is destroyed before the controls, so the callbacks that point into it are
    // detached first.
    for (auto* control : controls)
        control->detachCallbacks();

    board.removeAllChildren();
    return image;
}

std::vector<PresetBrowserRow> browserRows()
{
    std::vector<PresetBrowserRow> rows;
    rows.push_back ({ PresetBrowserRow::header, "Factory/Drums", "DRUMS", false });
    for (const auto* name : { "Drum Bus Punch", "Fat Snare", "Kick Weight", "Snare Slam" })
        rows.push_back ({ PresetBrowserRow::preset, juce::String ("Factory/") + name, name, juce::String (name) == "Fat Snare" });
    rows.push_back ({ PresetBrowserRow::header, "Factory/Guitars", "GUITARS", false });
    for (const auto* name : { "Thick Rhythm", "Fuller Cleans", "Lead Sustain" })
        rows.push_back ({ PresetBrowserRow::preset, juce::String ("Factory/") + name, name, false });
    rows.push_back ({ PresetBrowserRow::header, "User", "USER", false });
    rows.push_back ({ PresetBrowserRow::preset, "User/My Long Preset Name That Will Not Fit", "My Long Preset Name That Will Not Fit", false });
    rows.push_back ({ PresetBrowserRow::separator, {}, {}, false });
    rows.push_back ({ PresetBrowserRow::savePreset, {}, {}, false });
    rows.push_back ({ PresetBrowserRow::deletePreset, {}, {}, false });
    return rows;
}

juce::Image paintBrowser (bool collapsed, bool deleteEnabled, bool warning)
{
    SarnGlobalLNF globalLook;
    Board board (juce::Colour (0xffe8e5df));
    board.setLookAndFeel (&globalLook);
    board.setSize (300, 320);

    std::map<juce::String, bool> expanded;
    // Only the guitars header gets an entry in the map; the other headers have none.
    if (collapsed)
        expanded["Factory/Guitars"] = false;

    // The warning shows after an installation that had problems (here: into a folder that does not exist).
    if (warning)
        installShippedPresets (juce::File ("/nonexistent-kesta-folder/presets"), {});

    // expanded is passed by pointer. It is declared before content, so it outlives it.
    SarnDialog::PresetCalloutContent content (browserRows(), nullptr, nullptr, nullptr, deleteEnabled, &expanded, nullptr);
    content.anchorWidth = 276;
    content.setBounds (12, 12, 276, 296);
    board.addAndMakeVisible (content);
    // Setting the height after adding the content replaces the 296 px from setBounds with ten rows
    // plus 8 px.
    content.setSize (276, SarnDialog::PresetCalloutContent::rowHeight * 10 + 8);
    // hoverRow is set directly so that a hovered row is drawn without a mouse.
    content.getList().hoverRow = 3;

    auto image = snapshot (board, 2.0f);
    board.removeAllChildren();
    board.setLookAndFeel (nullptr);
    return image;
}

juce::Image paintSlotMenu()
{
    Board board (juce::Colour (0xffe8e5df));
    board.setSize (184, 152);
    SarnDialog::SarnStateMenu menu ("Copy A to B", false, nullptr, nullptr, nullptr, nullptr, nullptr);
    menu.setBounds (12, 12, 160, 128);
    board.addAndMakeVisible (menu);
    // The copy row's hover runs on real time, like the delay controls: a 260 ms sleep, then one
    // callback.
    menu.getCopyRow().animateHoverTo (1.0f);
    juce::Thread::sleep (260);
    menu.getCopyRow().timerCallback();

    auto image = snapshot (board, 2.0f);
    board.removeAllChildren();
    return image;
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc < 2)
    {
        std::cerr << "usage: kesta_widget_gallery <output folder> [resources folder]\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI framework;
    const auto output = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    // The result is ignored here. A folder that could not be made shows up when the first write
    // fails.
    output.createDirectory();

    VornLookAndFeel look;
    Board editor (juce::Colour (0xffe8e5df));
    // The embedded backdrop is set first, and useArtworkFrom replaces it when a resources folder
    // is given.
    editor.background = juce::ImageCache::getFromMemory (EmbeddedResources::KESTA_BG_png, EmbeddedResources::KESTA_BG_pngSize);

    if (argc > 2)
        useArtworkFrom (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]), look, editor);

    // Every page is painted while this array is built, in order, before any file is written. The
    // first two share the editor board.
    const std::pair<const char*, juce::Image> pages[] = {
        { "editor-ground.png", paintEditorMockup (look, editor, false) },
        { "editor-advanced.png", paintEditorMockup (look, editor, true) },
        { "knobs.png", paintKnobRows (look) },
        { "meters.png", paintMeters() },
        { "delay-control.png", paintDelayControls() },
        { "browser.png", paintBrowser (false, true, false) },
        { "browser-collapsed-warning.png", paintBrowser (true, false, true) },
        { "slot-menu.png", paintSlotMenu() },
    };

    for (const auto& [name, image] : pages)
    {
        const auto file = output.getChildFile (name);

        // The first failed write stops the run with code 1, and the later pages are not written.
        if (! writePng (image, file))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }

        std::cout << file.getFullPathName() << "\n";
    }

    return 0;
}
