// The AAX automation click: which key states claim a click, what the shield finds under the mouse,
// what the host is told, and that nothing of it exists outside the AAX wrapper.
#include "ui/aax_automation/AaxAutomation.h"

#include "ui/TestProcessor.h"
#include "ui/UiTestHelpers.h"
#include "ui/rescale/RescaleEditor.h"
#include "ui/style/Fonts.h"

#include <gtest/gtest.h>

using namespace sarnAaxAutomation;
using kesta::platform::KeyState;

namespace
{
// The baseline that getAutomationModifiers maps to 1: Ctrl, the left Windows key and the left
// button. Each modifier case changes this state in one way.
KeyState automationKeys()
{
    KeyState keys;
    keys.ctrl = true;
    keys.leftWindows = true;
    keys.leftButton = true;
    return keys;
}

// Reports parameter 0 on its left half and 1 on its right; placed at editor x 200 to 299, the
// points 220 and 280 fall on either side.
struct CustomArea : juce::Component, ParameterHitTest
{
    int getParameterIndexAt (juce::Point<int> p) override { return p.x < getWidth() / 2 ? 0 : 1; }
};

// A product editor built on the automation base, as the real one is: controls added after the base.
struct ProductEditor : Editor
{
    // The Editor base is fully built before these children are added.
    // ShieldStaysInFrontAndCoversTheEditor checks that the base's shield still ends up as the last
    // child.
    explicit ProductEditor (kesta::test::TestProcessor& p) : Editor (p)
    {
        for (auto* c : std::initializer_list<juce::Component*> { &knob, &disabledKnob, &untagged, &minusOne,
                                                                 &beyond, &hidden, &custom, &entryParent })
            addAndMakeVisible (c);
        entryParent.addAndMakeVisible (entry);

        knob.setBounds (0, 0, 100, 100);
        disabledKnob.setBounds (100, 0, 100, 100);
        untagged.setBounds (200, 0, 100, 100);
        minusOne.setBounds (300, 0, 100, 100);
        beyond.setBounds (0, 100, 100, 100);
        hidden.setBounds (100, 100, 100, 100);
        custom.setBounds (200, 100, 100, 100);
        entryParent.setBounds (300, 100, 100, 100);
        entry.setBounds (10, 10, 80, 30);

        // The knob's property must read 1, which is drive's position in TestProcessor's layout
        // (gain 0, drive 1, hidden 2).
        tagParameterComponent (knob, p.state, "drive");
        tagParameterComponent (disabledKnob, p.state, "gain");
        tagParameterComponent (hidden, p.state, "hidden");
        // Only the parent is tagged with gain (0): a click on the text entry inside it is not
        // claimed, but a click on the parent's own area is claimed with 0.
        tagParameterComponent (entryParent, p.state, "gain");
        // Tagged but disabled: the shield must leave it unclaimed.
        disabledKnob.setEnabled (false);
        // These are written straight to the property without tagging, so the shield claims both,
        // but the host is told -1 for each.
        minusOne.getProperties().set (sarnAaxAutomationParameter, -1);
        beyond.getProperties().set (sarnAaxAutomationParameter, 99);
        setSize (400, 200);
        setVisible (true); // as in the host's window
    }

    juce::Slider knob, disabledKnob;
    juce::Component untagged, minusOne, beyond, hidden, entryParent;
    CustomArea custom;
    juce::TextEditor entry;
};

// Builds the processor as the AAX client would. The key source lambda reads the fixture's keys
// member on every query, so a test can change keys between clicks.
struct AaxClick : ::testing::Test
{
    // Declaration order matters: the processor must exist before the editor that takes it by
    // reference.
    std::unique_ptr<kesta::test::TestProcessor> processor = kesta::test::makeProcessorFor (juce::AudioProcessor::wrapperType_AAX);
    std::unique_ptr<ProductEditor> editor = std::make_unique<ProductEditor> (*processor);
    KeyState keys = automationKeys();

    AaxClick()
    {
        setKeyStateSource ([this] { return keys; });
    }
    // The editor is destroyed while the fixture's key source is still installed. Clearing the
    // source afterwards returns later tests to the platform source.
    ~AaxClick() override
    {
        editor.reset();
        setKeyStateSource (nullptr);
    }

