// Stack Blur (Mario Klingemann's algorithm) applied in place to every channel of an image.
#pragma once

#include <juce_graphics/juce_graphics.h>

// The largest radius the published multiplier and shift tables cover.
inline constexpr int maxStackBlurRadius = 254;

// Blurs single-channel, RGB and ARGB images in place; the radius is limited to 1..254 and a radius
// below 1 changes nothing.
void applyStackBlur (juce::Image& image, int radius);

// The published tables, indexed by radius (exposed for tests).
int getStackBlurMultiplier (int radius) noexcept;
int getStackBlurShift (int radius) noexcept;
