// Renders the big and small knob images.
#include "KnobArtwork.h"

#include "ArtworkPainting.h"

namespace kesta::artwork
{
namespace
{
    // A soft ring of shade just outside the body; even all round, so it survives the rotation.
    void drawContactShade (juce::Graphics& g, juce::Point<float> centre, float bodyRadius, float spread, float alpha)
    {
        const auto outer = bodyRadius + spread;
        const auto inner = (bodyRadius - 2.0f) / outer;
        fillRadialDisc (g, centre, outer,
                        { { 0.0, juce::Colours::black.withAlpha (alpha) },
                          { inner, juce::Colours::black.withAlpha (alpha) },
                          { inner + (1.0 - inner) * 0.35, juce::Colours::black.withAlpha (alpha * 0.35f) },
                          { 1.0, juce::Colours::transparentBlack } });
    }

    void drawPointer (juce::Graphics& g, juce::Point<float> centre, float width, float fromRadius, float toRadius,
                      juce::Colour colour)
    {
        g.setColour (colour);
        g.fillRoundedRectangle (juce::Rectangle<float> (centre.x - width * 0.5f, centre.y - toRadius, width,
                                                        toRadius - fromRadius),
                                width * 0.5f);
    }
} // namespace

juce::Image renderBigKnob (juce::Colour skirtColour)
{
    constexpr int size = 257;
    constexpr float bodyRadius = 112.0f;
    constexpr float faceRadius = 80.0f;
    const juce::Point<float> centre (size * 0.5f, size * 0.5f);
    const auto faceFraction = (double) (faceRadius / bodyRadius);

    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);

    drawContactShade (g, centre, bodyRadius, 14.0f, 0.22f);

    fillRadialDisc (g, centre, bodyRadius,
                    { { 0.0, skirtColour },
                      { faceFraction, skirtColour.brighter (0.28f) },
                      { faceFraction + 0.08, skirtColour.brighter (0.1f) },
                      { 0.9, skirtColour },
                      { 1.0, skirtColour.darker (0.35f) } });
    strokeCircle (g, centre, bodyRadius - 1.0f, 2.0f, juce::Colours::black.withAlpha (0.3f));
    strokeCircle (g, centre, bodyRadius - 4.0f, 2.0f, juce::Colours::white.withAlpha (0.2f));

    // The groove that seats the face in the skirt, then the face with a slight dish and a light lip.
    strokeCircle (g, centre, faceRadius + 1.5f, 3.5f, skirtColour.darker (0.7f).withAlpha (0.55f));
    fillRadialDisc (g, centre, faceRadius,
                    { { 0.0, palette::knobFaceCentre },
                      { 0.75, palette::knobFaceCentre.interpolatedWith (palette::knobFaceEdge, 0.45f) },
                      { 1.0, palette::knobFaceEdge } });
    strokeCircle (g, centre, faceRadius - 1.25f, 1.5f, juce::Colours::white.withAlpha (0.75f));

    drawPointer (g, centre, 10.0f, 60.0f, 106.0f, palette::ink);
    return image;
}

juce::Image renderSmallKnob (bool dark)
{
    constexpr int size = 128;
    constexpr float bodyRadius = 56.0f;
    const juce::Point<float> centre (size * 0.5f, size * 0.5f);

    const auto body = dark ? juce::Colour (0xff2e2e2e) : juce::Colour (0xfff3f3f1);
    const auto rim = dark ? juce::Colour (0xff141414) : juce::Colour (0xffbdbdb8);
    const auto pointer = dark ? juce::Colour (0xfff2f0e9) : palette::ink;

    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);

    drawContactShade (g, centre, bodyRadius, 7.0f, dark ? 0.3f : 0.25f);

    fillRadialDisc (g, centre, bodyRadius,
                    { { 0.0, body },
                      { 0.72, body.interpolatedWith (rim, 0.12f) },
                      { 0.9, body.interpolatedWith (rim, 0.45f) },
                      { 1.0, rim } });
    strokeCircle (g, centre, bodyRadius - 0.75f, 1.5f, juce::Colours::black.withAlpha (dark ? 0.5f : 0.35f));
    strokeCircle (g, centre, bodyRadius * 0.74f, 1.5f,
                  dark ? juce::Colours::white.withAlpha (0.07f) : juce::Colours::black.withAlpha (0.07f));

    drawPointer (g, centre, 6.0f, 26.0f, 52.0f, pointer);
    return image;
}

} // namespace kesta::artwork
