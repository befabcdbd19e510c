// Small helpers shared by the toolkit tests: painting a component into an image, reading pixels,
// making mouse events for handlers that are called directly, and finding seams between joined shapes.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kesta::test
{
inline juce::Image paintComponent (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()),
                       true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}

inline juce::uint32 argbAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getARGB();
}

inline juce::MouseEvent makeMouseEvent (juce::Component& component, juce::ModifierKeys mods,
                                        juce::Point<float> position = { 5.0f, 5.0f })
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
                             now, position, now, 1, false);
}

// Where two images differ most (e.g. a button painted with and without text): the colour of the
// most changed pixel in `withText`, which is a pixel fully covered by a glyph.
inline juce::Colour mostChangedPixel (const juce::Image& without, const juce::Image& withText)
{
    int best = -1;
    juce::Colour found;
    for (int y = 0; y < withText.getHeight(); ++y)
        for (int x = 0; x < withText.getWidth(); ++x)
        {
            const auto a = without.getPixelAt (x, y), b = withText.getPixelAt (x, y);
            const int d = std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
                          + std::abs (a.getBlue() - b.getBlue());
            if (d > best)
            {
                best = d;
                found = b;
            }
        }
    return found;
}

// Where on a picture a joined pair does not read as one: the lines of pixels across the pair's shared
// edge (the lines of 'along') that do not keep, across it, the colour they have 'reach' before it.
inline juce::StringArray seamsAcross (const juce::Image& picture, const juce::String& pair, float edge,
                                      bool edgeIsVertical, juce::Range<int> along, float reach)
{
    juce::StringArray seams;
    const auto before = juce::roundToInt (edge - reach), after = juce::roundToInt (edge + reach);
    for (auto line = along.getStart(); line < along.getEnd(); ++line)
    {
        const auto pixel = [&] (int across) {
            return edgeIsVertical ? picture.getPixelAt (across, line) : picture.getPixelAt (line, across);
        };
        const auto expected = pixel (before);
        for (auto across = before + 1; across <= after; ++across)
        {
            const auto shown = pixel (across);
            if (std::abs (shown.getRed() - expected.getRed()) > 3 || std::abs (shown.getGreen() - expected.getGreen()) > 3
                || std::abs (shown.getBlue() - expected.getBlue()) > 3)
            {
                seams.add (pair + ": " + shown.toDisplayString (false) + " at " + juce::String (across) + " across line "
                           + juce::String (line) + ", " + expected.toDisplayString (false) + " beside it");
                break;
            }
        }
    }
    return seams;
}
} // namespace kesta::test
