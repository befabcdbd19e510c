// Small painting helpers shared by the knob and background renderers: soft shadows, radial
// fills and a fixed-seed grain, all deterministic so the committed PNGs can be reproduced.
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kesta::artwork
{
/** Palette shared by the knobs, the background and the meter plate. */
namespace palette
{
    const juce::Colour ink { 0xff161616 }; // the editor's caption colour, used for the logo and pointers
    const juce::Colour blue { 0xff1f9fe3 };
    const juce::Colour green { 0xff3cb97c };
    const juce::Colour yellow { 0xfff4cf00 };
    const juce::Colour pink { 0xffda5cb2 };
    const juce::Colour accent { 0xffd366ac }; // the interface's highlight colour (menus, hover accents)
    const juce::Colour knobFaceCentre { 0xfff8f6f1 };
    const juce::Colour knobFaceEdge { 0xffe2ded6 };
} // namespace palette

/** Paints a blurred copy of the path, offset, in the given colour (pixel coordinates). */
void drawSoftShadow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, int blurRadius,
                     juce::Point<int> offset);

/** Fills a circle with a radial gradient whose stops are given as (fraction of radius, colour). */
void fillRadialDisc (juce::Graphics& g, juce::Point<float> centre, float radius,
                     std::initializer_list<std::pair<double, juce::Colour>> stops);

/** Strokes a circle of the given radius. */
void strokeCircle (juce::Graphics& g, juce::Point<float> centre, float radius, float thickness, juce::Colour colour);

/** Adds a faint, even grain (fixed seed) to an opaque image, so large flat areas do not band. */
void addGrain (juce::Image& image, int amplitude, juce::int64 seed);

} // namespace kesta::artwork
