// The product editor in a real window at its opening: its size through the wrapper, the fixed layout
// of every control, the stacking of the top bar's seams and of a dialog, what the X display really
// shows (kept as screenshots under the build folder), joined buttons without a seam at every size,
// the live slot's highlight and the bypass veil.
#include "EditorWindowFixture.h"

#include "support/ScreenCapture.h"
#include "ui/UiTestHelpers.h"
#include "ui/dialog/SarnStateMenu.h"

namespace
{
using namespace kesta::test;
using Editor = KestaAudioProcessorEditor;

enum class Parent
{
    editor,
    infoPanel,
    advancedPanel,
    tuningPanel
};

struct LayoutRow
{
    const char* name;
    juce::Component& (*component) (Editor&);
    Parent parent;
    juce::Rectangle<int> bounds;
};

template <auto accessor>
juce::Component& part (Editor& editor)
{
    return accessor (editor);
}

juce::Component& parentOf (Editor& editor, Parent parent)
{
    switch (parent)
    {
        case Parent::infoPanel: return Access::infoPanel (editor);
        case Parent::advancedPanel: return Access::advancedPanel (editor);
        case Parent::tuningPanel: return Access::tuningPanel (editor);
        case Parent::editor: break;
    }
    return editor;
}

const LayoutRow layout[] {
    { "buttonUnderlay", part<&Access::buttonUnderlay>, Parent::editor, { 0, 0, 752, 384 } },
    { "prevPresetButton", part<&Access::prevPresetButton>, Parent::editor, { 172, 15, 34, 34 } },
    { "bypassButton", part<&Access::bypassButton>, Parent::editor, { 654, 15, 50, 34 } },
    { "advancedButton", part<&Access::advancedButton>, Parent::editor, { 608, 15, 34, 34 } },
    { "slotBButton", part<&Access::slotBButton>, Parent::editor, { 562, 15, 34, 34 } },
    { "slotAButton", part<&Access::slotAButton>, Parent::editor, { 528, 15, 34, 34 } },
    { "nextPresetButton", part<&Access::nextPresetButton>, Parent::editor, { 482, 15, 34, 34 } },
    { "presetDisplay", part<&Access::presetDisplay>, Parent::editor, { 206, 15, 276, 34 } },
    { "slamKnob", part<&Access::slamKnob>, Parent::editor, { 48, 144, 128, 128 } },
    { "attitudeKnob", part<&Access::attitudeKnob>, Parent::editor, { 192, 144, 128, 128 } },
    { "sculptKnob", part<&Access::sculptKnob>, Parent::editor, { 336, 144, 128, 128 } },
    { "mixKnob", part<&Access::mixKnob>, Parent::editor, { 480, 144, 128, 128 } },
    { "slamCaption", part<&Access::slamCaption>, Parent::editor, { 48, 276, 128, 32 } },
    { "attitudeCaption", part<&Access::attitudeCaption>, Parent::editor, { 192, 276, 128, 32 } },
    { "sculptCaption", part<&Access::sculptCaption>, Parent::editor, { 336, 276, 128, 32 } },
    { "mixCaption", part<&Access::mixCaption>, Parent::editor, { 480, 276, 128, 32 } },
    { "infoPanelHitbox", part<&Access::infoPanelHitbox>, Parent::editor, { 32, 0, 128, 64 } },
    { "infoPanel", part<&Access::infoPanel>, Parent::editor, { 8, 72, 240, 288 } },
    { "manualButton", part<&Access::manualButton>, Parent::infoPanel, { 56, 152, 128, 32 } },
    { "websiteButton", part<&Access::websiteButton>, Parent::infoPanel, { 56, 192, 128, 32 } },
    { "shortcutsButton", part<&Access::shortcutsButton>, Parent::infoPanel, { 56, 232, 128, 32 } },
    { "advancedPanel", part<&Access::advancedPanel>, Parent::editor, { 504, 72, 240, 288 } },
    { "tuningPanel", part<&Access::tuningPanel>, Parent::editor, { 504, 72, 240, 208 } },
    { "clipModeButton", part<&Access::clipModeButton>, Parent::advancedPanel, { 56, 24, 128, 32 } },
    { "phaseButton", part<&Access::phaseButton>, Parent::advancedPanel, { 56, 64, 60, 32 } },
    { "delayControl", part<&Access::delayControl>, Parent::advancedPanel, { 124, 64, 60, 32 } },
    { "filterPositionButton", part<&Access::filterPositionButton>, Parent::advancedPanel, { 56, 104, 128, 32 } },
    { "lowCutKnob", part<&Access::lowCutKnob>, Parent::advancedPanel, { 16, 152, 64, 64 } },
    { "outputGainKnob", part<&Access::outputGainKnob>, Parent::advancedPanel, { 88, 152, 64, 64 } },
    { "highCutKnob", part<&Access::highCutKnob>, Parent::advancedPanel, { 160, 152, 64, 64 } },
    { "lowCutCaption", part<&Access::lowCutCaption>, Parent::advancedPanel, { 16, 224, 64, 16 } },
    { "outputGainCaption", part<&Access::outputGainCaption>, Parent::advancedPanel, { 88, 224, 64, 16 } },
    { "highCutCaption", part<&Access::highCutCaption>, Parent::advancedPanel, { 160, 224, 64, 16 } },
    { "versionLabel", part<&Access::versionLabel>, Parent::advancedPanel, { 16, 248, 208, 16 } },
    { "trafoKnob", part<&Access::trafoKnob>, Parent::tuningPanel, { 160, 64, 64, 64 } },
    { "trafoCaption", part<&Access::trafoCaption>, Parent::tuningPanel, { 160, 136, 64, 16 } },
    { "modeButton", part<&Access::modeButton>, Parent::tuningPanel, { 56, 64, 128, 32 } },
    { "levelMeter", part<&Access::levelMeter>, Parent::editor, { 648, 72, 48, 272 } },
    { "bypassVeil", part<&Access::bypassVeil>, Parent::editor, { 0, 64, 752, 320 } },
    { "clickAwayOverlay", part<&Access::clickAwayOverlay>, Parent::editor, { 0, 0, 752, 384 } },
};

struct Brightness
{
    double top = 0.0;   // the top bar left of the bypass button, which follows the bypass state
    double below = 0.0; // everything under the top bar
};

double meanBrightness (const juce::Image& image, juce::Rectangle<int> area)
{
    double sum = 0.0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            sum += image.getPixelAt (x, y).getBrightness();
    return sum / (double) (area.getWidth() * area.getHeight());
}

Brightness measure (Editor& editor)
{
    const auto image = editor.createComponentSnapshot (editor.getLocalBounds());
    return { meanBrightness (image, { 0, 0, 640, 64 }), meanBrightness (image, { 0, 64, 752, 320 }) };
}

// The X server's own picture of the window; a null image when the capture failed. Captured by the
// window's id: right after mapping, the framework may still take the window manager's frame for the
// window's position on the screen.
juce::Image captureWindow (juce::Component& window)
{
    const auto windowId = (juce::uint64) (juce::pointer_sized_uint) window.getPeer()->getNativeHandle();
    return captureWithImport ("-window " + juce::String (windowId));
}

// Kept beside the build's other output for a look after the run.
void keepScreenshot (const juce::Image& picture, const juce::String& fileName)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                            .getParentDirectory()
                            .getParentDirectory()
                            .getChildFile ("test-artefacts");
    keepPicture (picture, folder.getChildFile (fileName));
}

