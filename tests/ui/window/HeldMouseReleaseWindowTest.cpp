// A host takes the resizable wrapper away while a mouse button is held on a knob in it, in the orders the
// plug-in clients do: the knob hears the release, so its drag (and the host edit a parameter attachment
// began with it) ends, and the mouse, which every window of the module shares, holds no button for the
// next event in another window; the release reaches nothing else.
#include "ui/rescale/RescaleEditor.h"

#include "support/WindowWaits.h"
#include "ui/TestProcessor.h"
#include "ui/style/Fonts.h"

#include <gtest/gtest.h>

namespace
{
struct DragCount : juce::Slider::Listener
{
    void sliderValueChanged (juce::Slider*) override {}
    void sliderDragStarted (juce::Slider*) override { ++begun; }
    void sliderDragEnded (juce::Slider*) override { ++ended; }
    int begun = 0, ended = 0;
};

struct KnobContent : juce::Component
{
    explicit KnobContent (DragCount& dragsToCount) : drags (dragsToCount)
    {
        setSize (752, 384);
        knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        knob.setBounds (40, 40, 120, 120);
        knob.addListener (&drags);
        addAndMakeVisible (knob);
    }
    ~KnobContent() override { knob.removeListener (&drags); }

    DragCount& drags;
    juce::Slider knob;
};

// A desktop window, standing in for a host's plug-in window; it counts the presses and releases that
// reach it.
struct PlainWindow : juce::Component
{
    explicit PlainWindow (juce::Point<int> topLeft)
    {
        setBounds ({ topLeft, topLeft + juce::Point<int> (752, 384) });
        addToDesktop (0);
        setVisible (true);
    }
    void mouseDown (const juce::MouseEvent&) override { ++presses; }
    void mouseUp (const juce::MouseEvent&) override { ++releases; }
    int presses = 0, releases = 0;
};

bool mouseHoldsAButton()
{
    return juce::Desktop::getInstance().getMainMouseSource().isDragging()
           || juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown();
}

// As the platform layer passes on a press and a drag: the button in its own record, then the events.
void pressAndDrag (juce::Component& window, juce::Component& target)
{
    auto* peer = window.getPeer();
    const auto start = peer->globalToLocal (target.localPointToGlobal (target.getLocalBounds().getCentre()).toFloat());
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const auto now = juce::Time::currentTimeMillis();
    const auto mouse = juce::MouseInputSource::InputSourceType::mouse;
    peer->handleMouseEvent (mouse, start, {}, juce::MouseInputSource::defaultPressure, 0.0f, now);
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withFlags (left.getRawFlags());
    peer->handleMouseEvent (mouse, start, left, juce::MouseInputSource::defaultPressure, 0.0f, now + 20);
    peer->handleMouseEvent (mouse, start - juce::Point<float> (0.0f, 30.0f), left, juce::MouseInputSource::defaultPressure,
                            0.0f, now + 60);
}

TEST (HeldMouseRelease, AWrapperTakenAwayMidDragEndsTheDragAndLeavesNoButtonHeld)
{
    const struct
    {
        const char* name;
        bool windowTakenFirst, anotherWindowOpen;
    } cases[] = {
        { "deleted in its window, as the Linux plug-in client does", false, true },
        { "its window taken first, as the Windows plug-in client does, another window open", true, true },
        { "its window taken first, no other window of the module open", true, false },
    };
    kesta::test::TestProcessor processor;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DragCount drags;
        auto editor = std::make_unique<sarnRescale::Editor> (processor, std::make_unique<KnobContent> (drags), "KESTA",
                                                             makeMontserratMediumFontNoFallback (14.0f));
        auto& knob = dynamic_cast<KnobContent&> (*editor->getSurface().getContent()).knob;
        auto window = std::make_unique<PlainWindow> (juce::Point<int> (40, 40));
        window->addAndMakeVisible (*editor);
        std::unique_ptr<PlainWindow> other;
        if (c.anotherWindowOpen)
            other = std::make_unique<PlainWindow> (juce::Point<int> (860, 40));
        ASSERT_TRUE (kesta::test::waitUntil ([&] { return knob.isShowing(); }));

        pressAndDrag (*window, knob);
        ASSERT_EQ (drags.begun, 1);
        ASSERT_TRUE (mouseHoldsAButton());

        if (c.windowTakenFirst)
            window->removeFromDesktop();
        editor.reset();
        EXPECT_EQ (drags.ended, 1) << "the knob's drag did not end";
        EXPECT_FALSE (juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown());
        if (other != nullptr)
        {
            EXPECT_FALSE (mouseHoldsAButton());
            EXPECT_EQ (other->presses + other->releases, 0) << "the release reached another window";
        }
        else
        {
            // The next wrapper on screen passes on the release that found no window.
            sarnRescale::Editor next (processor, std::make_unique<juce::Component>(), "KESTA",
                                      makeMontserratMediumFontNoFallback (14.0f));
            PlainWindow nextWindow ({ 40, 40 });
            nextWindow.addAndMakeVisible (next);
            EXPECT_FALSE (mouseHoldsAButton());
            nextWindow.removeChildComponent (&next);
        }
    }
}
} // namespace
