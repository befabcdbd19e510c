// Keeps a toggle button and an on/off parameter in step, as the framework's button attachment does.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The framework's attachment shows the value it is sent. A host may send NaN, which the parameter
// ignores while that attachment would show the button off, so the user's next click would seem to do
// nothing: this one always shows the parameter's own value.
class ToggleParameterAttachment : private juce::Button::Listener
{
public:
    ToggleParameterAttachment (juce::RangedAudioParameter& parameterToFollow, juce::Button& buttonToUpdate,
                               juce::UndoManager* undoManager = nullptr);
    ~ToggleParameterAttachment() override;

private:
    void showParameterValue();
    void buttonClicked (juce::Button*) override;

    juce::RangedAudioParameter& parameter;
    juce::Button& button;
    juce::ParameterAttachment attachment;
    bool showing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleParameterAttachment)
};
