// The toggle-button attachment that shows the parameter's own value.
#include "ui/widgets/ToggleParameterAttachment.h"

ToggleParameterAttachment::ToggleParameterAttachment (juce::RangedAudioParameter& parameterToFollow,
                                                      juce::Button& buttonToUpdate, juce::UndoManager* undoManager)
    : parameter (parameterToFollow),
      button (buttonToUpdate),
      attachment (parameterToFollow, [this] (float) { showParameterValue(); }, undoManager)
{
    // The initial update shows the parameter's state before the button listener is added, so this
    // first update cannot write back.
    attachment.sendInitialUpdate();
    button.addListener (this);
}

ToggleParameterAttachment::~ToggleParameterAttachment() { button.removeListener (this); }

void ToggleParameterAttachment::showParameterValue()
{
    // While showing is true, buttonClicked ignores the click that setToggleState sends, so showing
    // a value never writes it back as a new gesture.
    const juce::ScopedValueSetter<bool> whileShowing (showing, true);
    // The parameter itself is read instead of the callback's argument; 0.5 and above counts as on.
    button.setToggleState (parameter.getValue() >= 0.5f, juce::sendNotificationSync);
}

void ToggleParameterAttachment::buttonClicked (juce::Button*)
{
    if (! showing)
        attachment.setValueAsCompleteGesture (button.getToggleState() ? 1.0f : 0.0f);
}
