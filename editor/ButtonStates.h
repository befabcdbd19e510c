// What the editor's multi-state buttons show: the limiter mode index of the parameter, its text, and
// the fill, text and hover colours of each button state.
#pragma once

#include "ui/widgets/BarButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

struct ButtonColours
{
    juce::uint32 fill;
    juce::uint32 text;
    std::optional<juce::uint32> hover;
};

ButtonColours pinkToggleColours (bool on); // SHORTCUTS, and the information panel's links when off
ButtonColours modeColours (bool on);
ButtonColours clipModeColours (int index); // OFF, SAFE, AGGRO
ButtonColours pedalColours (bool on);      // FILTERS and PH
void applyColours (BarButton& button, const ButtonColours& colours);

// "OFF", "SAFE" or "AGGRO".
juce::String clipModeText (int index);

// The parameter's value in its range, rounded (a choice's index), limited to 0..2; 0 when missing.
int getChoiceIndex (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID);
