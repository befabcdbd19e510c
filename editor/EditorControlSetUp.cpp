// The editor's shared control set-up steps.
#include "editor/EditorControlSetUp.h"

#include "ui/aax_automation/AaxAutomation.h"
#include "ui/style/Fonts.h"

std::unique_ptr<SliderAttachment> makeSliderAttachment (juce::AudioProcessorValueTreeState& state,
                                                        const juce::String& parameterID, InteractiveSlider& knob)
{
    // Returns an empty pointer instead of building an attachment for a missing parameter; the knob
    // then stays unbound and is not tagged for automation.
    if (state.getParameter (parameterID) == nullptr)
        return {};

    auto attachment = std::make_unique<SliderAttachment> (state, parameterID, knob);
    // Tagging happens only after the attachment exists, so only bound knobs are named to the host.
    sarnAaxAutomation::tagParameterComponent (knob, state, parameterID);
    return attachment;
}

void setUpKnob (juce::Component& parent, InteractiveSlider& knob, const juce::String& knobType, float textSize)
{
    parent.addAndMakeVisible (knob);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.getProperties().set ("knob_type", knobType);
    knob.valueFontHeight = textSize;
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
}

void setUpPercentDisplay (InteractiveSlider& knob)
{
    // Both flags are written in each display set-up, so a knob can be switched between percent and
    // integer display and never keeps a stale flag.
    knob.setNumDecimalPlacesToDisplay (0);
    knob.setTextValueSuffix ("%");
    knob.getProperties().set ("integerDisplay", true);
    knob.getProperties().set ("percentDisplay", true);
}

void setUpIntegerDisplay (InteractiveSlider& knob)
{
    knob.setNumDecimalPlacesToDisplay (0);
    // Clears any earlier suffix, such as the "%" that setUpPercentDisplay sets.
    knob.setTextValueSuffix ({});
    knob.getProperties().set ("integerDisplay", true);
    knob.getProperties().set ("percentDisplay", false);
}

void setUpBigCaption (juce::Component& parent, juce::Label& label, const juce::String& text)
{
    // Big captions pass false for interceptsClicks, so clicks on them reach whatever lies beneath.
    setUpSmallLabel (parent, label, text, makeJostFont (26.0f), juce::Colour (0xFF161616), false);
}

void setUpSmallLabel (juce::Component& parent, juce::Label& label, const juce::String& text, const juce::Font& font,
                      juce::Colour colour, bool interceptsClicks)
{
    parent.addAndMakeVisible (label);
    label.setText (text, juce::dontSendNotification);
    label.setFont (font);
    label.setColour (juce::Label::textColourId, colour);
    label.setJustificationType (juce::Justification::centred);
    // With interceptsClicks true the label keeps its default click handling; nothing is switched
    // back on here.
    if (! interceptsClicks)
        label.setInterceptsMouseClicks (false, false);
}

void addTopBarButton (juce::Component& parent, BarButton& button, juce::Button::Listener& listener,
                      bool clickTogglesState)
{
    parent.addAndMakeVisible (button);
    button.addListener (&listener);
    // Only ever turns toggling on; false leaves the button's existing setting untouched.
    if (clickTogglesState)
        button.setClickingTogglesState (true);
}
