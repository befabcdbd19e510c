// Modal transitions: fades, the backdrop hand-over between stacked hosts, and the message label.
#include "ui/dialog/ModalMessageLabel.h"
#include "ui/dialog/ModalTransitionHost.h"

#include "ui/UiTestHelpers.h"
#include "ui/style/Fonts.h"
#include "ui/style/ToolkitClock.h"

#include <gtest/gtest.h>

using sarnworks::ui::ModalMessageLabel;
using sarnworks::ui::ModalTransitionHost;
using sarnworks::ui::ScopedManualToolkitClock;

namespace
{
// Fixture that stacks ModalTransitionHost instances in one 400 by 300 parent under a manual
// toolkit clock, so no fade moves unless a test advances the clock and fires the timers itself.
struct HostStack : ::testing::Test
{
    ScopedManualToolkitClock clock;
    juce::Component parent;

    HostStack() { parent.setSize (400, 300); }
    // Hosts are made with new and added to parent as children, so deleteAllChildren here is what
    // frees every host made by addHost.
    ~HostStack() override { parent.deleteAllChildren(); }

    // Each host gets a fresh 100 by 50 content component and covers the whole parent;
    // backdropAlphaOf reads the backdrop from pixel (2, 2) of this full-size host.
    ModalTransitionHost* addHost()
    {
        auto* content = new juce::Component();
        content->setSize (100, 50);
        auto* host = new ModalTransitionHost (content);
        parent.addAndMakeVisible (host);
        host->setBounds (parent.getLocalBounds());
        return host;
    }

    // The clock moves before any timer fires, so each callback sees the elapsed time. Hosts left
    // out of the list are not ticked, which lets a test check what a host does without its own
    // timer running.
    void step (std::initializer_list<ModalTransitionHost*> hosts, double ms)
    {
        clock.advance (ms);
        for (auto* h : hosts)
            h->timerCallback();
    }

    // Paints the host into an image and returns the alpha at (2, 2), the value the tests compare
    // against the backdrop's expected opacity.
    static int backdropAlphaOf (ModalTransitionHost& host)
    {
        return kesta::test::paintComponent (host).getPixelAt (2, 2).getAlpha();
    }
};

// The open fade lasts 250 ms. At 62.5 ms the progress is t = 0.25, and smoothstep gives 0.25² × (3
// − 2 × 0.25) = 0.0625 × 2.5 = 0.15625, which both the dim level and the content alpha must show.
TEST_F (HostStack, OpeningFadesContentAndBackdropInWithSmoothstep)
{
    auto* host = addHost();
    host->beginOpenTransition();
    EXPECT_FLOAT_EQ (host->getContent()->getAlpha(), 0.0f);

    step ({ host }, 62.5);
    EXPECT_NEAR (host->getDimLevel(), 0.15625f, 1.0e-4f);
    EXPECT_NEAR (host->getContent()->getAlpha(), 0.15625f, 1.0e-2f);

    step ({ host }, 187.5);
    EXPECT_FLOAT_EQ (host->getDimLevel(), 1.0f);
    EXPECT_FLOAT_EQ (host->getContent()->getAlpha(), 1.0f);
    EXPECT_FALSE (host->isTimerRunning());
    // At full dim level the backdrop is 0.55 opaque: round(0.55 × 255) = 140.
    EXPECT_EQ (backdropAlphaOf (*host), juce::roundToInt (0.55f * 255.0f));
}

// After the first host is fully open, the second takes over the backdrop at level 1 at once and
// the first then paints alpha 0 there, so the stacked dimming never drops while the second opens.
TEST_F (HostStack, SecondHostTakesTheBackdropOverWithoutADip)
{
    auto* first = addHost();
    first->beginOpenTransition();
    step ({ first }, 250.0);

    auto* second = addHost();
    second->beginOpenTransition();
    EXPECT_FALSE (first->isPaintingBackdrop());
    EXPECT_TRUE (second->isPaintingBackdrop());
    EXPECT_EQ (backdropAlphaOf (*first), 0);

    // Sixteen steps of 16 ms cover 256 ms, a little past the 250 ms fade, and the dim level is
    // asserted at every step.
    for (int i = 0; i < 16; ++i)
    {
        step ({ second }, 16.0);
        ASSERT_FLOAT_EQ (second->getDimLevel(), 1.0f);
    }
}

// Closing the top host hands the backdrop back to the first host at once, at level 1. The first
// keeps that level while the second's content fades out, and the close callback runs only when the
// 250 ms fade ends.
TEST_F (HostStack, ClosingTheTopHandsTheBackdropBackAtItsLevel)
{
    auto* first = addHost();
    first->beginOpenTransition();
    step ({ first }, 250.0);
    auto* second = addHost();
    second->beginOpenTransition();
    step ({ second }, 250.0);

    int closed = 0;
    second->beginCloseTransition ([&] { ++closed; });
    EXPECT_TRUE (first->isPaintingBackdrop());
    EXPECT_FALSE (second->isPaintingBackdrop());
    EXPECT_FLOAT_EQ (first->getDimLevel(), 1.0f);

    // Half way through the close, smoothstep at t = 0.5 gives 0.5, so the content alpha is 0.5.
    step ({ second }, 125.0);
    EXPECT_NEAR (second->getContent()->getAlpha(), 0.5f, 1.0e-2f);
    EXPECT_FLOAT_EQ (first->getDimLevel(), 1.0f);
    step ({ second }, 125.0);
    EXPECT_EQ (closed, 1);
}

// A second beginCloseTransition during a close is ignored: only the first callback runs, exactly
// once, and a tick after the end does not run it again. The content is disabled as soon as the
// close begins.
TEST_F (HostStack, ClosingTheOnlyHostFadesItsBackdropOutAndCallsBackOnce)
{
    auto* host = addHost();
    host->beginOpenTransition();
    step ({ host }, 250.0);

    int firstCalls = 0, secondCalls = 0;
    host->beginCloseTransition ([&] { ++firstCalls; });
    host->beginCloseTransition ([&] { ++secondCalls; });
    EXPECT_TRUE (host->isPaintingBackdrop());
    EXPECT_FALSE (host->getContent()->isEnabled());

    step ({ host }, 125.0);
    EXPECT_NEAR (host->getDimLevel(), 0.5f, 1.0e-4f);
    // Half way out the dim level is 0.5, so the backdrop alpha is round(0.5 × 0.55 × 255) =
    // round(70.125) = 70.
    EXPECT_EQ (backdropAlphaOf (*host), juce::roundToInt (0.5f * 0.55f * 255.0f));

    step ({ host }, 125.0);
    EXPECT_FLOAT_EQ (host->getDimLevel(), 0.0f);
    EXPECT_EQ (firstCalls, 1);
    EXPECT_EQ (secondCalls, 0);
    step ({ host }, 16.0);
    EXPECT_EQ (firstCalls, 1);
}

// A close that begins during the open fade scales down from the present values and does not jump
// to 1 first. The content is at 0.5 when the close starts, so 125 ms into the close it is 0.5 ×
// 0.5 = 0.25, and the dim level is likewise 0.25.
TEST_F (HostStack, ClosingDuringTheOpeningFadeStartsFromThePresentAlpha)
{
    auto* host = addHost();
    host->beginOpenTransition();
    step ({ host }, 125.0);
    const float alphaAtClose = host->getContent()->getAlpha();
    ASSERT_NEAR (alphaAtClose, 0.5f, 1.0e-2f);

    host->beginCloseTransition ({});
    step ({ host }, 125.0);
    EXPECT_NEAR (host->getContent()->getAlpha(), 0.5f * alphaAtClose, 1.0e-2f);
    EXPECT_NEAR (host->getDimLevel(), 0.25f, 1.0e-4f);
}

// The first host is half way through its close, at dim level 0.5, when the second opens. The
// second takes the backdrop at 0.5 and carries on from there, reaching 0.75 after another 125 ms
// instead of restarting from 0.
TEST_F (HostStack, HostOpenedOverAClosingOneTakesItsBackdropAtThePresentLevel)
{
    auto* first = addHost();
    first->beginOpenTransition();
    step ({ first }, 250.0);
    first->beginCloseTransition ({});
    step ({ first }, 125.0);

    auto* second = addHost();
    second->beginOpenTransition();
    EXPECT_FALSE (first->isPaintingBackdrop());
    EXPECT_NEAR (second->getDimLevel(), 0.5f, 1.0e-4f);
    step ({ first, second }, 125.0);
    EXPECT_NEAR (second->getDimLevel(), 0.75f, 1.0e-4f);
}

// Fixture with a white label in Montserrat Medium 16 with no fallback font; the next test builds
// its reference layout from this same font.
struct MessageLabel : ::testing::Test
{
    ModalMessageLabel label;