double meanChannelDifference (const juce::Image& a, const juce::Image& b)
{
    double sum = 0.0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            sum += std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen())
                   + std::abs (p.getBlue() - q.getBlue());
        }
    return sum / (3.0 * a.getWidth() * a.getHeight());
}

// The window's picture once it shows what the wrapper paints (the framework's first paint reaches
// the server a little after mapping), kept under the given name; the last capture when it never does,
// and a null image when no capture succeeded (a failed capture is taken again).
juce::Image settledPicture (EditorWindow& open, const juce::String& fileName)
{
    juce::Image shown;
    waitUntil ([&] {
        const auto captured = captureWindow (open.window);
        if (! captured.isValid())
            return false;
        shown = captured;
        const auto painted = open.getWrapper().createComponentSnapshot (open.getWrapper().getLocalBounds());
        return shown.getBounds() == painted.getBounds() && meanChannelDifference (shown, painted) < 1.0;
    });
    if (shown.isValid())
        keepScreenshot (shown, fileName);
    return shown;
}
} // namespace

TEST (EditorWindowLayout, OpensAtItsDesignSizeWithEveryControlInItsPlace)
{
    KestaAudioProcessor processor;
    EditorWindow open (processor);
    ASSERT_TRUE (open.waitUntilShowing());
    auto& editor = open.editor();
    auto& surface = open.getWrapper().getSurface();

    // No settings file: the wrapper opens at 100 %.
    EXPECT_FALSE (surface.getSettingsOptions().getDefaultFile().exists());
    ASSERT_TRUE (waitUntil ([&] { return surface.getConfirmedPercent() == 100; }))
        << "window " << open.window.getBounds().toString() << ", pending " << surface.getPendingPercent();

    EXPECT_EQ (open.getWrapper().getBounds(), juce::Rectangle<int> (0, 0, 752, 384));
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 752, 384));
    EXPECT_EQ (editor.getScreenBounds().getWidth(), 752);
    EXPECT_EQ (editor.getScreenBounds().getHeight(), 384);
    EXPECT_EQ (open.window.getContentComponent(), &open.getWrapper());

    for (const auto& row : layout)
    {
        SCOPED_TRACE (row.name);
        auto& component = row.component (editor);
        EXPECT_EQ (component.getParentComponent(), &parentOf (editor, row.parent));
        EXPECT_EQ (component.getBounds(), row.bounds);
    }

    // The seams lie under the whole top bar and above everything added before it.
    EXPECT_EQ (editor.getIndexOfChildComponent (&Access::buttonUnderlay (editor)) + 1,
               editor.getIndexOfChildComponent (&Access::prevPresetButton (editor)));

    const std::pair<const char*, juce::Component*> hiddenAtOpening[] {
        { "infoPanel", &Access::infoPanel (editor) },        { "advancedPanel", &Access::advancedPanel (editor) },
        { "tuningPanel", &Access::tuningPanel (editor) },    { "clickAwayOverlay", &Access::clickAwayOverlay (editor) },
        { "presetFlash", &Access::presetFlash (editor) },    { "bypassVeil", &Access::bypassVeil (editor) },
    };
    for (const auto& [name, component] : hiddenAtOpening)
        EXPECT_FALSE (component->isVisible()) << name;
    EXPECT_FALSE (Access::tuningPanelShown (editor));

    // An embedded dialog takes the whole editor, in front of everything; closing the editor with it
    // open tears it down with the editor.
    editor.showConfirmDialog ("Preset not loaded", "We couldn't load this preset. Please try again.", "OK", {},
                              nullptr);
    ASSERT_EQ (Access::dialogCount (editor), 1);
    auto* dialog = Access::topDialog (editor);
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getParentComponent(), &editor);
    EXPECT_EQ (dialog->getBounds(), editor.getLocalBounds());
    EXPECT_EQ (editor.getIndexOfChildComponent (dialog), editor.getNumChildComponents() - 1);
}

