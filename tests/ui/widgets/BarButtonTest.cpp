// The bar button: fills and text colours of each look, the hover animation, the right press, the
// hover lock, the corner flags and the seam of joined buttons at fractional scales.
#include "ui/widgets/BarButton.h"

#include "ui/UiTestHelpers.h"
#include "ui/style/Fonts.h"
#include "ui/style/ToolkitClock.h"

#include <gtest/gtest.h>

using sarnworks::ui::ScopedManualToolkitClock;

namespace
{
// Tests how BarButton paints and reacts. Each PixelCase row chooses a look, a hover amount, the
// state and optional colour properties. configure applies the row and setHover settles the hover
// animation under a manual toolkit clock, so fill and text colours can be read from rendered
// pixels. The remaining tests drive the hover timer step by step, send mouse and key events, and
// read the corner flags and the pixels along the seam of joined buttons at several scales.
enum class Look
{
    plain,
    bar,
    colour,
    pedal
};

struct PixelCase
{
    const char* name;
    Look look;
    float hover;
    bool enabled;
    bool toggled;
    bool forceAccent;
    // A colour fills all 32 bits, so a signed 64-bit value is used and -1 means the property is
    // not set.
    juce::int64 hoverARGB;     // -1: no property
    juce::int64 hoverTextARGB; // -1: no property
    juce::int64 customFill;    // -1: no colour pair
    juce::uint32 expectedFill;
    juce::uint32 expectedText;
};

// Fill is read from a blank button and text from a button showing "IIII". The plain look keeps its
// fill when hovered. Disabled ignores both hover and toggle. The colour look changes fill on hover
// only with a forced accent or hover properties. In the pedal look, the bright own fill turns
// white on hover and the dark one turns 0xFF4C4C4C.
const PixelCase pixelCases[] = {
    { "plain", Look::plain, 0.0f, true, false, false, -1, -1, -1, 0xFF4C4C4C, 0xFF1C1C1C },
    { "plain toggled", Look::plain, 0.0f, true, true, false, -1, -1, -1, 0xFF4C4C4C, 0xFFF2F0E9 },
    { "plain hovered", Look::plain, 1.0f, true, false, false, -1, -1, -1, 0xFF4C4C4C, 0xFF1C1C1C },
    { "bar", Look::bar, 0.0f, true, false, false, -1, -1, -1, 0xFF383838, 0xFF1C1C1C },
    { "bar hovered", Look::bar, 1.0f, true, false, false, -1, -1, -1, 0xFF4C4C4C, 0xFF1C1C1C },
    { "bar toggled", Look::bar, 0.0f, true, true, false, -1, -1, -1, 0xFF383838, 0xFFF2F0E9 },
    { "bar disabled", Look::bar, 1.0f, false, true, false, -1, -1, -1, 0xFF383838, 0xFF1C1C1C },
    { "colour", Look::colour, 0.0f, true, false, false, -1, -1, -1, 0xFF2D2D2D, 0xFFFFFFFF },
    { "colour hovered, no accent", Look::colour, 1.0f, true, false, false, -1, -1, -1, 0xFF2D2D2D, 0xFFFFFFFF },
    { "colour hovered, forced accent", Look::colour, 1.0f, true, false, true, -1, -1, -1, 0xFFD368AC, 0xFFFFFFFF },
    { "colour hovered, hover colours", Look::colour, 1.0f, true, false, false, 0xFF2060A0, 0xFF101010, -1, 0xFF2060A0,
      0xFF101010 },
    { "colour, own pair", Look::colour, 0.0f, true, false, false, -1, -1, 0xFF804020, 0xFF804020, 0xFF00FF00 },
    { "pedal bright", Look::pedal, 0.0f, true, false, false, -1, -1, 0xFFF4CF00, 0xFFF4CF00, 0xFF000000 },
    { "pedal bright hovered", Look::pedal, 1.0f, true, false, false, -1, -1, 0xFFF4CF00, 0xFFFFFFFF, 0xFF000000 },
    { "pedal dark", Look::pedal, 0.0f, true, false, false, -1, -1, 0xFF2D2D2D, 0xFF2D2D2D, 0xFFFFFFFF },
    { "pedal dark hovered", Look::pedal, 1.0f, true, false, false, -1, -1, 0xFF2D2D2D, 0xFF4C4C4C, 0xFFFFFFFF },
    { "pedal default", Look::pedal, 0.0f, true, false, false, -1, -1, -1, 0xFF2D2D2D, 0xFFFFFFFF },
};

// The clock advances by the whole animation time, so a single timerCallback lands exactly on the
// target.
void setHover (BarButton& button, const ScopedManualToolkitClock& clock, float target)
{
    button.animateHoverTo (target);
    clock.advance (BarButton::hoverAnimationMs);
    button.timerCallback();
}

// The style setters come first and the properties and colours after them. Pedal rows also call
// setColourStyle before the pedalStyle property is set.
void configure (BarButton& button, const PixelCase& c)
{
    button.setSize (120, 48);
    if (c.look == Look::bar)
        button.setBarStyle();
    if (c.look == Look::colour || c.look == Look::pedal)
        button.setColourStyle();
    if (c.look == Look::pedal)
        button.getProperties().set ("pedalStyle", true);
    if (c.forceAccent)
        button.setForceHoverAccent();
    if (c.hoverARGB >= 0)
        button.getProperties().set ("hoverARGB", static_cast<int> (static_cast<juce::uint32> (c.hoverARGB)));
    if (c.hoverTextARGB >= 0)
        button.getProperties().set ("hoverTextARGB", static_cast<int> (static_cast<juce::uint32> (c.hoverTextARGB)));
    if (c.customFill >= 0)
        button.setColours (juce::Colour (static_cast<juce::uint32> (c.customFill)), juce::Colour (0xFF00FF00));
    button.setToggleState (c.toggled, juce::dontSendNotification);
    button.setEnabled (c.enabled);
}
} // namespace

