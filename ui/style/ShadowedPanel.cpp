// The shadowed panel painter, its two styles and the process-wide shadow cache.
#include "ui/style/ShadowedPanel.h"

#include "ui/style/StackBlur.h"

#include <cmath>

namespace
{
// Ties to even, as the panel geometry is specified.
int roundHalfEven (double value) { return static_cast<int> (std::nearbyint (value)); }

// std::map keeps each image at a fixed address across later inserts, so getCachedShadowImage can
// hand out references.
std::map<ShadowCacheKey, juce::Image>& shadowCache()
{
    // Made once and never freed: the images stay valid to the end of the process.
    static auto* cache = new std::map<ShadowCacheKey, juce::Image>();
    return *cache;
}
} // namespace

SarnPanelStyle makeDefaultPanelStyle()
{
    SarnPanelStyle style;
    // The far shadow is darker, wider and lower than the near one; cornerRadius is not set here
    // and keeps the struct's own value.
    style.farShadow = { juce::Colour (0x7A000000), 52, 8.0f, 16.0f };
    style.nearShadow = { juce::Colour (0x3B000000), 32, 4.0f, 5.0f };
    style.fillTop = juce::Colour::fromFloatRGBA (0.06f, 0.06f, 0.07f, 0.87f);
    style.fillBottom = juce::Colour::fromFloatRGBA (0.01f, 0.01f, 0.02f, 0.82f);
    style.borderColour = juce::Colour (0x33FFFFFF);
    style.highlightColour = juce::Colour (0x1AFFFFFF);
    style.shadeColour = juce::Colour (0x3D000000);
    return style;
}

SarnPanelStyle makeAccentPanelStyle (juce::Colour accent)
{
    SarnPanelStyle style;
    style.farShadow = { juce::Colour (0x4C000000), 36, 5.0f, 10.0f };
    // The near shadow takes the accent's tint, so the accent style's glow follows the accent
    // colour.
    style.nearShadow = { accent.brighter (0.24f).withAlpha (static_cast<juce::uint8> (0x24)), 24, 2.0f, 2.0f };
    style.fillTop = accent.brighter (0.16f).withAlpha (static_cast<juce::uint8> (0xE6));
    style.fillBottom = accent.darker (0.24f).withAlpha (static_cast<juce::uint8> (0xD6));
    style.borderColour = juce::Colour (0x2EFFFFFF);
    style.highlightColour = juce::Colour (0x08FFFFFF);
    style.shadeColour = juce::Colour (0x2E000000);
    return style;
}

// The image margin on each side: a blur of 52 gives 110, and a blur of 0 or below gives the
// minimum 6.
int shadowImageMargin (int blurRadius) noexcept { return juce::jmax (2 * blurRadius + 6, 6); }

ShadowCacheKey makeShadowCacheKey (int width, int height, float cornerRadius, juce::Colour colour, int blurRadius)
{
    // Width and height are at least 1 and the blur at least 2; the radius is kept in hundredths
    // with ties to even, so 12.0 becomes 1200 and 12.345 becomes 1234, and radii closer than that
    // share one image.
    return { juce::jmax (width, 1), juce::jmax (height, 1), roundHalfEven (cornerRadius * 100.0),
             juce::jmax (blurRadius, 2), colour.getARGB() };
}

juce::Image renderShadowImage (int width, int height, float cornerRadius, juce::Colour colour, int blurRadius)
{
    const int pad = shadowImageMargin (blurRadius);
    // The image is cleared to transparent and large enough for the blur to spread: 100 by 50 with
    // a blur of 32 gives a margin of 70 and a 240 by 190 image.
    juce::Image image (juce::Image::ARGB, width + 2 * pad, height + 2 * pad, true,
                       juce::NativeImageType());
    {
        juce::Graphics g (image);
        g.setColour (colour);
        g.fillRoundedRectangle (juce::Rectangle<float> (static_cast<float> (pad), static_cast<float> (pad),
                                                        static_cast<float> (width), static_cast<float> (height)),
                                cornerRadius);
    }

    // The key and the margin keep the requested radius; the blur stops at the end of the tables.
    if (image.isValid() && blurRadius > 0)
        applyStackBlur (image, juce::jlimit (2, maxStackBlurRadius, blurRadius));

    return image;
}

