// The painter of every floating surface (panels, dialogs, preset browser): two soft shadow layers,
// a vertical gradient, a top gloss, a bottom shade and a thin border, all inside a rounded rectangle.
// Shadow images are blurred once per process and kept in a cache that only grows.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <tuple>

struct PanelShadow
{
    juce::Colour colour;  // its alpha sets the shadow's strength
    int blurRadius = 0;   // Stack Blur radius in pixels
    float spread = 0.0f;  // how far the shadow shape extends beyond the panel on each side
    float offsetY = 0.0f; // downward shift of the shadow shape
};

struct SarnPanelStyle
{
    PanelShadow farShadow { juce::Colour(), 52, 8.0f, 16.0f };
    PanelShadow nearShadow { juce::Colour(), 28, 2.0f, 3.0f };
    juce::Colour fillTop;
    juce::Colour fillBottom;
    juce::Colour borderColour;
    juce::Colour highlightColour;
    juce::Colour shadeColour;
    float cornerRadius = 18.0f;
    float borderWidth = 1.0f;
};

SarnPanelStyle makeDefaultPanelStyle();
SarnPanelStyle makeAccentPanelStyle (juce::Colour accent);

void drawShadowedPanel (juce::Graphics& g, juce::Rectangle<float> area, const SarnPanelStyle& style);

// One shadow layer, drawn as an alpha mask with the context's current brush.
void drawPanelShadow (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, juce::Colour colour,
                      int blurRadius, float spread, float offsetY);

struct ShadowCacheKey
{
    int width = 0;
    int height = 0;
    int cornerHundredths = 0;
    int blurRadius = 0;
    juce::uint32 argb = 0;

    bool operator< (const ShadowCacheKey& other) const noexcept
    {
        // The colour compares as a signed 32-bit number, like the other fields.
        return std::make_tuple (width, height, cornerHundredths, blurRadius, static_cast<juce::int32> (argb))
               < std::make_tuple (other.width, other.height, other.cornerHundredths, other.blurRadius,
                                  static_cast<juce::int32> (other.argb));
    }
};

ShadowCacheKey makeShadowCacheKey (int width, int height, float cornerRadius, juce::Colour colour, int blurRadius);

// Message thread only; the returned image lives as long as the process.
const juce::Image& getCachedShadowImage (int width, int height, float cornerRadius, juce::Colour colour,
                                         int blurRadius);
juce::Image renderShadowImage (int width, int height, float cornerRadius, juce::Colour colour, int blurRadius);

// The margin around a shadow's core in its image.
int shadowImageMargin (int blurRadius) noexcept;

// Read access for tests and diagnostics.
const std::map<ShadowCacheKey, juce::Image>& getShadowCache();
