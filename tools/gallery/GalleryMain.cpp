// Renders the toolkit's panels, bar buttons, dialogs and the size button with its menu into PNG files
// (one per piece) in the folder given on the command line, so that a reviewer can look at them.
// Everything is painted off screen: no display is needed.
#include "presets/EmbeddedResources.h"
#include "tests/support/BareProcessor.h"
#include "ui/dialog/ShowEmbeddedDialog.h"
#include "ui/rescale/RescaleEditor.h"
#include "ui/style/Fonts.h"
#include "ui/style/InfoPanel.h"
#include "ui/style/ShadowedPanel.h"
#include "ui/style/ToolkitClock.h"
#include "ui/widgets/BarButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>

namespace
{
using sarnworks::ui::ToolkitClock;

// Loads the embedded backdrop PNG the first time it is asked for and keeps it in a function-local
// static for the rest of the run. If the resource is not found, the result is an invalid image,
// and Backdrop then shows only its flat colour.
const juce::Image& background()
{
    static const juce::Image image = [] {
        int size = 0;
        const auto* data = EmbeddedResources::getResource ("KESTA_BG_png", size);
        return data != nullptr ? juce::ImageFileFormat::loadFrom (data, static_cast<size_t> (size)) : juce::Image();
    }();
    return image;
}

// The editor's backdrop at its design size, as the pieces will sit on it.
struct Backdrop : juce::Component
{
    // The defaults give the 752 by 384 design size with artwork. Passing false for withArtwork
    // gives the plain ground that renderButtons uses.
    Backdrop (int w = 752, int h = 384, bool withArtwork = true) : artwork (withArtwork) { setSize (w, h); }
    void paint (juce::Graphics& g) override
    {
        // The flat fill is painted first, so it still shows when the image is missing or when the
        // artwork is turned off.
        g.fillAll (juce::Colour (0xFF6E6A64));
        if (artwork && background().isValid())
            g.drawImage (background(), getLocalBounds().toFloat(), juce::RectanglePlacement::fillDestination);
    }
    bool artwork;
};

// The old file is deleted first because a juce::FileOutputStream opened on an existing file writes
// at its end. Every file is reported as "wrote" or "FAILED", and the result is false when the
// stream cannot open or the PNG writer fails.
bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    const bool ok = out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
    std::cout << (ok ? "wrote " : "FAILED ") << file.getFullPathName() << "\n";
    return ok;
}

// Snapshots include children and default to twice the component's size. For example, the 752 by
// 384 backdrop becomes a 1504 by 768 PNG.
bool snapshot (juce::Component& component, const juce::File& file, float scale = 2.0f)
{
    return writePng (component.createComponentSnapshot (component.getLocalBounds(), true, scale), file);
}

// Runs every running animation of the component tree to its end on the toolkit clock.
void settle (juce::Component& root)
{
    // The clock is advanced before the tree is visited, so each timer callback sees the later
    // time. Each running timer gets exactly one callback, called directly, with no message loop
    // involved.
    ToolkitClock::advance (1000.0);
    // The recursive lambda has to be held in a std::function so that it can call itself by name.
    std::function<void (juce::Component&)> visit = [&] (juce::Component& c) {
        // Components that are not timers are skipped, and so are timers that have already stopped.
        if (auto* timer = dynamic_cast<juce::Timer*> (&c); timer != nullptr && timer->isTimerRunning())
            timer->timerCallback();
        for (int i = 0; i < c.getNumChildComponents(); ++i)
            visit (*c.getChildComponent (i));
    };
    visit (root);
}

// Three panels sit on the artwork backdrop: the InfoPanel top left, an accent-style panel top
// right, and a wide default-style panel below them.
bool renderPanels (const juce::File& folder)
{
    Backdrop backdrop (752, 384);
    InfoPanel info;
    info.setBounds (40, 40, 300, 200);
    backdrop.addAndMakeVisible (info);

    struct AccentPanel : juce::Component
    {
        void paint (juce::Graphics& g) override
        {
            auto style = makeAccentPanelStyle (juce::Colour (0xFF8040C0));
            // The corner radius is overridden after the accent style is built, so every other
            // field of that style stays as makeAccentPanelStyle sets it.
            style.cornerRadius = 12.0f;
            drawShadowedPanel (g, getLocalBounds().toFloat(), style);
        }
    } accent;
    accent.setBounds (400, 40, 300, 200);
    backdrop.addAndMakeVisible (accent);

    struct DefaultRadius18 : juce::Component
    {
        void paint (juce::Graphics& g) override { drawShadowedPanel (g, getLocalBounds().toFloat(), makeDefaultPanelStyle()); }
    } large;
    large.setBounds (40, 270, 660, 90);
    backdrop.addAndMakeVisible (large);

    return snapshot (backdrop, folder.getChildFile ("panels.png"));
}