const juce::Image& getCachedShadowImage (int width, int height, float cornerRadius, juce::Colour colour,
                                         int blurRadius)
{
    const auto key = makeShadowCacheKey (width, height, cornerRadius, colour, blurRadius);
    auto& cache = shadowCache();

    if (auto found = cache.find (key); found != cache.end())
        return found->second;

    // The image is rendered from the key's values, so the cached shadow matches the key, including
    // its rounded radius.
    auto image = renderShadowImage (key.width, key.height, static_cast<float> (key.cornerHundredths) / 100.0f,
                                    colour, key.blurRadius);
    // The rendered image is stored and kept for the rest of the process.
    return cache.emplace (key, std::move (image)).first->second;
}

const std::map<ShadowCacheKey, juce::Image>& getShadowCache() { return shadowCache(); }

void drawPanelShadow (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, juce::Colour colour,
                      int blurRadius, float spread, float offsetY)
{
    // A fully transparent shadow is skipped before it makes a cache entry.
    if (colour.getAlpha() == 0)
        return;

    const double x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    // The spread grows the shape on every side: a 200 by 100 area with a spread of 8 gives a 216
    // by 116 shadow.
    const int shadowWidth = juce::jmax (roundHalfEven (juce::jmax (w + 2.0 * spread, 0.0)), 1);
    const int shadowHeight = juce::jmax (roundHalfEven (juce::jmax (h + 2.0 * spread, 0.0)), 1);
    // The blur is raised to 2 here as well, so the margin computed matches the one inside the
    // cached image.
    const int blur = juce::jmax (blurRadius, 2);
    const int pad = shadowImageMargin (blur);

    const auto& image = getCachedShadowImage (shadowWidth, shadowHeight, cornerRadius, colour, blur);

    // Subtracting the margin lines the shape in the image up with the spread area: x of 10, spread
    // 8 and margin 110 give -108.
    const int px = roundHalfEven (x - spread) - pad;
    const int py = roundHalfEven (y - spread + offsetY) - pad;

    // The true argument fills the image's alpha with the current brush, so its pixels act as a
    // mask.
    if (image.isValid() && ! g.getClipBounds().isEmpty())
        g.drawImageTransformed (image,
                                juce::AffineTransform::translation (static_cast<float> (px), static_cast<float> (py)),
                                true);
}

void drawShadowedPanel (juce::Graphics& g, juce::Rectangle<float> area, const SarnPanelStyle& style)
{
    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const float r = style.cornerRadius;

    juce::Path shape;
    shape.addRoundedRectangle (x, y, w, h, r, r, true, true, true, true);
    shape.setUsingNonZeroWinding (true);

    // The saved state restores the clip and fill after the panel, so the caller's graphics context
    // is unchanged.
    const juce::Graphics::ScopedSaveState saved (g);
    // Everything below, shadows included, appears only inside the panel's rounded outline.
    g.reduceClipRegion (shape);

    // No colour is set before the shadows: they are drawn with the brush the caller left current.
    for (const auto* shadow : { &style.farShadow, &style.nearShadow })
        drawPanelShadow (g, area, r, shadow->colour, shadow->blurRadius, shadow->spread, shadow->offsetY);

    // A vertical gradient from fillTop at the top edge to fillBottom at the bottom edge.
    g.setGradientFill (juce::ColourGradient (style.fillTop, x, y, style.fillBottom, x, y + h, false));
    g.fillRoundedRectangle (area, r);

    // The highlight and shade sit 1.5 pixels inside the edges, under the border.
    const float x1 = x + 1.5f, y1 = y + 1.5f;
    const float w1 = juce::jmax (w - 3.0f, 0.0f), h1 = juce::jmax (h - 3.0f, 0.0f);
    const float cx = x1 + w1 / 2.0f;

    // For a height of 100 the inner height is 97, the highlight fades out over the top 46 pixels
    // and the shade fades in over the bottom 52, starting at y + 46.5.
    const float highlightHeight = juce::jmin (h1, 0.46f * h);
    g.setGradientFill (juce::ColourGradient (style.highlightColour, cx, y1, style.highlightColour.withAlpha (0.0f),
                                             cx, y1 + highlightHeight, false));
    g.fillRect (juce::Rectangle<float> (x1, y1, w1, highlightHeight));

    const float shadeHeight = juce::jmin (h1, 0.52f * h);
    const float shadeTop = y1 + h1 - shadeHeight;
    g.setGradientFill (juce::ColourGradient (style.shadeColour.withAlpha (0.0f), cx, shadeTop, style.shadeColour, cx,
                                             shadeTop + shadeHeight, false));
    g.fillRect (juce::Rectangle<float> (x1, shadeTop, w1, shadeHeight));

    g.setColour (style.borderColour);
    // The half-pixel inset places the border on pixel centres; the sizes never go below zero.
    g.drawRoundedRectangle (x + 0.5f, y + 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), r,
                            style.borderWidth);
}
