// The small set-up steps that the editor's controls share: knob looks and bindings, captions and
// top-bar buttons.
#pragma once

#include "ui/widgets/BarButton.h"
#include "ui/widgets/InteractiveSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

// A holder with no attachment when the state has no such parameter; the knob is also named to the
// AAX host.
std::unique_ptr<SliderAttachment> makeSliderAttachment (juce::AudioProcessorValueTreeState& state,
                                                        const juce::String& parameterID, InteractiveSlider& knob);

// A rotary knob without text box on the parent, with its picture and value-text size.
void setUpKnob (juce::Component& parent, InteractiveSlider& knob, const juce::String& knobType, float textSize);
void setUpPercentDisplay (InteractiveSlider& knob);
void setUpIntegerDisplay (InteractiveSlider& knob);

void setUpBigCaption (juce::Component& parent, juce::Label& label, const juce::String& text);
void setUpSmallLabel (juce::Component& parent, juce::Label& label, const juce::String& text, const juce::Font& font,
                      juce::Colour colour, bool interceptsClicks);

void addTopBarButton (juce::Component& parent, BarButton& button, juce::Button::Listener& listener,
                      bool clickTogglesState);