// Six rows at a 48 px pitch start from y = 16. Each row has a caption at x = 10 and buttons 110 px
// wide placed from x = 120.
bool renderButtons (const juce::File& folder)
{
    // A plain mid-grey ground, so that both the dark and the light texts and the captions read.
    Backdrop backdrop (752, 340, false);
    // Both arrays are declared after the backdrop, so they are destroyed first. The buttons and
    // labels are deleted before the parent they were added to.
    juce::OwnedArray<BarButton> buttons;
    juce::OwnedArray<juce::Label> captions;

    // setUp runs once the bounds are set and before the button is added. The hover animation
    // starts last, from the configured state, and settle finishes it before the snapshot.
    auto add = [&] (const juce::String& text, int x, int y, std::function<void (BarButton&)> setUp, float hover) {
        auto* b = buttons.add (new BarButton (text, makeMontserratMediumFontNoFallback (14.0f)));
        b->setBounds (x, y, 110, 32);
        setUp (*b);
        backdrop.addAndMakeVisible (b);
        b->animateHoverTo (hover);
    };
    auto caption = [&] (const juce::String& text, int y) {
        auto* l = captions.add (new juce::Label ({}, text));
        l->setFont (makeMontserratBoldFontNoFallback (13.0f));
        l->setColour (juce::Label::textColourId, juce::Colours::white);
        l->setBounds (10, y, 100, 32);
        backdrop.addAndMakeVisible (l);
    };

    const float hovers[] = { 0.0f, 0.5f, 1.0f };
    int y = 16;
    caption ("plain", y);
    for (int i = 0; i < 3; ++i)
        add ("HOVER " + juce::String (hovers[i], 1), 120 + i * 120, y, [] (BarButton&) {}, hovers[i]);
    add ("TOGGLED", 480, y, [] (BarButton& b) { b.setToggleState (true, juce::dontSendNotification); }, 0.0f);
    add ("SQUARE", 600, y, [] (BarButton& b) { b.setCornerRadius (0.0f); }, 1.0f);

    y += 48;
    caption ("bar", y);
    for (int i = 0; i < 3; ++i)
        add ("HOVER " + juce::String (hovers[i], 1), 120 + i * 120, y, [] (BarButton& b) { b.setBarStyle(); }, hovers[i]);
    add ("ON", 480, y, [] (BarButton& b) { b.setBarStyle(); b.setToggleState (true, juce::dontSendNotification); }, 0.0f);
    add ("DISABLED", 600, y, [] (BarButton& b) {
        b.setBarStyle();
        b.setToggleState (true, juce::dontSendNotification);
        b.setEnabled (false);
    }, 1.0f);

    y += 48;
    caption ("colour", y);
    for (int i = 0; i < 3; ++i)
        add ("ACCENT " + juce::String (hovers[i], 1), 120 + i * 120, y, [] (BarButton& b) {
            b.setColourStyle();
            b.lightText = true;
            b.setForceHoverAccent();
        }, hovers[i]);
    add ("HOVER ARGB", 480, y, [] (BarButton& b) {
        b.setColourStyle();
        // The colours are stored as int properties. 0xFF3A7BD5 does not fit in a signed int, so
        // the stored value is negative but keeps the same 32 bits.
        b.getProperties().set ("hoverARGB", static_cast<int> (0xFF3A7BD5));
        b.getProperties().set ("hoverTextARGB", static_cast<int> (0xFFFFFFFF));
        b.setColours (juce::Colour (0xFF2D2D2D), juce::Colour (0xFFA0A0A0));
    }, 0.5f);
    add ("NO ACCENT", 600, y, [] (BarButton& b) { b.setColourStyle(); }, 1.0f);

    y += 48;
    caption ("pedal", y);
    add ("YELLOW", 120, y, [] (BarButton& b) {
        b.setColourStyle();
        b.getProperties().set ("pedalStyle", true);
        b.setColours (juce::Colour (0xFFF4CF00), juce::Colours::black);
    }, 0.0f);
    add ("YELLOW 1.0", 240, y, [] (BarButton& b) {
        b.setColourStyle();
        b.getProperties().set ("pedalStyle", true);
        b.setColours (juce::Colour (0xFFF4CF00), juce::Colours::black);
    }, 1.0f);
    add ("DARK", 360, y, [] (BarButton& b) {
        b.setColourStyle();
        b.getProperties().set ("pedalStyle", true);
    }, 0.0f);
    add ("DARK 1.0", 480, y, [] (BarButton& b) {
        b.setColourStyle();
        b.getProperties().set ("pedalStyle", true);
    }, 1.0f);

    y += 48;
    caption ("joined", y);
    // The three buttons are 110 px wide at a 110 px pitch (x = 120, 230, 340), so they touch. The
    // left one sets the first and third corner flags, the right one sets the second and fourth,
    // and the middle one sets none.
    const char* bar[] = { "<", "PRESET NAME", ">" };
    for (int i = 0; i < 3; ++i)
        add (bar[i], 120 + i * 110, y, [i] (BarButton& b) {
            b.setBarStyle();
            b.setRoundedCorners (i == 0, i == 2, i == 0, i == 2);
            if (i == 1)
                b.getProperties().set ("isPresetDisplay", true);
        }, i == 1 ? 0.5f : 0.0f);
    // "A" at 480 and "B" at 590 also touch, and their corner flags mirror each other.
    add ("A", 480, y, [] (BarButton& b) { b.setBarStyle(); b.setRoundedCorners (true, false, true, false); b.setHighlighted (true); }, 0.0f);
    add ("B", 590, y, [] (BarButton& b) { b.setBarStyle(); b.setRoundedCorners (false, true, false, true); }, 0.0f);

    y += 48;
    caption ("text inset", y);
    add ("LEFT", 120, y, [] (BarButton& b) {
        b.justification = juce::Justification::centredLeft;
        b.textInset = 12;
    }, 0.0f);
    // The label is far wider than 110 px, to show how the text is cut.
    add ("A VERY LONG LABEL THAT GETS CUT", 240, y, [] (BarButton& b) { b.setBarStyle(); }, 0.0f);

    // Settling here brings every hover animation started by add to its target before the snapshot.
    settle (backdrop);
    return snapshot (backdrop, folder.getChildFile ("bar-buttons.png"));
}