    MessageLabel()
    {
        label.setFont (makeMontserratMediumFontNoFallback (16.0f));
        label.setColour (juce::Label::textColourId, juce::Colours::white);
    }
};

// The label measures its text centred and wrapped by character at the given width less 14 pixels
// (480 → 466), then rounds the height up and adds 4. A narrower width wraps into more lines and so
// gives a taller result.
TEST_F (MessageLabel, MeasuresAtTheWidthLessTheScrollBarGutter)
{
    label.setText ("A message that wraps over several lines when the label is narrow enough to force it.",
                   juce::dontSendNotification);
    juce::AttributedString text;
    text.append (label.getText(), label.getFont(), juce::Colours::white);
    text.setJustification (juce::Justification::centred);
    text.setWordWrap (juce::AttributedString::byChar);
    juce::TextLayout expected;
    expected.createLayout (text, 466.0f, 10000000.0f);

    EXPECT_EQ (label.getTextHeightForWidth (480), static_cast<int> (std::ceil (expected.getHeight())) + 4);
    EXPECT_GT (label.getTextHeightForWidth (120), label.getTextHeightForWidth (480));
}

// Text that fits the 300 by 80 label shows no scroll bar, while text that is too tall shows one
// starting at the top. A wheel delta of −0.1 from 60 moves the range start to 74, and setting new
// text resets it to 0.
TEST_F (MessageLabel, ShortTextIsCentredAndLongTextScrollsFromTheTop)
{
    label.setBounds (0, 0, 300, 80);
    label.setText ("Short.", juce::sendNotificationSync);
    EXPECT_FALSE (label.getScrollBar().isVisible());

    juce::String longText;
    for (int i = 0; i < 30; ++i)
        longText << "Line of a long message number " << i << ". ";
    label.setText (longText, juce::sendNotificationSync);
    EXPECT_TRUE (label.getScrollBar().isVisible());
    EXPECT_DOUBLE_EQ (label.getScrollBar().getCurrentRangeStart(), 0.0);

    label.getScrollBar().setCurrentRangeStart (60.0);
    label.mouseWheelMove (kesta::test::makeMouseEvent (label, {}), { 0.0f, -0.1f, false, false, false });
    EXPECT_NEAR (label.getScrollBar().getCurrentRangeStart(), 74.0, 1.0e-3);

    label.setText (longText + " More.", juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (label.getScrollBar().getCurrentRangeStart(), 0.0);
}
} // namespace
