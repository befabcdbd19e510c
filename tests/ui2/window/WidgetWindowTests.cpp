// Real windows, real focus and events through the window's peer: typing into a knob's inline
// editor, clicking away from it, the preset browser scrolling one step per wheel notch in a call-out,
// and rows whose handlers delete the call-out they sit in.
#include "ui/dialog/PresetCalloutContent.h"
#include "ui/dialog/SarnStateMenu.h"
#include "ui/widgets/InteractiveSlider.h"

#include "support/WindowWaits.h"

#include <gtest/gtest.h>

namespace
{
using kesta::test::waitUntil;

void pump (int milliseconds = 30) { kesta::test::pumpMessages (milliseconds); }

/** A plain desktop window; its peer receives the synthetic input. */
class TestWindow : public juce::Component
{
public:
    // Adding to the desktop creates the peer that every input helper below reaches through
    // getPeer(), so it must happen before any of them runs. toFront (true) also asks for keyboard
    // focus, which waitForFocus then waits for. The window is opaque because paint fills every
    // pixel.
    TestWindow (int width, int height)
    {
        setOpaque (true);
        setSize (width, height);
        addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        setTopLeftPosition (60, 60);
        setVisible (true);
        toFront (true);
    }

    // Takes the peer away while the window and its children still exist.
    ~TestWindow() override { removeFromDesktop(); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }

    bool waitForFocus() { return kesta::test::waitForWindowFocus (*this); }

    // For a top-level window, its own coordinates are the peer's coordinates. For example, the
    // knob's centre (64, 64), with the knob at (20, 20), becomes (84, 84).
    juce::Point<float> toPeer (juce::Component& component, juce::Point<int> local)
    {
        return getLocalPoint (&component, local).toFloat();
    }

    // A move with no buttons held puts the mouse over the point, so a later wheel event lands on
    // whatever is under it.
    void move (juce::Component& component, juce::Point<int> local)
    {
        getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, toPeer (component, local),
                                     juce::ModifierKeys(), juce::MouseInputSource::defaultPressure,
                                     juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    }

    // The position is taken once: the press may delete the component (a row that closes its menu).
    void click (juce::Component& component, juce::Point<int> local)
    {
        // Captured by value in the lambda, so the second and third events never read the component
        // again.
        const auto position = toPeer (component, local);
        const auto send = [this, position] (juce::ModifierKeys modifiers) {
            getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, modifiers,
                                         juce::MouseInputSource::defaultPressure,
                                         juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
        };

        // Plain, then left button, then plain: the peer sees a move to the point, a press and a
        // release, judged from how the modifiers change between events.
        send (juce::ModifierKeys());
        send (juce::ModifierKeys::leftButtonModifier);
        send (juce::ModifierKeys());
    }

    // One key press per character, with the character as both key code and text, so a text editor
    // inserts it.
    void type (const juce::String& text)
    {
        for (auto character : text)
            getPeer()->handleKeyPress (juce::KeyPress ((int) character, juce::ModifierKeys(), character));
    }

    // Sends a key code with no text character, for keys such as return.
    void press (int keyCode) { getPeer()->handleKeyPress (juce::KeyPress (keyCode)); }

    // A vertical, notched, non-smooth and non-inertial wheel event, so the viewport treats it as
    // one discrete step and not a gesture.
    void wheel (juce::Component& component, juce::Point<int> local, float deltaY)
    {
        juce::MouseWheelDetails details;
        details.deltaX = 0.0f;
        details.deltaY = deltaY;
        details.isReversed = false;
        details.isSmooth = false;
        details.isInertial = false;
        getPeer()->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, toPeer (component, local),
                                     juce::Time::currentTimeMillis(), details);
    }
};

// The knob spans 0..1 with integer and percent display, which is why typing "45" is expected to
// set 0.45. elsewhere is a click target outside the knob.
class InlineEntryWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setRange (0.0, 1.0, 0.0);
        knob.setTextValueSuffix ("%");
        knob.getProperties().set ("integerDisplay", true);
        knob.getProperties().set ("percentDisplay", true);
        knob.valueFontHeight = 26.0f;
        knob.setValue (0.3, juce::dontSendNotification);
        knob.setBounds (20, 20, 128, 128);
        elsewhere.setBounds (180, 20, 100, 100);
        window.addAndMakeVisible (knob);
        window.addAndMakeVisible (elsewhere);
        // Every test here sends keys or clicks through the peer, so the test stops at once if the
        // window never gets focus.
        ASSERT_TRUE (window.waitForFocus());
    }

    // Two clicks at the centre of the knob's 128 x 128 bounds, then waits until editing starts.
    void openEditor()
    {
        window.click (knob, { 64, 64 });
        window.click (knob, { 64, 64 });
        ASSERT_TRUE (waitUntil ([this] { return knob.isEditing(); }));
        ASSERT_NE (knob.getInlineEditor(), nullptr);
        auto* editor = knob.getInlineEditor()->getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        // Typed keys go to the focused component, so type() only reaches the editor once it holds
        // focus.
        ASSERT_TRUE (waitUntil ([editor] { return editor->hasKeyboardFocus (false); }));
    }

    // Declared first, so it is built before the knob and elsewhere and destroyed after them.
    TestWindow window { 320, 180 };
    InteractiveSlider knob;
    juce::Component elsewhere;
};

