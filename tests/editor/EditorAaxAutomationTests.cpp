// The AAX automation click on the real editor: under the AAX wrapper a Ctrl + Windows-key click on a
// control names that control's parameter to the host through the resizable wrapper; other clicks and
// other plug-in formats are untouched.
#include "editor/KestaAudioProcessorEditor.h"
#include "editor/EditorTestAccess.h"
#include "ui/UiTestHelpers.h"
#include "ui/rescale/RescaleEditor.h"

#include <gtest/gtest.h>

namespace
{
std::unique_ptr<KestaAudioProcessor> makeProcessorFor (juce::AudioProcessor::WrapperType type)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    auto processor = std::make_unique<KestaAudioProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

kesta::platform::KeyState automationKeys()
{
    kesta::platform::KeyState keys;
    keys.ctrl = true;
    keys.leftWindows = true;
    keys.leftButton = true;
    return keys;
}

struct EditorUnderAax : ::testing::Test
{
    std::unique_ptr<KestaAudioProcessor> processor = makeProcessorFor (juce::AudioProcessor::wrapperType_AAX);
    std::unique_ptr<juce::AudioProcessorEditor> wrapper { processor->createEditor() };
    KestaAudioProcessorEditor& editor =
        dynamic_cast<KestaAudioProcessorEditor&> (*dynamic_cast<sarnRescale::Editor&> (*wrapper).getSurface().getContent());

    EditorUnderAax()
    {
        sarnAaxAutomation::setKeyStateSource ([] { return automationKeys(); });
        wrapper->setVisible (true);
    }
    ~EditorUnderAax() override
    {
        wrapper.reset();
        sarnAaxAutomation::setKeyStateSource (nullptr);
    }

    // The wrapper may show the editor scaled (no screen here to size it for).
    juce::Point<int> wrapperPoint (juce::Point<int> editorPoint) const
    {
        return wrapper->getLocalPoint (&editor, editorPoint.toFloat()).roundToInt();
    }

    int indexOf (const char* parameterID) const { return processor->apvts.getParameter (parameterID)->getParameterIndex(); }

    // What the AAX client does: the press goes to the component under the mouse, then the host asks
    // the top-level editor for that component's parameter.
    int clickAsTheAaxHostSees (juce::Point<int> editorPoint)
    {
        const auto point = wrapperPoint (editorPoint);
        auto* target = wrapper->getComponentAt (point);
        if (target == nullptr)
            return -2;
        const auto local = target->getLocalPoint (wrapper.get(), point).toFloat();
        target->mouseDown (kesta::test::makeMouseEvent (*target, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), local));
        return wrapper->getControlParameterIndex (*target);
    }
};
TEST_F (EditorUnderAax, EachTaggedControlNamesItsParameter)
{
    // The advanced panel's controls count only while the panel is open (it then covers part of MIX).
    KestaEditorTestAccess::advancedButton (editor).setToggleState (true, juce::sendNotificationSync);

    struct Case
    {
        const char* parameterID;
        juce::Point<int> point; // editor coordinates, 100 %
    };
    const Case cases[] = {
        { "slam", { 112, 208 } },
        { "attitude", { 256, 208 } },
        { "sculpt", { 400, 208 } },
        { "mix", { 490, 208 } },
        { "bypassOn", { 679, 32 } },
        { "clipMode", { 504 + 120, 72 + 40 } },
        { "wetPolarity", { 504 + 86, 72 + 80 } },
        { "msDelayForPhase", { 504 + 154, 72 + 80 } },
        { "filterPosition", { 504 + 120, 72 + 120 } },
        { "outLowCutFreq", { 504 + 48, 72 + 184 } },
        { "outputGain", { 504 + 120, 72 + 184 } },
        { "outHighCutFreq", { 504 + 192, 72 + 184 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.parameterID);
        EXPECT_EQ (clickAsTheAaxHostSees (c.point), indexOf (c.parameterID));
    }
}

TEST_F (EditorUnderAax, ControlsWithoutAParameterAndPlainClicksAreNotClaimed)
{
    // The preset display and the slot buttons stand for no parameter: the click reaches them.
    for (const auto point : { juce::Point<int> (344, 32), juce::Point<int> (545, 32) })
    {
        auto* hit = wrapper->getComponentAt (wrapperPoint (point));
        EXPECT_NE (dynamic_cast<BarButton*> (hit), nullptr);
    }

    sarnAaxAutomation::setKeyStateSource ([] {
        auto keys = automationKeys();
        keys.leftWindows = false; // a plain Ctrl click
        return keys;
    });
    EXPECT_EQ (wrapper->getComponentAt (wrapperPoint ({ 112, 208 })), &KestaEditorTestAccess::slamKnob (editor));
}

TEST (EditorOutsideAax, HasNoShieldAndNamesNothing)
{
    sarnAaxAutomation::setKeyStateSource ([] { return automationKeys(); });
    auto processor = makeProcessorFor (juce::AudioProcessor::wrapperType_VST3);
    std::unique_ptr<juce::AudioProcessorEditor> wrapper (processor->createEditor());
    auto& editor = dynamic_cast<KestaAudioProcessorEditor&> (*dynamic_cast<sarnRescale::Editor&> (*wrapper).getSurface().getContent());

    EXPECT_EQ (editor.getShield(), nullptr);
    auto& slam = KestaEditorTestAccess::slamKnob (editor);
    EXPECT_FALSE (slam.getProperties().contains (sarnAaxAutomation::sarnAaxAutomationParameter));
    EXPECT_EQ (wrapper->getControlParameterIndex (slam), -1);

    wrapper.reset();
    sarnAaxAutomation::setKeyStateSource (nullptr);
}
} // namespace