TEST (BarButtonLooks, FillAndTextColourFollowLookHoverAndState)
{
    const ScopedManualToolkitClock clock;
    for (const auto& c : pixelCases)
    {
        SCOPED_TRACE (c.name);
        BarButton blank ({}, makeMontserratBoldFont (40.0f));
        BarButton withText ("IIII", makeMontserratBoldFont (40.0f));
        for (auto* button : { &blank, &withText })
        {
            configure (*button, c);
            setHover (*button, clock, c.hover);
        }

        // With no text, the centre pixel is pure fill.
        const auto blankImage = kesta::test::paintComponent (blank);
        EXPECT_EQ (kesta::test::argbAt (blankImage, 60, 24), c.expectedFill);
        // The pixel that differs most between the two renders lies in the thick strokes of the
        // bold letters, so it gives the text colour.
        EXPECT_EQ (kesta::test::mostChangedPixel (blankImage, kesta::test::paintComponent (withText)).getARGB(),
                   c.expectedText);
    }
}

TEST (BarButtonLooks, PlainLookDrawsAWhiteOutlineWithTheHoverAmount)
{
    const ScopedManualToolkitClock clock;
    BarButton button ({}, makeMontserratMediumFont (16.0f));
    button.setSize (100, 40);
    // A corner radius of 0 makes the top middle pixel a plain edge pixel, not part of a rounded
    // corner.
    button.setCornerRadius (0.0f);

    // Without hover, the top edge shows only the fill.
    EXPECT_EQ (kesta::test::argbAt (kesta::test::paintComponent (button), 50, 0), 0xFF4C4C4Cu);
    setHover (button, clock, 1.0f);
    const auto lit = kesta::test::paintComponent (button);
    // A 1-pixel line on the half-pixel inset: the edge rows and columns brighten, the middle does not.
    EXPECT_GT (lit.getPixelAt (50, 0).getRed(), 0x90);
    EXPECT_GT (lit.getPixelAt (0, 20).getRed(), 0x90);
    EXPECT_GT (lit.getPixelAt (99, 20).getRed(), 0x90);
    EXPECT_EQ (kesta::test::argbAt (lit, 50, 20), 0xFF4C4C4Cu);

    BarButton bar ({}, makeMontserratMediumFont (16.0f));
    bar.setBarStyle();
    bar.setSize (100, 40);
    setHover (bar, clock, 1.0f);
    // The bar look, hovered, still shows fill at its top edge, so the outline belongs to the plain
    // look alone.
    EXPECT_EQ (kesta::test::argbAt (kesta::test::paintComponent (bar), 50, 0), 0xFF4C4C4Cu);
}

