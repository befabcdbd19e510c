// Mouse and wheel events made up for calling a component's handlers directly in headless tests.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testmouse
{
// The event has the component as both its target and its originator, and uses the same time for
// the event and the press. It counts as dragged whenever the position differs from the press
// position.
inline juce::MouseEvent event (juce::Component& component, juce::Point<float> position,
                               juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier,
                               juce::Point<float> downPosition = {}, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now, downPosition, now,
                             clicks, position != downPosition);
}

// Extra flags such as Shift or Alt are ORed onto the left button.
inline juce::ModifierKeys left (int extraFlags = 0)
{
    return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | extraFlags);
}

// Builds one discrete vertical notch. The reversed flag lets tests check inverted scrolling with
// the same delta sign.
inline juce::MouseWheelDetails notch (float deltaY, bool reversed = false)
{
    juce::MouseWheelDetails wheel;
    wheel.deltaX = 0.0f;
    wheel.deltaY = deltaY;
    wheel.isReversed = reversed;
    wheel.isSmooth = false;
    wheel.isInertial = false;
    return wheel;
}
} // namespace testmouse
