// Where a component's coordinates fall on the pixels that a paint call finally fills. At 75 or 150 %
// the edges of the design land between pixels: shapes that must meet without a seam put their
// shared edges on a pixel boundary through this grid.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace sarnRescale
{
class PixelGrid
{
public:
    enum class Rounding
    {
        nearest,
        down,
        up
    };

    // The pixels that g fills while 'painted' paints with it. The top-level component's origin is
    // taken to lie on a pixel boundary, as it does in a window and in a snapshot of a window's content.
    PixelGrid (const juce::Component& painted, juce::Graphics& g);

    // A coordinate of 'space' (the painted component or one of its parents) moved onto a pixel
    // boundary, in the same space; unchanged where the grid cannot be known (a rotated or empty transform).
    float snapX (const juce::Component& space, float x, Rounding rounding = Rounding::nearest) const;
    float snapY (const juce::Component& space, float y, Rounding rounding = Rounding::nearest) const;

    // The largest rectangle of whole pixels inside 'area', in the painted component's coordinates.
    juce::Rectangle<float> pixelsInside (juce::Rectangle<float> area) const;

private:
    // False where the grid cannot be known.
    bool isUsable() const noexcept { return pixelsPerTopUnit > 0.0f; }
    float snap (const juce::Component& space, juce::Point<float> point, bool vertical, Rounding rounding) const;

    const juce::Component& painted;
    const juce::Component* top = nullptr;
    float pixelsPerTopUnit = 0.0f;
};
} // namespace sarnRescale
