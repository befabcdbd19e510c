// The editor background: the 752 x 384 design drawn at twice its size, with the ground for the
// top bar, the logo, the four big knobs and their captions, the level meter and the size button.
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kesta::artwork
{
/** Renders the 1504 x 768 RGB background; the logo is set in the given typeface. */
juce::Image renderBackground (juce::Typeface::Ptr logoTypeface, juce::Typeface::Ptr labelTypeface);

} // namespace kesta::artwork
