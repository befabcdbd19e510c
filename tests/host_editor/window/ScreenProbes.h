// Pictures of the X display and coarse measurements on them, for checking a hosted editor by what it
// really put on screen: the plug-in draws into its own embedded X window, which the host's component
// snapshots cannot see.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "support/ScreenCapture.h"

namespace kesta::test
{
// X's own capture of a screen area (of the root window); a null image when it failed.
inline juce::Image captureScreen (juce::Rectangle<int> area)
{
    return captureWithImport ("-window root -crop " + juce::String (area.getWidth()) + "x" + juce::String (area.getHeight())
                              + "+" + juce::String (area.getX()) + "+" + juce::String (area.getY()) + " +repage");
}

inline float brightness (juce::Colour colour)
{
    return (float) (colour.getRed() + colour.getGreen() + colour.getBlue()) / 3.0f;
}

// Brightness statistics of the pixels of an area (0 to 255).
struct AreaBrightness
{
    float mean = 0.0f, darkest = 255.0f, brightest = 0.0f;
};

inline AreaBrightness measureBrightness (const juce::Image& image, juce::Rectangle<int> area)
{
    AreaBrightness result;
    const auto clipped = area.getIntersection (image.getBounds());
    if (clipped.isEmpty())
        return result;

    double sum = 0.0;
    for (int y = clipped.getY(); y < clipped.getBottom(); ++y)
        for (int x = clipped.getX(); x < clipped.getRight(); ++x)
        {
            const auto b = brightness (image.getPixelAt (x, y));
            sum += b;
            result.darkest = juce::jmin (result.darkest, b);
            result.brightest = juce::jmax (result.brightest, b);
        }
    result.mean = (float) (sum / (double) (clipped.getWidth() * clipped.getHeight()));
    return result;
}

// The average colour of a small square around a point.
inline juce::Colour averageColour (const juce::Image& image, juce::Point<int> centre, int radius = 2)
{
    int r = 0, g = 0, b = 0, n = 0;
    for (int y = centre.y - radius; y <= centre.y + radius; ++y)
        for (int x = centre.x - radius; x <= centre.x + radius; ++x)
            if (image.getBounds().contains (x, y))
            {
                const auto pixel = image.getPixelAt (x, y);
                r += pixel.getRed();
                g += pixel.getGreen();
                b += pixel.getBlue();
                ++n;
            }
    if (n == 0)
        return {};
    return juce::Colour ((juce::uint8) (r / n), (juce::uint8) (g / n), (juce::uint8) (b / n));
}

// The horizontal extent of the pixels of an area that are darker (or, with lighter set, lighter)
// than a threshold: the width of a line of text drawn there. Empty when there are none.
inline juce::Range<int> inkSpan (const juce::Image& image, juce::Rectangle<int> area, float threshold, bool lighter)
{
    int first = -1, last = -1;
    for (int x = area.getX(); x < area.getRight(); ++x)
        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            const auto b = brightness (image.getPixelAt (x, y));
            if (lighter ? b > threshold : b < threshold)
            {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    return first < 0 ? juce::Range<int>() : juce::Range<int> (first, last + 1);
}
} // namespace kesta::test