TEST (EditorWindowLayout, TheDisplayShowsWhatTheEditorPaintsAndTheScreenshotIsKept)
{
    KestaAudioProcessor processor;
    EditorWindow open (processor);
    ASSERT_TRUE (open.waitUntilShowing());
    ASSERT_TRUE (waitUntil ([&] { return open.getWrapper().getSurface().getConfirmedPercent() == 100; }));
    const auto painted = open.getWrapper().createComponentSnapshot (open.getWrapper().getLocalBounds());

    // The window manager maps the window and the framework's first paint reaches the server a little
    // later: capture until the screen shows the editor.
    const auto shown = settledPicture (open, "editor-window.png");
    ASSERT_TRUE (shown.isValid()) << "no capture of the window succeeded";
    ASSERT_EQ (shown.getBounds(), painted.getBounds());
    EXPECT_LT (meanChannelDifference (shown, painted), 1.0) << "mean difference per channel";
}

// At 75 and 150 % the shared edges of joined buttons fall between pixels: "<", the name and ">",
// A and B, and the rows of the slot menu. Each size is the remembered one, so the window opens at it.
TEST (EditorWindowLayout, JoinedButtonsShowNoSeamAtAnySize)
{
    const auto settings = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                              .getChildFile ("sarnworks")
                              .getChildFile ("Rescale-KESTA.settings");
    const juce::ScopeGuard forgetTheSize { [&settings] { settings.deleteFile(); } };
    KestaAudioProcessor processor;
    for (const auto percent : sarnRescale::percentOptions)
    {
        SCOPED_TRACE (juce::String (percent) + " %");
        ASSERT_TRUE (settings.getParentDirectory().createDirectory());
        ASSERT_TRUE (settings.replaceWithText ("<PROPERTIES><VALUE name=\"percent\" val=\"" + juce::String (percent)
                                               + "\"/></PROPERTIES>"));
        EditorWindow open (processor);
        ASSERT_TRUE (open.waitUntilShowing());
        ASSERT_TRUE (waitUntil ([&] { return open.getWrapper().getSurface().getConfirmedPercent() == percent; }));
        auto& editor = open.editor();
        const auto scale = (float) percent / 100.0f;
        const auto onPicture = [&open] (juce::Component& c) {
            return open.getWrapper().getLocalArea (&c, c.getLocalBounds().toFloat());
        };

        juce::StringArray seams;
        // The bar as it opens, then lit as while the preset menu is open (the seams then showed darker),
        // across its whole height, its softened top and bottom lines and one beyond included.
        BarButton* presetBar[] { &Access::prevPresetButton (editor), &Access::presetDisplay (editor),
                                 &Access::nextPresetButton (editor) };
        for (const auto hover : { 0.0f, 1.0f })
        {
            for (auto* button : presetBar)
                button->animateHoverTo (hover);
            ASSERT_TRUE (waitUntil ([&] { return ! presetBar[0]->isTimerRunning(); }));
            const auto shot = settledPicture (open, "editor-window-" + juce::String (percent)
                                                        + (hover > 0.0f ? "-lit.png" : ".png"));
            ASSERT_TRUE (shot.isValid()) << "no capture of the window succeeded";
            ASSERT_EQ (shot.getWidth(), 752 * percent / 100);
            const std::pair<const char*, BarButton*> joins[] { { "< and the name", presetBar[0] },
                                                               { "the name and >", presetBar[1] },
                                                               { "A and B", &Access::slotAButton (editor) } };
            for (const auto& [name, left] : joins)
            {
                const auto area = onPicture (*left);
                const juce::Range<int> lines ((int) std::floor (area.getY()) - 1, (int) std::ceil (area.getBottom()) + 1);
                seams.addArray (seamsAcross (shot, name, area.getRight(), true, lines, 6.0f * scale));
            }
        }

        editor.showStateMenu (0, Access::slotAButton (editor));
        auto* box = Access::stateMenu (editor);
        ASSERT_NE (box, nullptr);
        auto* menu = dynamic_cast<SarnDialog::SarnStateMenu*> (box->getChildComponent (0));
        ASSERT_NE (menu, nullptr);
        ASSERT_TRUE (waitUntil ([box] { return box->getAlpha() == 1.0f; }));
        const auto withMenu = settledPicture (open, "editor-window-" + juce::String (percent) + "-slot-menu.png");
        ASSERT_TRUE (withMenu.isValid()) << "no capture of the window succeeded";
        // Along the rows' left ends, before their text.
        BarButton* rows[] { &menu->getFirstRow(), &menu->getCopyRow(), &menu->getPasteRow(), &menu->getResetRow() };
        for (size_t i = 0; i + 1 < std::size (rows); ++i)
        {
            const auto area = onPicture (*rows[i]);
            const juce::Range<int> lines ((int) std::ceil (area.getX()), (int) std::floor (area.getX() + 14.0f * scale));
            seams.addArray (seamsAcross (withMenu, rows[i]->getButtonText() + " and the row below", area.getBottom(),
                                         false, lines, 6.0f * scale));
        }
        EXPECT_EQ (seams.joinIntoString ("\n"), "");
    }
}

