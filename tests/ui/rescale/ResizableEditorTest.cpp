// The resizable editor wrapper without a display: size selection on a given screen, confirmation by
// an accepting host, the give-up with a refusing one, the one-time shrink, the settings file, the
// size menu and the size button.
#include "ui/rescale/JoinedUnderlay.h"
#include "ui/rescale/RescaleEditor.h"

#include "ui/TestProcessor.h"
#include "ui/UiTestHelpers.h"
#include "ui/style/Fonts.h"
#include "ui/style/ToolkitClock.h"

#include <gtest/gtest.h>

using namespace sarnRescale;
using sarnworks::ui::ScopedManualToolkitClock;

namespace
{
// The content's size at 100 percent; every other size is a percentage of it. For example, 75% is
// 564 by 288, 150% is 1128 by 576 and 200% is 1504 by 768.
constexpr int designWidth = 752;
constexpr int designHeight = 384;

// Screen stub: showing drives both isShowing and hasWindow, and every area lookup returns
// userArea, so a test controls the screen size and whether the editor counts as on screen.
struct FakeScreen : SurfaceEnvironment
{
    bool showing = true;
    juce::Rectangle<int> userArea { 0, 0, 1024, 600 };

    bool isShowing (const juce::Component&) const override { return showing; }
    bool hasWindow (const juce::Component&) const override { return showing; }
    std::optional<juce::Rectangle<int>> getUserAreaFor (juce::Rectangle<int>) const override { return userArea; }
};

// Stands in for the host's window content: an accepting host follows the editor's size at once, a
// refusing one keeps its own.
struct FakeHost : juce::Component, juce::ComponentListener
{
    bool accepts = true;
    int resizeRequests = 0;
    std::vector<juce::Point<int>> requestedSizes;

    // The host takes the editor's size when attached and then listens for every editor resize.
    void attach (juce::Component& editor)
    {
        addAndMakeVisible (editor);
        setSize (editor.getWidth(), editor.getHeight());
        editor.addComponentListener (this);
    }

    // Each editor resize counts as one request to the host and its size is recorded. A refusing
    // host keeps its old size, so the editor and the host disagree afterwards.
    void componentMovedOrResized (juce::Component& editor, bool, bool wasResized) override
    {
        if (! wasResized)
            return;
        ++resizeRequests;
        requestedSizes.push_back ({ editor.getWidth(), editor.getHeight() });
        if (accepts)
            setSize (editor.getWidth(), editor.getHeight());
    }
};

// Content stub whose appearance and occlusion are whatever the test sets, and whose control index
// is 7 for any component, which the forwarding test checks.
struct Content : juce::AudioProcessorEditor, AppearanceProvider, ResizeOcclusionProvider
{
    explicit Content (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p) { setSize (designWidth, designHeight); }

    Appearance getAppearance() override { return appearance; }
    juce::Rectangle<int> getOcclusionBounds() override { return occlusion; }
    int getControlParameterIndex (juce::Component&) override { return 7; }

    Appearance appearance;
    juce::Rectangle<int> occlusion;
};

// The fixture deletes this file's folder before each test, so every test starts with nothing
// stored.
juce::File settingsFile()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
        .getChildFile ("sarnworks")
        .getChildFile ("Rescale-KESTA.settings");
}

// Stores the raw string under "percent" so tests can also write values the editor must reject.
void writeStoredValue (const juce::String& value)
{
    settingsFile().getParentDirectory().createDirectory();
    juce::PropertiesFile::Options options;
    juce::PropertiesFile file (settingsFile(), options);
    file.setValue ("percent", value);
    file.saveIfNeeded();
}

// Returns −1 when no value is stored, which tells "never written" apart from any percentage.
int readStoredValue()
{
    juce::PropertiesFile::Options options;
    juce::PropertiesFile file (settingsFile(), options);
    return file.getIntValue ("percent", -1);
}

struct Wrapper : ::testing::Test
{
    ScopedManualToolkitClock clock;
    FakeScreen screen;
    FakeHost host;
    kesta::test::TestProcessor processor;
    Content* content = nullptr;
    std::unique_ptr<sarnRescale::Editor> editor;

    Wrapper()
    {
        settingsFile().getParentDirectory().deleteRecursively();
    }

