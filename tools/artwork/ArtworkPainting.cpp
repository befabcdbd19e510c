// Painting helpers for the artwork renderers.
#include "ArtworkPainting.h"

namespace kesta::artwork
{
void drawSoftShadow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, int blurRadius,
                     juce::Point<int> offset)
{
    juce::DropShadow (colour, blurRadius, offset).drawForPath (g, path);
}

// The first and last stops always form the gradient's centre and rim, whatever positions they
// give. Middle stops are added only when strictly between 0 and 1. The rim lies radius pixels to
// the right of the centre, so the gradient spans exactly the disc.
void fillRadialDisc (juce::Graphics& g, juce::Point<float> centre, float radius,
                     std::initializer_list<std::pair<double, juce::Colour>> stops)
{
    jassert (stops.size() >= 2);
    const auto first = *stops.begin();
    const auto last = *std::prev (stops.end());

    juce::ColourGradient gradient (first.second, centre, last.second, centre.translated (radius, 0.0f), true);

    for (const auto& [position, colour] : stops)
        if (position > 0.0 && position < 1.0)
            gradient.addColour (position, colour);

    g.setGradientFill (gradient);
    g.fillEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre));
}

void strokeCircle (juce::Graphics& g, juce::Point<float> centre, float radius, float thickness, juce::Colour colour)
{
    g.setColour (colour);
    g.drawEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre), thickness);
}

// With amplitude 1, delta is nextInt (3) - 1, one of -1, 0 or 1. Every pixel draws one number,
// even when it is skipped, so a given seed always gives the same grain. The same delta goes to
// red, green and blue, so only brightness changes. Each channel is clamped to 0..255. The pixel is
// written back without an alpha value.
void addGrain (juce::Image& image, int amplitude, juce::int64 seed)
{
    juce::Random random (seed);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

    const auto shift = [] (juce::uint8 channel, int delta)
    { return (juce::uint8) juce::jlimit (0, 255, (int) channel + delta); };

    for (int y = 0; y < pixels.height; ++y)
    {
        for (int x = 0; x < pixels.width; ++x)
        {
            const auto delta = random.nextInt (2 * amplitude + 1) - amplitude;

            if (delta == 0)
                continue;

            const auto colour = pixels.getPixelColour (x, y);
            pixels.setPixelColour (x, y, juce::Colour (shift (colour.getRed(), delta), shift (colour.getGreen(), delta),
                                                       shift (colour.getBlue(), delta)));
        }
    }
}

} // namespace kesta::artwork
