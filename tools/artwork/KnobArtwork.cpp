// Renders the big and small knob images. The editor shows them at half size and turns them about
// their centres, so the lighting is radially symmetric (no light direction that would turn with the
// knob), details are at least a few pixels wide at half size, and the face under the value text is
// kept light and plain.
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

    // The pointer at 12 o'clock: a bar with rounded ends between two radii.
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
    constexpr float bodyRadius = 113.0f;
    constexpr float faceRadius = 84.0f;
    const juce::Point<float> centre (size * 0.5f, size * 0.5f);
    const auto faceFraction = (double) (faceRadius / bodyRadius);

    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);

    drawContactShade (g, centre, bodyRadius, 14.0f, 0.24f);

    // The coloured skirt: a touch lighter at its middle and darker towards both edges, so it reads
    // as a rounded ring from any angle.
    fillRadialDisc (g, centre, bodyRadius,
                    { { 0.0, skirtColour },
                      { faceFraction, skirtColour.darker (0.12f) },
                      { faceFraction + 0.1, skirtColour.brighter (0.12f) },
                      { 0.9, skirtColour },
                      { 1.0, skirtColour.darker (0.45f) } });
    strokeCircle (g, centre, bodyRadius - 1.0f, 2.0f, juce::Colours::black.withAlpha (0.35f));

    // The groove that seats the face, then the face: a light, nearly flat dish for the dark value text.
    strokeCircle (g, centre, faceRadius + 2.0f, 4.0f, skirtColour.darker (0.8f).withAlpha (0.6f));
    fillRadialDisc (g, centre, faceRadius,
                    { { 0.0, palette::knobFaceCentre },
                      { 0.8, palette::knobFaceCentre.interpolatedWith (palette::knobFaceEdge, 0.4f) },
                      { 1.0, palette::knobFaceEdge } });
    strokeCircle (g, centre, faceRadius - 1.5f, 2.0f, juce::Colours::white.withAlpha (0.8f));

    // The pointer runs across the skirt and into the face's rim only, clear of the value text.
    drawPointer (g, centre, 13.0f, faceRadius - 12.0f, bodyRadius - 5.0f, palette::ink);
    return image;
}

juce::Image renderSmallKnob (bool dark)
{
    constexpr int size = 128;
    constexpr float bodyRadius = 58.0f;
    const juce::Point<float> centre (size * 0.5f, size * 0.5f);

    const auto body = dark ? juce::Colour (0xff303030) : juce::Colour (0xfff6f5f1);
    const auto rim = dark ? juce::Colour (0xff121212) : juce::Colour (0xffb9b6ae);
    // On the light knob the pointer is the accent colour, so it never reads as part of the black value text.
    const auto pointer = dark ? juce::Colour (0xfff2f0e9) : palette::accent;

    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);

    drawContactShade (g, centre, bodyRadius, 5.0f, dark ? 0.35f : 0.3f);

    // A flat light top (the value text sits on it) that rounds off into a darker rim.
    fillRadialDisc (g, centre, bodyRadius,
                    { { 0.0, body },
                      { 0.74, body.interpolatedWith (rim, 0.1f) },
                      { 0.9, body.interpolatedWith (rim, 0.5f) },
                      { 1.0, rim } });
    strokeCircle (g, centre, bodyRadius - 1.0f, 2.0f, juce::Colours::black.withAlpha (dark ? 0.6f : 0.45f));

    drawPointer (g, centre, 10.0f, 36.0f, bodyRadius - 4.0f, pointer);
    return image;
}

} // namespace kesta::artwork