    // The explicit reset runs before any member is destroyed, so the editor goes while the host it
    // is attached to still exists.
    ~Wrapper() override
    {
        if (editor != nullptr)
            editor->getSurface().closeMenu();
        editor.reset();
    }

    // Builds fresh content and keeps a raw pointer to it for inspection while the editor owns it.
    // Tests reset the editor and call open again to reopen with whatever is stored.
    void open()
    {
        auto owned = std::make_unique<Content> (processor);
        content = owned.get();
        editor = std::make_unique<sarnRescale::Editor> (processor, std::move (owned), "KESTA",
                                                        makeMontserratMediumFontNoFallback (14.0f), &screen);
        host.attach (*editor);
    }

    Surface& surface() { return editor->getSurface(); }

    // Advances the manual clock and then runs the surface's timer once, 200 ms by default.
    void tick (double ms = 200.0)
    {
        clock.advance (ms);
        surface().timerCallback();
    }

    // Names of the rows in the open size menu; the list is empty when no menu is open.
    juce::StringArray menuRows()
    {
        juce::StringArray rows;
        if (auto* menu = surface().getMenu())
            for (auto& row : menu->rows)
                rows.add (row->getName());
        return rows;
    }
};

// A size fits when the design size scaled by it fits the user area: 150% is 1128 pixels wide, more
// than 1024, while 100% fits. Two ticks confirm the start-up size. The menu offers only sizes that
// fit, 75% and 100%, and is 2 × 32 + 8 high. The size button sits 8 pixels from the right edge and
// 6 from the bottom (752 − 8 − 28 = 716, 384 − 6 − 28 = 350). The call-out starts transparent and
// modal.
TEST_F (Wrapper, OnA1024By600ScreenOffers75And100)
{
    open();
    EXPECT_EQ (editor->getWidth(), 752);
    EXPECT_EQ (editor->getHeight(), 384);
    EXPECT_TRUE (surface().fitsOnScreen (100));
    EXPECT_FALSE (surface().fitsOnScreen (150));

    tick();
    tick();
    EXPECT_EQ (surface().getConfirmedPercent(), 100);
    EXPECT_FALSE (settingsFile().existsAsFile()); // the start-up size is never written back

    surface().showMenu();
    EXPECT_EQ (menuRows(), juce::StringArray ({ "75%", "100%" }));
    EXPECT_TRUE (surface().getMenu()->rows[1]->isCurrentRow());
    EXPECT_FALSE (surface().getMenu()->rows[0]->isCurrentRow());
    EXPECT_EQ (surface().getMenu()->getHeight(), 2 * 32 + 8);

    auto* box = surface().getMenuBox();
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (surface().getResizeButton().getBounds(), juce::Rectangle<int> (716, 350, 28, 28));
    EXPECT_EQ (box->getParentComponent(), content);
    // The menu stands left of the size button, 8 pixels above the bottom, wholly inside its call-out.
    const auto* menu = surface().getMenu();
    EXPECT_EQ (content->getLocalArea (menu, menu->getLocalBounds()), juce::Rectangle<int> (632, 304, 80, 72));
    EXPECT_TRUE (box->getLocalBounds().contains (menu->getBounds()));
    EXPECT_FLOAT_EQ (box->getAlpha(), 0.0f);
    EXPECT_TRUE (box->isCurrentlyModal (false));
}