    // What the AAX client does on a mouse down over the editor: the component under the mouse gets
    // the press, then the client asks the top-level editor for that component's parameter.
    int clickAsTheAaxHostSees (juce::AudioProcessorEditor& topLevel, juce::Point<int> point)
    {
        // -2 means nothing lies under the point, kept apart from the -1 the host is given for "no
        // parameter".
        auto* target = topLevel.getComponentAt (point);
        if (target == nullptr)
            return -2;
        // mouseDown expects the target's own coordinates, so the editor point is converted first.
        const auto local = target->getLocalPoint (&topLevel, point).toFloat();
        target->mouseDown (kesta::test::makeMouseEvent (*target, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), local));
        return topLevel.getControlParameterIndex (*target);
    }
};

TEST (AutomationModifiers, NeedCtrlAndAWindowsKeyWithoutShiftOrOtherButtons)
{
    struct Case
    {
        const char* name;
        void (*change) (KeyState&);
        int expected;
    };
    // Only Ctrl plus either Windows key gives 1, and adding Alt gives 2. Shift, another button, or
    // a missing Ctrl or Windows key gives 0. A released left button still gives 1.
    const Case cases[] = {
        { "ctrl + left windows", [] (KeyState&) {}, 1 },
        { "ctrl + right windows", [] (KeyState& k) { k.leftWindows = false; k.rightWindows = true; }, 1 },
        { "alt as well", [] (KeyState& k) { k.alt = true; }, 2 },
        { "shift as well", [] (KeyState& k) { k.shift = true; }, 0 },
        { "right button down", [] (KeyState& k) { k.rightButton = true; }, 0 },
        { "middle button down", [] (KeyState& k) { k.middleButton = true; }, 0 },
        { "no windows key", [] (KeyState& k) { k.leftWindows = false; }, 0 },
        { "no ctrl", [] (KeyState& k) { k.ctrl = false; }, 0 },
        { "left button up", [] (KeyState& k) { k.leftButton = false; }, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto keys = automationKeys();
        c.change (keys);
        // Each case installs a source that returns its own copy of the key state.
        setKeyStateSource ([keys] { return keys; });
        EXPECT_EQ (getAutomationModifiers(), c.expected);
    }
    setKeyStateSource (nullptr);
}

TEST (AutomationModifiers, PlatformSourceHasNoWindowsKeyOnLinux)
{
    setKeyStateSource (nullptr);
    EXPECT_EQ (getAutomationModifiers(), 0);
}

TEST_F (AaxClick, TaggedKnobIsClaimedAndTheHostToldItsIndex)
{
    ASSERT_NE (editor->getShield(), nullptr);
    // Tagging under AAX writes the parameter's index onto the knob as a property.
    EXPECT_EQ (static_cast<int> (editor->knob.getProperties()[sarnAaxAutomationParameter]), 1);

    const auto valueBefore = editor->knob.getValue();
    EXPECT_EQ (clickAsTheAaxHostSees (*editor, { 50, 50 }), 1);
    // The shield, not the knob, is under the point, and the knob's value stays unchanged: the
    // press never reached the slider.
    EXPECT_EQ (editor->getComponentAt (50, 50), editor->getShield());
    EXPECT_EQ (editor->knob.getValue(), valueBefore);

    // Alt changes the modifiers to 2, but the host is still told index 1.
    keys.alt = true;
    EXPECT_EQ (clickAsTheAaxHostSees (*editor, { 50, 50 }), 1);
}

TEST_F (AaxClick, WithoutTheModifiersEveryClickReachesTheControls)
{
    const std::pair<const char*, void (*) (KeyState&)> releases[] = {
        { "shift", [] (KeyState& k) { k.shift = true; } },
        { "right button", [] (KeyState& k) { k.rightButton = true; } },
        { "no windows key", [] (KeyState& k) { k.leftWindows = false; } },
        { "left button up", [] (KeyState& k) { k.leftButton = false; } },
    };
    // For each key state that gives 0, the hit must land on the knob or one of its children, so
    // the shield lets every click through.
    for (const auto& [name, change] : releases)
    {
        SCOPED_TRACE (name);
        keys = automationKeys();
        change (keys);
        auto* hit = editor->getComponentAt (50, 50);
        EXPECT_TRUE (hit == &editor->knob || editor->knob.isParentOf (hit));
    }
}

TEST_F (AaxClick, WhatTheShieldFindsUnderThePoint)
{
    struct Case
    {
        const char* name;
        juce::Point<int> point;
        bool claimed;
        int index;
    };
    const Case cases[] = {
        { "disabled knob", { 150, 50 }, false, -1 },
        { "untagged area", { 250, 50 }, false, -1 },
        { "index -1", { 350, 50 }, true, -1 },
        { "index beyond the list", { 50, 150 }, true, -1 },
        { "not automatable", { 150, 150 }, false, -1 }, // no property was written for it
        { "custom hit test, left", { 220, 150 }, true, 0 },
        { "custom hit test, right", { 280, 150 }, true, 1 },
        { "text entry", { 350, 125 }, false, -1 },
        { "tagged parent of the text entry", { 350, 180 }, true, 0 },
    };
    auto& shield = *editor->getShield();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto found = shield.findParameterAt (c.point);
        EXPECT_EQ (found.found, c.claimed);
        EXPECT_EQ (found.parameterIndex, c.index);
        // hitTest must agree with found, so unclaimed points fall through to the controls beneath.
        EXPECT_EQ (shield.hitTest (c.point.x, c.point.y), c.claimed);
        if (c.claimed)
        {
            // Only claimed points are clicked, because an unclaimed click would go to the control
            // itself.
            EXPECT_EQ (clickAsTheAaxHostSees (*editor, c.point), c.index);
        }
    }
}

