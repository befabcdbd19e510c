// The pixel grid of a paint call, found from the component tree and the context's pixel scale.
#include "ui/rescale/PixelGrid.h"

#include <cmath>

namespace sarnRescale
{
PixelGrid::PixelGrid (const juce::Component& paintedComponent, juce::Graphics& g)
    : painted (paintedComponent), top (paintedComponent.getTopLevelComponent())
{
    const auto origin = top->getLocalPoint (&painted, juce::Point<float>());
    const auto alongX = top->getLocalPoint (&painted, juce::Point<float> (1.0f, 0.0f)) - origin;
    const auto alongY = top->getLocalPoint (&painted, juce::Point<float> (0.0f, 1.0f)) - origin;
    if (alongX.x <= 0.0f || alongY.y <= 0.0f || alongX.y != 0.0f || alongY.x != 0.0f)
        return;

    // The context's scale holds every transform down to the painted component and the display's
    // own scale; the tree holds the same transforms, so what remains is the display's.
    const auto pixelsPerUnit = g.getInternalContext().getPhysicalPixelScaleFactor();
    pixelsPerTopUnit = pixelsPerUnit / std::sqrt (alongX.x * alongY.y);
}

float PixelGrid::snap (const juce::Component& space, juce::Point<float> point, bool vertical, Rounding rounding) const
{
    auto onTop = top->getLocalPoint (&space, point);
    auto& coordinate = vertical ? onTop.y : onTop.x;

    auto pixels = coordinate * pixelsPerTopUnit;
    // A boundary computed a rounding error away from a whole pixel is that pixel's.
    if (const auto whole = std::round (pixels); std::abs (pixels - whole) < 1.0e-3f)
        pixels = whole;

    switch (rounding)
    {
        case Rounding::nearest: pixels = std::floor (pixels + 0.5f); break;
        case Rounding::down: pixels = std::floor (pixels); break;
        case Rounding::up: pixels = std::ceil (pixels); break;
    }

    coordinate = pixels / pixelsPerTopUnit;
    const auto back = space.getLocalPoint (top, onTop);
    return vertical ? back.y : back.x;
}

float PixelGrid::snapX (const juce::Component& space, float x, Rounding rounding) const
{
    return isUsable() ? snap (space, { x, 0.0f }, false, rounding) : x;
}

float PixelGrid::snapY (const juce::Component& space, float y, Rounding rounding) const
{
    return isUsable() ? snap (space, { 0.0f, y }, true, rounding) : y;
}

juce::Rectangle<float> PixelGrid::pixelsInside (juce::Rectangle<float> area) const
{
    const auto left = snapX (painted, area.getX(), Rounding::up);
    const auto right = snapX (painted, area.getRight(), Rounding::down);
    const auto topEdge = snapY (painted, area.getY(), Rounding::up);
    const auto bottom = snapY (painted, area.getBottom(), Rounding::down);
    if (right <= left || bottom <= topEdge)
        return {};
    return juce::Rectangle<float>::leftTopRightBottom (left, topEdge, right, bottom);
}
} // namespace sarnRescale