// A dialog is shown embedded in a fresh backdrop, settled and captured. deleteAllChildren then
// removes and deletes whatever the dialog call attached, before the backdrop leaves scope.
template <typename Content>
bool renderDialog (const juce::File& file, std::function<Content*()> create,
                   std::function<void (Content*, juce::Component*, SarnDialog::FinishFunction)> wire)
{
    Backdrop backdrop;
    SarnDialog::showEmbeddedDialog<Content> (&backdrop, create, wire, nullptr);
    settle (backdrop);
    const bool ok = snapshot (backdrop, file);
    backdrop.deleteAllChildren();
    return ok;
}

bool renderDialogs (const juce::File& folder)
{
    using namespace SarnDialog;
    bool ok = renderDialog<ConfirmContent> (
        folder.getChildFile ("dialog-confirm.png"),
        [] { return new ConfirmContent ("Delete Preset", "Do you really want to delete \"Warm Keys\"?", "DELETE", "CANCEL"); },
        wireConfirmDialog);
    // Writing "&& ok" after the call means a failed earlier image cannot short-circuit the later
    // renders. Every dialog is drawn either way.
    ok = renderDialog<ConfirmContent> (
             folder.getChildFile ("dialog-notice.png"),
             [] { return new ConfirmContent ("Preset not loaded", "We couldn't load this preset.", {}, {}); },
             wireConfirmDialog)
         && ok;
    ok = renderDialog<ConfirmContent> (
             folder.getChildFile ("dialog-long-message.png"),
             [] {
                 // The sentence is 60 characters long, so 30 copies give an 1800-character
                 // message.
                 return new ConfirmContent (
                     "Overwrite Preset",
                     juce::String::repeatedString ("A preset with this name already exists in your user folder. ", 30),
                     "OVERWRITE", "CANCEL");
             },
             wireConfirmDialog)
         && ok;
    ok = renderDialog<PresetNameContent> (
             folder.getChildFile ("dialog-preset-name.png"),
             [] { return new PresetNameContent ("Save Preset", "Enter a name for your preset.", "My Preset"); },
             wirePresetNameDialog)
         && ok;
    return ok;
}