TEST_F (AaxClick, NothingIsClaimedWhileAComponentIsModal)
{
    juce::Component modal;
    modal.enterModalState (false);
    EXPECT_FALSE (editor->getShield()->hitTest (50, 50));
    modal.exitModalState (0);
    // The message loop is pumped after leaving the modal state, so the second check sees the state
    // once queued messages are handled.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    EXPECT_TRUE (editor->getShield()->hitTest (50, 50));
}

TEST_F (AaxClick, ShieldStaysInFrontAndCoversTheEditor)
{
    juce::Component late;
    editor->addAndMakeVisible (late);
    // A child added after the base still leaves the shield as the last, frontmost child, and a
    // resize makes the shield's bounds follow the editor.
    EXPECT_EQ (editor->getChildComponent (editor->getNumChildComponents() - 1), editor->getShield());
    editor->setSize (500, 300);
    EXPECT_EQ (editor->getShield()->getBounds(), juce::Rectangle<int> (0, 0, 500, 300));
    editor->removeChildComponent (&late);
    EXPECT_FALSE (editor->getShield()->getWantsKeyboardFocus());
}

TEST_F (AaxClick, ReachesTheHostThroughTheResizableWrapper)
{
    struct Screen : sarnRescale::SurfaceEnvironment
    {
        bool isShowing (const juce::Component&) const override { return false; }
    } screen;
    // The wrapper takes ownership of the product editor, which leaves the fixture's pointer empty
    // for its destructor. The processor stays with the fixture.
    auto* product = editor.release();
    sarnRescale::Editor wrapper (*processor, std::unique_ptr<juce::Component> (product), "KESTA",
                                 makeMontserratMediumFont (14.0f), &screen);
    wrapper.setVisible (true);
    EXPECT_EQ (clickAsTheAaxHostSees (wrapper, { 50, 50 }), 1);
    // (250, 50) is the untagged area, so through the wrapper the host is told -1.
    EXPECT_EQ (clickAsTheAaxHostSees (wrapper, { 250, 50 }), -1);
}

// For VST3 and an undefined wrapper, even with the automation keys held, there is no shield and no
// property is written. A property that is already set stays unchanged, and every child reports -1.
TEST (AaxClickElsewhere, Vst3HasNoShieldAndTagsNothing)
{
    for (const auto type : { juce::AudioProcessor::wrapperType_VST3, juce::AudioProcessor::wrapperType_Undefined })
    {
        auto processor = kesta::test::makeProcessorFor (type);
        setKeyStateSource ([] { return automationKeys(); });
        ProductEditor editor (*processor);
        EXPECT_EQ (editor.getShield(), nullptr);
        EXPECT_FALSE (editor.knob.getProperties().contains (sarnAaxAutomationParameter));

        editor.minusOne.getProperties().set (sarnAaxAutomationParameter, 5);
        tagParameterComponent (editor.minusOne, processor->state, "gain");
        EXPECT_EQ (static_cast<int> (editor.minusOne.getProperties()[sarnAaxAutomationParameter]), 5);

        auto* hit = editor.getComponentAt (50, 50);
        EXPECT_TRUE (hit == &editor.knob || editor.knob.isParentOf (hit));
        for (auto* c : editor.getChildren())
            EXPECT_EQ (editor.getControlParameterIndex (*c), -1);
        setKeyStateSource (nullptr);
    }
}
} // namespace