// The menu's alpha moves by 1 per 250 ms in either direction. After 125 ms it is 0.5, and a close
// from full alpha is back at 0.5 after 125 ms. Reopening at that point reuses the same call-out
// and continues from 0.5, reaching 0.75 after another 125 ms. Escape closes the menu, and the box
// is removed 250 ms later.
TEST_F (Wrapper, MenuFadesInAndOutAndReopensFromItsPresentAlpha)
{
    open();
    tick();
    tick();
    surface().showMenu();
    EXPECT_EQ (surface().getMenuState(), Surface::menuOpening);
    tick (125.0);
    EXPECT_NEAR (surface().getMenuBox()->getAlpha(), 0.5f, 0.005f);
    tick (125.0);
    EXPECT_EQ (surface().getMenuState(), Surface::menuOpen);
    EXPECT_FLOAT_EQ (surface().getMenuBox()->getAlpha(), 1.0f);

    auto* box = surface().getMenuBox();
    surface().getResizeButton().onClick(); // a click on the size button closes
    EXPECT_EQ (surface().getMenuState(), Surface::menuClosing);
    tick (125.0);
    EXPECT_NEAR (box->getAlpha(), 0.5f, 0.005f);

    surface().getResizeButton().onClick(); // and while closing, reopens the same call-out
    EXPECT_EQ (surface().getMenuBox(), box);
    EXPECT_EQ (surface().getMenuState(), Surface::menuOpening);
    tick (125.0);
    EXPECT_NEAR (box->getAlpha(), 0.75f, 0.005f);

    EXPECT_TRUE (box->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (surface().getMenuState(), Surface::menuClosing);
    tick (250.0);
    EXPECT_EQ (surface().getMenuState(), Surface::menuClosed);
    EXPECT_EQ (surface().getMenuBox(), nullptr);
}

// Choosing 75% resizes the editor to 564 by 288 at once. The first tick still reports 100, and
// only the second confirms 75 and writes it, creating the settings folder. The content stays 752
// wide and is drawn at scale 0.75. A reopened editor reads 75 from the file.
TEST_F (Wrapper, MenuChoiceIsConfirmedOnTheSecondTickAndOnlyThenSaved)
{
    open();
    tick();
    tick();
    surface().showMenu();
    surface().getMenu()->rows[0]->onClick(); // 75%
    EXPECT_EQ (surface().getMenuState(), Surface::menuClosing);
    EXPECT_EQ (editor->getWidth(), 564);
    EXPECT_EQ (editor->getHeight(), 288);

    tick();
    EXPECT_EQ (surface().getConfirmedPercent(), 100);
    EXPECT_FALSE (settingsFile().existsAsFile());
    tick();
    EXPECT_EQ (surface().getConfirmedPercent(), 75);
    ASSERT_TRUE (settingsFile().existsAsFile()); // the folder was made in an empty home
    EXPECT_EQ (readStoredValue(), 75);

    // The content is scaled, never laid out again.
    EXPECT_EQ (content->getWidth(), 752);
    EXPECT_FLOAT_EQ (content->getTransform().mat00, 0.75f);

    editor.reset();
    open();
    EXPECT_EQ (editor->getWidth(), 564);
}

// Six ticks of 200 ms and one of 299 ms add up to 1499 ms, and the pending 75 is still held. At
// 1500 ms it is dropped, 100 stays confirmed, one more request asks the host for 752 by 384 again,
// and nothing is saved.
TEST_F (Wrapper, RefusingHostIsGivenUpAfter1500MillisecondsAndNothingIsStored)
{
    open();
    tick();
    tick();
    host.accepts = false;
    surface().showMenu();
    surface().getMenu()->rows[0]->onClick();
    ASSERT_EQ (surface().getPendingPercent(), 75);

    for (int i = 0; i < 6; ++i)
        tick (200.0); // 1200 ms
    tick (299.0);     // 1499 ms
    EXPECT_EQ (surface().getPendingPercent(), 75);

    const auto requestsBefore = host.resizeRequests;
    tick (1.0); // 1500 ms
    EXPECT_EQ (surface().getPendingPercent(), 0);
    EXPECT_EQ (surface().getConfirmedPercent(), 100);
    EXPECT_EQ (host.resizeRequests, requestsBefore + 1);
    EXPECT_EQ (host.requestedSizes.back(), juce::Point<int> (752, 384));
    EXPECT_FALSE (settingsFile().existsAsFile());
}

// On 1280 by 800, 200% is 1504 wide and does not fit, while 150% (1128 by 576) does. Because the
// editor is not on screen at open, the stored 200 is asked for anyway. Once 200 is confirmed, the
// shrink to 150 is asked for once; the refusing host keeps its size, and twenty more ticks never
// repeat the request. The menu then lists the sizes that fit, and the stored value stays 200.
TEST_F (Wrapper, On1280By800AStored200ShrinksOnlyOnce)
{
    screen.userArea = { 0, 0, 1280, 800 };
    writeStoredValue ("200");

    // Not yet on screen: the screen cannot be judged, so the stored size is asked for.
    screen.showing = false;
    open();
    EXPECT_EQ (editor->getWidth(), 1504);
    screen.showing = true;

    tick();
    host.accepts = false; // this host will not shrink its window
    tick();
    EXPECT_EQ (surface().getConfirmedPercent(), 200);
    // The check that followed found 200 too big and asked once for the largest size that fits.
    EXPECT_EQ (surface().getPendingPercent(), 150);
    ASSERT_FALSE (host.requestedSizes.empty());
    EXPECT_EQ (host.requestedSizes.back(), juce::Point<int> (1128, 576));

    for (int i = 0; i < 20; ++i)
        tick();
    int shrinkRequests = 0;
    for (const auto& size : host.requestedSizes)
        shrinkRequests += size == juce::Point<int> (1128, 576) ? 1 : 0;
    EXPECT_EQ (shrinkRequests, 1);
    EXPECT_EQ (surface().getConfirmedPercent(), 200);
    EXPECT_EQ (editor->getWidth(), 1504);

    host.accepts = true;
    surface().showMenu();
    EXPECT_EQ (menuRows(), juce::StringArray ({ "75%", "100%", "150%" }));
    EXPECT_EQ (readStoredValue(), 200);
}

// With an accepting host, six ticks are enough to confirm 200, shrink and confirm 150. The file
// keeps 200.
TEST_F (Wrapper, AcceptingHostAfterTheShrinkSettlesAt150)
{
    screen.userArea = { 0, 0, 1280, 800 };
    writeStoredValue ("200");
    screen.showing = false;
    open();
    screen.showing = true;
    for (int i = 0; i < 6; ++i)
        tick();
    EXPECT_EQ (surface().getConfirmedPercent(), 150);
    EXPECT_EQ (surface().getPendingPercent(), 0);
    EXPECT_EQ (editor->getWidth(), 1128);
    EXPECT_EQ (readStoredValue(), 200); // a shrink is not the user's choice
}

// Each listed value makes the editor fall back to 100, and so do a missing file and a file that is
// not XML. The editor is reset each time so that every open reads the file again.
TEST_F (Wrapper, BadOrMissingStoredValuesGive100)
{
    const char* values[] = { "125", "abc", "", "-75", "100.5", "2000" };
    for (const auto* value : values)
    {
        SCOPED_TRACE (value);
        writeStoredValue (value);
        open();
        EXPECT_EQ (surface().getStoredPercent(), 100);
        EXPECT_EQ (editor->getWidth(), 752);
        editor.reset();
    }
    settingsFile().deleteFile();
    open();
    EXPECT_EQ (surface().getStoredPercent(), 100);

    editor.reset();
    settingsFile().replaceWithText ("not xml at all");
    open();
    EXPECT_EQ (surface().getStoredPercent(), 100);
}

// The stored 150 is asked for at open, but 1128 pixels do not fit on the 1024 by 600 screen, so
// the size settles at 100, the largest that fits, while the file keeps 150.
TEST_F (Wrapper, StoredSizeThatDoesNotFitSettlesAtTheLargestSmallerOne)
{
    writeStoredValue ("150");
    open();
    // Before the editor has a size on screen, the screen cannot be judged.
    EXPECT_EQ (surface().getPendingPercent(), 150);
    for (int i = 0; i < 4; ++i)
        tick();
    EXPECT_EQ (surface().getConfirmedPercent(), 100);
    EXPECT_EQ (editor->getWidth(), 752);
    EXPECT_EQ (readStoredValue(), 150);
}

// On a 400 by 300 screen even 75% (564 by 288) is too wide, so 75 is used as the fallback. It is
// requested only once, and the menu shows it as its one row, disabled.
TEST_F (Wrapper, NothingFitsGivesTheFallback75)
{
    screen.userArea = { 0, 0, 400, 300 };
    open();
    for (int i = 0; i < 4; ++i)
        tick();
    EXPECT_EQ (surface().getConfirmedPercent(), 75);
    EXPECT_FALSE (surface().fitsOnScreen (75));
    for (int i = 0; i < 4; ++i)
        tick();
    EXPECT_EQ (host.requestedSizes, std::vector<juce::Point<int>> { juce::Point<int> (564, 288) }); // one shrink only
    surface().showMenu();
    EXPECT_EQ (menuRows(), juce::StringArray ({ "75%" }));
    EXPECT_FALSE (surface().getMenu()->rows[0]->isEnabled());
}

// Right after open the start-up request is still pending, so showMenu opens nothing.
TEST_F (Wrapper, MenuDoesNotOpenWhileARequestIsPending)
{
    open();
    surface().showMenu();
    EXPECT_EQ (surface().getMenuBox(), nullptr);
}

// A content resize closes the menu and the editor follows the new size at 100%. The button keeps
// its 8 and 6 pixel gaps: 800 − 8 − 28 = 764 and 400 − 6 − 28 = 366.
TEST_F (Wrapper, ContentResizeClosesTheMenuAndRepeatsTheSize)
{
    open();
    tick();
    tick();
    surface().showMenu();
    content->setSize (800, 400);
    EXPECT_EQ (surface().getMenuBox(), nullptr);
    EXPECT_EQ (editor->getWidth(), 800);
    EXPECT_EQ (editor->getHeight(), 400);
    EXPECT_EQ (surface().getResizeButton().getBounds(), juce::Rectangle<int> (764, 366, 28, 28));
}

// requestPercent sets the scale to 0.75 at once. Editor sizes with a zero width or height leave
// that scale in place. A size of 1128 by 576 is 1128 / 752 = 1.5 times the design, so the scale
// becomes 1.5.
TEST_F (Wrapper, HostSizeWithNoWidthOrHeightKeepsTheLastScale)
{
    open();
    surface().requestPercent (75, false);
    ASSERT_FLOAT_EQ (content->getTransform().mat00, 0.75f);

    for (const auto size : { juce::Point<int> (0, 288), juce::Point<int> (564, 0), juce::Point<int> (0, 0) })
    {
        SCOPED_TRACE (size.toString());
        editor->setSize (size.x, size.y);
        // A zero scale cannot be inverted: every mouse position would map to nowhere.
        EXPECT_FALSE (content->getTransform().isSingularity());
        EXPECT_FALSE (surface().getResizeButton().getTransform().isSingularity());
        EXPECT_FLOAT_EQ (content->getTransform().mat00, 0.75f);
    }

    editor->setSize (1128, 576);
    EXPECT_FLOAT_EQ (content->getTransform().mat00, 1.5f);
}

// The editor passes control-index questions to its content, and hands the host context on to it by
// the time its timer runs.
TEST_F (Wrapper, ForwardsTheHostQuestionsAndTheHostContext)
{
    open();
    juce::Component somewhere;
    EXPECT_EQ (editor->getControlParameterIndex (somewhere), 7);

    struct Context : juce::AudioProcessorEditorHostContext
    {
        std::unique_ptr<juce::HostProvidedContextMenu> getContextMenuForParameter (const juce::AudioProcessorParameter*) const override
        {
            return nullptr;
        }
    } context;
    editor->setHostContext (&context);
    editor->timerCallback();
    EXPECT_EQ (content->getHostContext(), &context);
}

// With the controls ending at 300, the button moves up to keep its 6-pixel gap: 300 − 6 − 28 =
// 266.
TEST_F (Wrapper, SizeButtonMovesAboveTheControlsLine)
{
    auto owned = std::make_unique<Content> (processor);
    owned->appearance.controlsBottom = 300;
    editor = std::make_unique<sarnRescale::Editor> (processor, std::move (owned), "KESTA", makeMontserratMediumFont (14.0f), &screen);
    EXPECT_EQ (surface().getResizeButton().getBounds(), juce::Rectangle<int> (716, 266, 28, 28));
}

// The occlusion is given in content coordinates at 100% and covers the button's left 14 pixels
// (716 to 730). Clicks there miss the button, and that half stays unpainted.
TEST_F (Wrapper, OccludedSizeButtonNeitherPaintsNorTakesClicksThere)
{
    open();
    auto& button = surface().getResizeButton();
    content->occlusion = { 716, 350, 14, 28 }; // the left half of the button
    EXPECT_FALSE (button.hitTest (4, 14));
    EXPECT_TRUE (button.hitTest (20, 14));

    juce::Image image (juce::Image::ARGB, 28, 28, true);
    {
        juce::Graphics g (image);
        button.paintButton (g, false, false);
    }
    int leftPainted = 0, rightPainted = 0;
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 28; ++x)
            (x < 14 ? leftPainted : rightPainted) += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    EXPECT_EQ (leftPainted, 0);
    EXPECT_GT (rightPainted, 20);
}