TEST_F (InlineEntryWindowTest, TypingAValueAndPressingReturnAppliesIt)
{
    openEditor();
    window.type ("45");
    EXPECT_EQ (knob.getInlineEditor()->getCurrentTextEditor()->getText(), "45");

    // Return applies the value at once: the check right after needs no waiting.
    window.press (juce::KeyPress::returnKey);
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.45);

    // The editor closes later than the value is set, so the test waits for it and then checks that
    // no child editor is left and the highlight is full.
    ASSERT_TRUE (waitUntil ([this] { return ! knob.isEditing(); }));
    pump();
    EXPECT_EQ (knob.getInlineEditor(), nullptr);
    EXPECT_EQ (knob.getNumChildComponents(), 0);
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.45);
    EXPECT_EQ (knob.getHighlightAlpha(), 1.0f);
}

TEST_F (InlineEntryWindowTest, ClickingElsewhereWritesNothingBack)
{
    int valueChanges = 0;
    // Counts notified changes only; the dontSendNotification move below does not count, so any
    // count here means the editor wrote a value back.
    knob.onValueChange = [&valueChanges] { ++valueChanges; };

    openEditor();
    window.type ("80");
    knob.setValue (0.9, juce::dontSendNotification); // moved by automation meanwhile

    // Clicking outside ends editing without applying the typed "80".
    window.click (elsewhere, { 50, 50 });
    ASSERT_TRUE (waitUntil ([this] { return ! knob.isEditing(); }));
    pump();

    EXPECT_DOUBLE_EQ (knob.getValue(), 0.9) << "the change made while the field was open stays";
    EXPECT_EQ (valueChanges, 0);
    EXPECT_EQ (knob.getNumChildComponents(), 0);
}

//==============================================================================
std::vector<PresetBrowserRow> manyPresets (int count)
{
    // Child order is: header at 0, preset i at i + 1, then separator and save row, for count + 3
    // rows. Child 3 is therefore "Factory/P2".
    std::vector<PresetBrowserRow> rows;
    rows.push_back ({ PresetBrowserRow::header, "Factory", "FACTORY", false });

    for (int i = 0; i < count; ++i)
        rows.push_back ({ PresetBrowserRow::preset, "Factory/P" + juce::String (i), "Preset " + juce::String (i), false });

    rows.push_back ({ PresetBrowserRow::separator, {}, {}, false });
    rows.push_back ({ PresetBrowserRow::savePreset, {}, {}, false });
    return rows;
}

TEST (PresetBrowserWindowTest, EachNotchedWheelEventScrollsOneStep)
{
    TestWindow window (420, 420);
    ASSERT_TRUE (window.waitForFocus());

    SarnDialog::PresetCalloutContent content (manyPresets (40), nullptr, nullptr, nullptr, true, nullptr, nullptr);
    content.setSize (240, 288);
    auto box = std::make_unique<juce::CallOutBox> (content, juce::Rectangle<int> (20, 10, 20, 10), &window);

    auto& list = content.getList();
    auto* viewport = list.getViewport();
    ASSERT_TRUE (waitUntil ([&list] { return list.isShowing(); }));

    // A fixed point over the rows (the rows themselves move as the list scrolls).
    const juce::Point<int> overTheRows { 40, 100 };
    // Checks that the fixed point really hits a row inside the scrolled component, so wheel events
    // reach the list.
    ASSERT_TRUE (viewport->getViewedComponent()->isParentOf (list.getComponentAt (overTheRows)));

    // Linux reports a notch as 50/256; the viewport moves 14 single steps (a row) per unit.
    const auto notch = -50.0f / 256.0f;
    // The step is rounded once, and notch n is expected at n * step. This assumes each notch moves
    // by the same whole number of pixels, not the rounded sum of n unrounded moves.
    const auto step = juce::roundToInt (-notch * 14.0f * (float) SarnDialog::PresetCalloutContent::rowHeight);

    window.move (list, overTheRows);
    pump();

    for (int notchCount = 1; notchCount <= 3; ++notchCount)
    {
        window.wheel (list, overTheRows, notch);
        // Gives the viewport time to apply the scroll before its position is read.
        pump (60);
        EXPECT_EQ (viewport->getViewPositionY(), notchCount * step) << "after notch " << notchCount;
    }

    // Destroys the call-out while the content and window it refers to still exist.
    box.reset();
}

