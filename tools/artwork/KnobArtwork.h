// Knob images: the editor's look-and-feel turns each one about its centre, so everything here is
// lit evenly all round and the pointer is drawn at 12 o'clock.
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kesta::artwork
{
/** A big character knob, 257 x 257 ARGB: coloured skirt, light face for the value text. */
juce::Image renderBigKnob (juce::Colour skirtColour);

/** A small knob, 128 x 128 ARGB: a light one for dark panels, or a dark one. */
juce::Image renderSmallKnob (bool dark);

} // namespace kesta::artwork