// A release without a press that the button saw itself must not open the menu.
TEST_F (Wrapper, ReleaseWithoutItsOwnPressDoesNotOpenTheMenu)
{
    open();
    tick();
    tick();
    auto& button = surface().getResizeButton();
    button.mouseUp (kesta::test::makeMouseEvent (button, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    EXPECT_EQ (surface().getMenuState(), Surface::menuClosed);
}

// At the default contrast the brightest pixel is close to 0xB8FFFFFF. Contrast 1 gives 0xFF161616.
// An open menu drives the hover amount to 1 within 250 ms, and the colour becomes 0xFFD366AC.
TEST_F (Wrapper, SizeButtonColoursFollowContrastAndHover)
{
    open();
    auto& button = surface().getResizeButton();
    const auto brightest = [&] {
        juce::Image image (juce::Image::ARGB, 28, 28, true);
        juce::Graphics g (image);
        button.paintButton (g, false, false);
        juce::Colour best;
        for (int y = 0; y < 28; ++y)
            for (int x = 0; x < 28; ++x)
                if (image.getPixelAt (x, y).getAlpha() > best.getAlpha())
                    best = image.getPixelAt (x, y);
        return best;
    };
    // Translucent pixels come back from premultiplied storage, a step or two off.
    const auto near = [] (juce::Colour a, juce::uint32 expected) {
        const juce::Colour b (expected);
        return std::abs (a.getAlpha() - b.getAlpha()) <= 2 && std::abs (a.getRed() - b.getRed()) <= 2
               && std::abs (a.getGreen() - b.getGreen()) <= 2 && std::abs (a.getBlue() - b.getBlue()) <= 2;
    };
    // The near check allows a difference of 2 per channel, covering the premultiplied round trip
    // of translucent pixels.
    EXPECT_TRUE (near (brightest(), 0xB8FFFFFF)) << brightest().toDisplayString (true);

    content->appearance.contrast = 1.0f;
    EXPECT_EQ (brightest().getARGB(), 0xFF161616u);

    button.setMenuOpen (true);
    clock.advance (250.0);
    button.timerCallback();
    EXPECT_FLOAT_EQ (button.getHoverAmount(), 1.0f);
    EXPECT_EQ (brightest().getARGB(), 0xFFD366ACu);
}

// A seam is painted only where one component ends exactly where the other starts and both have the
// same height. a ends at 50 where b starts, so columns 49 and 50 are painted and 48 is not. c and
// d are one pixel apart, and e and f differ in height, so neither pair gets a seam.
TEST (JoinedUnderlay, PaintsSeamsOnlyForExactlyAdjacentPairs)
{
    juce::Component parent;
    parent.setSize (200, 60);
    juce::Component a, b, c, d, e, f;
    a.setBounds (10, 10, 40, 20);
    b.setBounds (50, 10, 40, 20); // joins a
    c.setBounds (100, 10, 40, 20);
    d.setBounds (141, 10, 40, 20); // one pixel apart
    e.setBounds (10, 35, 40, 20);
    f.setBounds (50, 35, 40, 21); // different height

    JoinedUnderlay underlay;
    underlay.setBounds (0, 0, 200, 60);
    underlay.colour = juce::Colour (0xFF00FF00);
    underlay.pairs = { { { &a, &b }, { &c, &d }, { &e, &f } } };

    const auto image = kesta::test::paintComponent (underlay);
    EXPECT_EQ (kesta::test::argbAt (image, 49, 15), 0xFF00FF00u);
    EXPECT_EQ (kesta::test::argbAt (image, 50, 15), 0xFF00FF00u);
    EXPECT_EQ (kesta::test::argbAt (image, 48, 15), 0u);
    EXPECT_EQ (kesta::test::argbAt (image, 140, 15), 0u);
    EXPECT_EQ (kesta::test::argbAt (image, 49, 40), 0u);
}
} // namespace