TEST (EditorWindowLayout, SlotBLiveAtOpeningIsHighlightedAndANot)
{
    KestaAudioProcessor processor;
    processor.switchToSlotB();

    EditorWindow open (processor);
    ASSERT_TRUE (open.waitUntilShowing());
    auto& editor = open.editor();
    EXPECT_TRUE (Access::slotBButton (editor).isHighlighted());
    EXPECT_FALSE (Access::slotAButton (editor).isHighlighted());

    pumpMessages (100);
    EXPECT_TRUE (Access::slotBButton (editor).isHighlighted());
    EXPECT_FALSE (Access::slotAButton (editor).isHighlighted());
}

TEST (EditorWindowLayout, BypassVeilShowsAtOnceWhenOpenedBypassedAndFollowsTheHost)
{
    constexpr float veilAlpha = 0.8f;
    constexpr float alphaStep = 0.5f / 255.0f; // the veil's opacity moves in steps of 1/255
    KestaAudioProcessor processor;

    {
        setAsHost (processor, ParameterIds::bypassOn, 1.0f);
        EditorWindow open (processor);
        ASSERT_TRUE (open.isOpen());
        auto& editor = open.editor();
        auto& veil = Access::bypassVeil (editor);
        EXPECT_TRUE (veil.isVisible());
        EXPECT_NEAR (veil.getAlpha(), veilAlpha, alphaStep);
        EXPECT_EQ (veil.getBounds(), juce::Rectangle<int> (0, 64, 752, 320));
        EXPECT_TRUE (Access::bypassButton (editor).getToggleState());
        EXPECT_GT (editor.getIndexOfChildComponent (&veil),
                   editor.getIndexOfChildComponent (&Access::slamKnob (editor)));

        ASSERT_TRUE (open.waitUntilShowing());
        pumpMessages (100);
        EXPECT_NEAR (veil.getAlpha(), veilAlpha, alphaStep);
        setAsHost (processor, ParameterIds::bypassOn, 0.0f);
    }

    EditorWindow open (processor);
    ASSERT_TRUE (open.waitUntilShowing());
    auto& editor = open.editor();
    auto& veil = Access::bypassVeil (editor);
    ASSERT_FALSE (veil.isVisible());
    const auto clear = measure (editor);

    // The host switches bypass on: the veil fades in at the next ticks and darkens all below the top bar.
    setAsHost (processor, ParameterIds::bypassOn, 1.0f);
    EXPECT_FALSE (veil.isVisible()); // nothing before the editor's tick
    bool sawFadeIn = false;
    ASSERT_TRUE (waitUntil ([&] {
        sawFadeIn |= veil.isVisible() && veil.getAlpha() > 0.0f && veil.getAlpha() < veilAlpha - alphaStep;
        return std::abs (veil.getAlpha() - veilAlpha) < alphaStep && ! veil.isAnimating();
    }));
    EXPECT_TRUE (sawFadeIn);
    EXPECT_TRUE (Access::bypassButton (editor).getToggleState());
    const auto bypassed = measure (editor);
    EXPECT_LT (bypassed.below, clear.below * 0.3);
    EXPECT_NEAR (bypassed.top, clear.top, 0.01);

    // And off again: the veil fades out and the editor looks as before.
    setAsHost (processor, ParameterIds::bypassOn, 0.0f);
    bool sawFadeOut = false;
    ASSERT_TRUE (waitUntil ([&] {
        sawFadeOut |= veil.isVisible() && veil.getAlpha() > alphaStep && veil.getAlpha() < veilAlpha - alphaStep;
        return ! veil.isVisible();
    }));
    EXPECT_TRUE (sawFadeOut);
    EXPECT_FALSE (Access::bypassButton (editor).getToggleState());
    const auto after = measure (editor);
    EXPECT_NEAR (after.below, clear.below, 0.01);
    EXPECT_NEAR (after.top, clear.top, 0.01);
}