TEST (PresetBrowserWindowTest, ChoosingARowMayDeleteTheCallOut)
{
    TestWindow window (420, 420);
    ASSERT_TRUE (window.waitForFocus());

    std::unique_ptr<juce::CallOutBox> box;
    std::unique_ptr<SarnDialog::PresetCalloutContent> content;
    juce::StringArray log;

    content = std::make_unique<SarnDialog::PresetCalloutContent> (
        manyPresets (5), [&] (const juce::String& id) { log.add (id); }, nullptr, nullptr, true, nullptr, [&] {
            log.add ("close");
            box.reset();
            content.reset();
        });
    content->setSize (240, 200);
    box = std::make_unique<juce::CallOutBox> (*content, juce::Rectangle<int> (20, 10, 20, 10), &window);

    auto& list = content->getList();
    ASSERT_TRUE (waitUntil ([&list] { return list.isShowing(); }));
    auto* row = list.getViewport()->getViewedComponent()->getChildComponent (3);
    ASSERT_NE (row, nullptr);
    window.click (*row, { 40, 10 });
    // The wait's result is not asserted; the check below reports a call-out that stayed open.
    waitUntil ([&box] { return box == nullptr; });
    pump();

    EXPECT_EQ (box, nullptr);
    // The selection is logged before the close, and nothing runs after the content is deleted.
    EXPECT_EQ (log.joinIntoString (", "), "Factory/P2, close");
}

TEST (PresetBrowserWindowTest, DelayedMoveToTheAnchorOutlivesTheBrowser)
{
    TestWindow window (420, 420);
    ASSERT_TRUE (window.waitForFocus());

    auto rows = manyPresets (12);
    rows.push_back ({ PresetBrowserRow::header, "User", "USER", false });
    auto content = std::make_unique<SarnDialog::PresetCalloutContent> (rows, nullptr, nullptr, nullptr, true, nullptr,
                                                                       nullptr);
    content->setSize (240, 288);
    auto box = std::make_unique<juce::CallOutBox> (*content, juce::Rectangle<int> (200, 200, 20, 10), &window);
    ASSERT_TRUE (waitUntil ([&content] { return content->getList().isShowing(); }));

    content->anchorX = 30;
    content->anchorY = 40;
    content->anchorWidth = 240;

    // A header click shrinks the menu and moves the call-out to the anchor, now and once more 1 ms later.
    window.click (*content->getList().getViewport()->getViewedComponent()->getChildComponent (0), { 40, 10 });
    // The move happens during the click, and the content shrinks to 4 * 28 + 8 = 120 px.
    EXPECT_EQ (box->getPosition(), juce::Point<int> (30, 40));
    EXPECT_EQ (content->getHeight(), 4 * 28 + 8);

    // Moves the call-out away, so only the delayed second move can bring it back to (30, 40).
    box->setTopLeftPosition (0, 0);
    waitUntil ([&box] { return box->getPosition() == juce::Point<int> (30, 40); });
    EXPECT_EQ (box->getPosition(), juce::Point<int> (30, 40)) << "moved there again after 1 ms";

    // Closed right after a click: the delayed move finds the call-out gone and touches nothing else.
    window.click (*content->getList().getViewport()->getViewedComponent()->getChildComponent (0), { 40, 10 });
    // Deleted straight after the click, before the delayed move has run. The test passes if that
    // move later runs without touching the deleted objects.
    box.reset();
    content.reset();
    EXPECT_TRUE (kesta::test::waitForPendingDelays (1));
    pump();
}

TEST (SlotMenuWindowTest, ARowActionMayDeleteTheCallOut)
{
    TestWindow window (420, 300);
    ASSERT_TRUE (window.waitForFocus());

    std::unique_ptr<juce::CallOutBox> box;
    std::unique_ptr<SarnDialog::SarnStateMenu> menu;
    juce::StringArray log;

    menu = std::make_unique<SarnDialog::SarnStateMenu> (
        "Copy A to B", true,
        [&] {
            log.add ("copy to other");
            box.reset();
            menu.reset();
        },
        nullptr, nullptr, nullptr, [&] { log.add ("dismiss"); });
    menu->setSize (160, 128);
    box = std::make_unique<juce::CallOutBox> (*menu, juce::Rectangle<int> (20, 10, 20, 10), &window);
    // Rows are clicked only once they show, since a hidden component does not get the synthetic
    // mouse events.
    ASSERT_TRUE (waitUntil ([&menu] { return menu->getFirstRow().isShowing(); }));

    window.click (menu->getFirstRow(), { 40, 16 });
    waitUntil ([&menu] { return menu == nullptr; });
    pump();

    EXPECT_EQ (menu, nullptr);
    // "dismiss" must not appear: deleting the menu from its own row action fires no dismiss
    // callback.
    EXPECT_EQ (log.joinIntoString (", "), "copy to other");
}
} // namespace