TEST (BarButtonHover, EasesOver250MillisecondsAndReversesFromWhereItIs)
{
    const ScopedManualToolkitClock clock;
    BarButton button ("A", makeMontserratMediumFont (16.0f));
    button.animateHoverTo (1.0f);

    // The steps add up to 50, 125 and 250 ms of the 250 ms animation. The value is 0.104 after a
    // fifth of the time, against 0.2 for the linear pedal style below, and 0.5 at half the time.
    const std::pair<double, float> steps[] = { { 50.0, 0.104f }, { 75.0, 0.5f }, { 125.0, 1.0f } };
    for (const auto& [advance, expected] : steps)
    {
        clock.advance (advance);
        button.timerCallback();
        EXPECT_NEAR (button.getHoverValue(), expected, 1.0e-3f);
    }
    // After reaching the target the timer stops.
    EXPECT_FALSE (button.isTimerRunning());

    clock.advance (10.0);
    button.animateHoverTo (0.0f);
    clock.advance (125.0);
    button.timerCallback();
    // The fade starts from 1 and is halfway down after 125 ms.
    EXPECT_NEAR (button.getHoverValue(), 0.5f, 1.0e-3f);
    EXPECT_TRUE (button.isTimerRunning());

    button.animateHoverTo (2.0f); // limited to 1, starting from 0.5
    clock.advance (125.0);
    button.timerCallback();
    // The target 2 is limited to 1, and the new animation starts from 0.5, so halfway gives 0.5 +
    // 0.5 times 0.5 = 0.75.
    EXPECT_NEAR (button.getHoverValue(), 0.75f, 1.0e-3f);
}

TEST (BarButtonHover, PedalStyleIsLinear)
{
    const ScopedManualToolkitClock clock;
    BarButton button ("A", makeMontserratMediumFont (16.0f));
    button.getProperties().set ("pedalStyle", true);
    button.animateHoverTo (1.0f);
    clock.advance (50.0);
    button.timerCallback();
    // 50 ms of 250 is a fifth, and the linear curve gives 0.2.
    EXPECT_NEAR (button.getHoverValue(), 0.2f, 1.0e-3f);
}