// A screen that is always there, of the given size, so the menu can be built without a display.
struct GalleryScreen : sarnRescale::SurfaceEnvironment
{
    // The user area is a fixed 1920 by 1080 area at the origin.
    juce::Rectangle<int> userArea { 0, 0, 1920, 1080 };
    bool isShowing (const juce::Component&) const override { return true; }
    bool hasWindow (const juce::Component&) const override { return true; }
    // The same area is returned whatever rectangle is asked about.
    std::optional<juce::Rectangle<int>> getUserAreaFor (juce::Rectangle<int>) const override { return userArea; }
};

// Two files are produced per call: name-button.png before the menu opens and name-menu.png with it
// open. The contrast value reaches the editor through the Appearance returned by Content.
bool renderSizeMenu (const juce::File& folder, float contrast, const juce::String& name)
{
    struct Content : Backdrop, sarnRescale::AppearanceProvider
    {
        float contrast = 0.0f;
        // main uses contrast 0 for the light variant and 1 for the dark one. The second field is
        // always 0 here.
        sarnRescale::Appearance getAppearance() override { return { contrast, 0 }; }
    };

    kesta::test::BareProcessor processor;
    GalleryScreen screen;
    auto owned = std::make_unique<Content>();
    // The contrast is set before the move, because owned is empty once the editor takes it.
    owned->contrast = contrast;
    sarnRescale::Editor editor (processor, std::move (owned), "GALLERY", makeMontserratMediumFontNoFallback (14.0f),
                                &screen);
    juce::Component host;
    host.addAndMakeVisible (editor);
    // The host gives the editor a parent at its own size. Showing and window checks are answered
    // by the screen override instead.
    host.setSize (editor.getWidth(), editor.getHeight());

    auto& surface = editor.getSurface();
    // Two 200 ms steps, each followed by a direct surface tick, let the surface update before the
    // first snapshot.
    for (int i = 0; i < 2; ++i)
    {
        ToolkitClock::advance (200.0);
        surface.timerCallback();
    }

    bool ok = snapshot (editor, folder.getChildFile (name + "-button.png"));

    // The button is marked open before the menu is shown, so both appear in their open state.
    surface.getResizeButton().setMenuOpen (true);
    surface.showMenu();
    settle (editor);
    // After settle's 1000 ms step, a further 300 ms and one more surface tick are applied once the
    // menu exists.
    ToolkitClock::advance (300.0);
    surface.timerCallback();
    // getMenu can return null, in which case no row is marked. Otherwise the second row is drawn
    // as the current one.
    if (auto* menu = surface.getMenu())
        menu->rows[1]->setCurrent (true);
    ok = snapshot (editor, folder.getChildFile (name + "-menu.png")) && ok;
    // The menu is closed while the editor and surface still exist.
    surface.closeMenu();
    return ok;
}
} // namespace

// The exit code is 2 for a missing argument, 1 when the folder cannot be made or any image fails,
// and 0 otherwise.
int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: kesta_gallery <output folder>\n";
        return 2;
    }

    // The GUI initialiser must exist before any component or image is created, and it lives until
    // main returns.
    const juce::ScopedJuceInitialiser_GUI framework;
    // A relative argument is resolved against the working directory, and an absolute path is used
    // as given.
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    // The size settings are read from the user's folder: keep the gallery away from them.
    const auto home = juce::File::createTempFile ("kesta-gallery-home");
    // createTempFile only picks an unused name, so the folder is created explicitly.
    home.createDirectory();
    // Replacing HOME for this process sends every read or write of the user folder to the
    // temporary one.
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    // Manual time starts at 100000 ms, and from then on the clock moves only through the advance
    // calls.
    ToolkitClock::setManualTime (100000.0);
    bool ok = renderPanels (folder);
    ok = renderButtons (folder) && ok;
    ok = renderDialogs (folder) && ok;
    ok = renderSizeMenu (folder, 0.0f, "size-light") && ok;
    ok = renderSizeMenu (folder, 1.0f, "size-dark") && ok;

    // The temporary home is removed only on this path; the early returns exit before it is
    // created.
    home.deleteRecursively();
    return ok ? 0 : 1;
}