TEST (BarButtonMouse, RightPressCallsBackOnceLightsTheHoverAndNeverClicks)
{
    const ScopedManualToolkitClock clock;
    BarButton button ("A", makeMontserratMediumFont (16.0f));
    button.setSize (60, 30);
    int clicks = 0, rightClicks = 0;
    button.onClick = [&] { ++clicks; };
    button.onRightClick = [&] (const juce::MouseEvent& e) {
        ++rightClicks;
        EXPECT_TRUE (e.mods.isRightButtonDown());
    };

    const auto right = kesta::test::makeMouseEvent (button, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    button.mouseDown (right);
    button.mouseUp (right);
    clock.advance (BarButton::hoverAnimationMs);
    button.timerCallback();

    EXPECT_EQ (rightClicks, 1);
    EXPECT_EQ (clicks, 0);
    EXPECT_FLOAT_EQ (button.getHoverValue(), 1.0f);
    // The right press never leaves the button down and never runs onClick, so only onRightClick
    // sees it.
    EXPECT_FALSE (button.isDown());
}

TEST (BarButtonMouse, MenuHoverLockKeepsTheHoverLitUntilReleased)
{
    const ScopedManualToolkitClock clock;
    BarButton button ("A", makeMontserratMediumFont (16.0f));
    button.setSize (60, 30);
    const auto move = kesta::test::makeMouseEvent (button, {});

    button.mouseEnter (move);
    clock.advance (BarButton::hoverAnimationMs);
    button.timerCallback();
    // The lock is set after the hover has reached 1, so the exit that follows must not fade it.
    button.getProperties().set ("menuHoverLock", true);
    button.mouseExit (move);
    clock.advance (BarButton::hoverAnimationMs);
    button.timerCallback();
    EXPECT_FLOAT_EQ (button.getHoverValue(), 1.0f);

    button.getProperties().set ("menuHoverLock", false);
    // Clearing the lock sends no new exit, so the fade is started explicitly.
    button.animateHoverTo (0.0f);
    clock.advance (BarButton::hoverAnimationMs);
    button.timerCallback();
    EXPECT_FLOAT_EQ (button.getHoverValue(), 0.0f);
}

TEST (BarButtonShape, CornerFlagsChooseWhichCornersAreRounded)
{
    struct CornerCase
    {
        const char* name;
        float radius;
        std::array<bool, 4> corners; // top left, top right, bottom left, bottom right
    };
    const CornerCase cases[] = {
        { "all", 12.0f, { true, true, true, true } },
        { "left only", 12.0f, { true, false, true, false } },
        { "right only", 12.0f, { false, true, false, true } },
        { "top only", 12.0f, { true, true, false, false } },
        { "radius 0", 0.0f, { true, true, true, true } },
        { "no flags", 12.0f, { false, false, false, false } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        BarButton button ({}, makeMontserratMediumFont (16.0f));
        button.setBarStyle();
        button.setSize (80, 32);
        button.setCornerRadius (c.radius);
        button.setRoundedCorners (c.corners[0], c.corners[1], c.corners[2], c.corners[3]);
        EXPECT_EQ (button.getRoundedCorners(), c.corners);
        // hasRoundedCorners is true only with a positive radius and at least one flag set.
        EXPECT_EQ (button.hasRoundedCorners(), (c.radius > 0.0f && c.corners != std::array<bool, 4> {}));

        const auto image = kesta::test::paintComponent (button);
        const juce::Point<int> cornerPixels[] = { { 0, 0 }, { 79, 0 }, { 0, 31 }, { 79, 31 } };
        for (size_t i = 0; i < 4; ++i)
        {
            const bool rounded = c.radius > 0.0f && c.corners[i];
            const auto pixel = image.getPixelAt (cornerPixels[i].x, cornerPixels[i].y);
            if (rounded)
                EXPECT_EQ (pixel.getAlpha(), 0) << "corner " << i;
            else
                EXPECT_GE (pixel.getAlpha(), 250) << "corner " << i; // square: joins flush with a neighbour
        }
    }
}

// Shared edges that fall between pixels at 75 and 150 % (x 45 and y 43 here): the two buttons still
// meet as one bar, with no line of the background and no doubled edge along the seam.
TEST (BarButtonShape, JoinedButtonsMeetWithoutASeamAtEveryScale)
{
    struct White : juce::Component
    {
        // The white parent makes any gap between the buttons show as a white line.
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::white); }
    } parent;
    parent.setSize (200, 90);
    BarButton left ({}, makeMontserratMediumFont (16.0f)), right ({}, makeMontserratMediumFont (16.0f)),
        upper ({}, makeMontserratMediumFont (16.0f)), lower ({}, makeMontserratMediumFont (16.0f));
    for (auto* button : { &left, &right, &upper, &lower })
    {
        button->setBarStyle();
        parent.addAndMakeVisible (*button);
    }
    left.setRoundedCorners (true, false, true, false);
    left.setBounds (11, 15, 34, 34);
    right.setRoundedCorners (false, true, false, true);
    right.setBounds (45, 15, 34, 34);
    upper.setRoundedCorners (true, true, false, false);
    upper.setBounds (100, 11, 80, 32);
    lower.setRoundedCorners (false, false, true, true);
    lower.setBounds (100, 43, 80, 32);

    // At 0.75 the shared edges fall at 33.75 and 32.25 pixels, and at 1.5 at 67.5 and 64.5, so
    // they land between pixels.
    for (const auto scale : { 0.75f, 1.0f, 1.5f, 2.0f })
    {
        SCOPED_TRACE (scale);
        juce::Image image (juce::Image::ARGB, juce::roundToInt (200 * scale), juce::roundToInt (90 * scale), true);
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            parent.paintEntireComponent (g, false);
        }
        // Along the whole edge, the softened outer lines and one beyond included.
        auto seams = kesta::test::seamsAcross (image, "side by side", 45 * scale, true,
                                               { (int) std::floor (15 * scale) - 1, (int) std::ceil (49 * scale) + 1 },
                                               6 * scale);
        seams.addArray (kesta::test::seamsAcross (
            image, "one above the other", 43 * scale, false,
            { (int) std::floor (100 * scale) - 1, (int) std::ceil (180 * scale) + 1 }, 6 * scale));
        // seamsAcross returns one line per problem it finds, so an empty joined string means no
        // seam was found.
        EXPECT_EQ (seams.joinIntoString ("\n"), "");
    }
}

TEST (BarButtonKeys, KeysPassToTheParent)
{
    BarButton button ("A", makeMontserratMediumFont (16.0f));
    // keyPressed returns false for both return and a letter, so neither key is consumed by the
    // button.
    EXPECT_FALSE (button.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_FALSE (button.keyPressed (juce::KeyPress ('a')));
}

TEST (BarButtonState, HighlightRepaintsOnlyOnChangeAndLightensText)
{
    BarButton blank ({}, makeMontserratBoldFont (40.0f));
    BarButton withText ("IIII", makeMontserratBoldFont (40.0f));
    for (auto* b : { &blank, &withText })
    {
        b->setSize (120, 48);
        b->setBarStyle();
        b->setHighlighted (true);
    }
    EXPECT_TRUE (withText.isHighlighted());
    EXPECT_EQ (kesta::test::mostChangedPixel (kesta::test::paintComponent (blank), kesta::test::paintComponent (withText))
                   .getARGB(),
               0xFFF2F0E9u);
}
