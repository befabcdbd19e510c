// Shadowed panels: the two styles, the shadow cache keys, the clip to the rounded shape and the blur.
#include "ui/style/ShadowedPanel.h"
#include "ui/style/StackBlur.h"

#include <gtest/gtest.h>

namespace
{
// Tests the panel drawing, its shadow cache and the stack blur underneath it. paintPanel draws one
// panel into a cleared ARGB image, and every draw leaves its shadow images in the global cache
// returned by getShadowCache. The cache is keyed by width, height, corner radius in hundredths,
// blur radius and ARGB colour, and it is never cleared between tests. For that reason the cache
// tests measure growth from a size read first, or look up exact keys with cacheHas. The StackBlur
// tests check its multiplier and shift tables directly, then run the blur on uniform, white and
// single-point images.
juce::Image paintPanel (int imageW, int imageH, juce::Rectangle<float> area, const SarnPanelStyle& style)
{
    juce::Image image (juce::Image::ARGB, imageW, imageH, true);
    juce::Graphics g (image);
    drawShadowedPanel (g, area, style);
    return image;
}

// count on the key is 0 or 1, so this tests only whether the key is present.
bool cacheHas (const ShadowCacheKey& key) { return getShadowCache().count (key) == 1; }

// The fields are given in the order width, height, corner in hundredths, blur radius and colour,
// matching how the tests below read them.
ShadowCacheKey key (int w, int h, int cornerHundredths, int blur, juce::uint32 argb)
{
    return { w, h, cornerHundredths, blur, argb };
}
} // namespace

TEST (PanelStyles, DefaultStyleHasItsFixedColoursAndSizes)
{
    const auto style = makeDefaultPanelStyle();
    EXPECT_EQ (style.farShadow.colour.getARGB(), 0x7A000000u);
    EXPECT_EQ (style.farShadow.blurRadius, 52);
    EXPECT_FLOAT_EQ (style.farShadow.spread, 8.0f);
    EXPECT_FLOAT_EQ (style.farShadow.offsetY, 16.0f);
    EXPECT_EQ (style.nearShadow.colour.getARGB(), 0x3B000000u);
    EXPECT_EQ (style.nearShadow.blurRadius, 32);
    EXPECT_FLOAT_EQ (style.nearShadow.spread, 4.0f);
    EXPECT_FLOAT_EQ (style.nearShadow.offsetY, 5.0f);
    EXPECT_EQ (style.fillTop.getARGB(), 0xDE0F0F12u);
    EXPECT_EQ (style.fillBottom.getARGB(), 0xD1030305u);
    EXPECT_EQ (style.borderColour.getARGB(), 0x33FFFFFFu);
    EXPECT_EQ (style.highlightColour.getARGB(), 0x1AFFFFFFu);
    EXPECT_EQ (style.shadeColour.getARGB(), 0x3D000000u);
    EXPECT_FLOAT_EQ (style.cornerRadius, 18.0f);
    EXPECT_FLOAT_EQ (style.borderWidth, 1.0f);
}

TEST (PanelStyles, AccentStyleIsDerivedFromTheAccentColour)
{
    const auto style = makeAccentPanelStyle (juce::Colour (0xFF8040C0));
    // With the accent colour 0xFF8040C0, the far shadow stays black while the near shadow, both
    // fills, the border, the highlight and the shade each get their own fixed ARGB value.
    EXPECT_EQ (style.farShadow.colour.getARGB(), 0x4C000000u);
    EXPECT_EQ (style.farShadow.blurRadius, 36);
    EXPECT_EQ (style.nearShadow.colour.getARGB(), 0x249864CCu);
    EXPECT_EQ (style.nearShadow.blurRadius, 24);
    EXPECT_FLOAT_EQ (style.nearShadow.spread, 2.0f);
    EXPECT_FLOAT_EQ (style.nearShadow.offsetY, 2.0f);
    EXPECT_EQ (style.fillTop.getARGB(), 0xE6915AC8u);
    EXPECT_EQ (style.fillBottom.getARGB(), 0xD667339Au);
    EXPECT_EQ (style.borderColour.getARGB(), 0x2EFFFFFFu);
    EXPECT_EQ (style.highlightColour.getARGB(), 0x08FFFFFFu);
    EXPECT_EQ (style.shadeColour.getARGB(), 0x2E000000u);
}

TEST (ShadowCache, OnePanelSizeAddsOneEntryPerShadowLayerOnce)
{
    const auto style = makeDefaultPanelStyle();
    // The cache is shared across tests, so only growth from this starting size is checked.
    const auto before = getShadowCache().size();

    paintPanel (300, 200, { 40.0f, 30.0f, 203.0f, 97.0f }, style);
    EXPECT_EQ (getShadowCache().size(), before + 2);
    // The shadow shapes are the panel grown by each layer's spread on every side.
    EXPECT_TRUE (cacheHas (key (219, 113, 1800, 52, 0x7A000000)));
    // Width 203 and height 97 grow by twice the spread: 219 by 113 for the far layer (spread 8)
    // and 211 by 105 for the near layer (spread 4). A corner radius of 18 is keyed as 1800.
    EXPECT_TRUE (cacheHas (key (211, 105, 1800, 32, 0x3B000000)));

    paintPanel (300, 200, { 10.0f, 5.0f, 203.0f, 97.0f }, style);
    // Only the position changes here, and the size stays the same because position is not part of
    // the key.
    EXPECT_EQ (getShadowCache().size(), before + 2);

    paintPanel (300, 200, { 40.0f, 30.0f, 204.0f, 97.0f }, style);
    // A width one pixel larger gives two new keys, one per layer.
    EXPECT_EQ (getShadowCache().size(), before + 4);
}

TEST (ShadowCache, CornerRadiusIsKeyedInHundredths)
{
    auto style = makeDefaultPanelStyle();
    style.cornerRadius = 12.0f;
    paintPanel (300, 200, { 20.0f, 20.0f, 171.0f, 63.0f }, style);
    const auto size = getShadowCache().size();

    style.cornerRadius = 12.004f;
    paintPanel (300, 200, { 20.0f, 20.0f, 171.0f, 63.0f }, style);
    // 12.004 stays at 1200 in hundredths, so it reuses the entries of radius 12 and adds none.
    EXPECT_EQ (getShadowCache().size(), size);
    // 171 by 63 plus twice the far spread of 8 gives 187 by 79.
    EXPECT_TRUE (cacheHas (key (187, 79, 1200, 52, 0x7A000000)));
}

TEST (ShadowCache, TransparentShadowDrawsNoLayer)
{
    auto style = makeDefaultPanelStyle();
    style.farShadow.colour = juce::Colour (0x00000000);
    // This colour is transparent even though its red channel is full, so the skip depends on alpha
    // alone.
    style.nearShadow.colour = juce::Colour (0x00FF0000);
    const auto before = getShadowCache().size();
    paintPanel (300, 200, { 20.0f, 20.0f, 157.0f, 61.0f }, style);
    EXPECT_EQ (getShadowCache().size(), before);
}

TEST (ShadowCache, BlurAbove254KeepsItsRadiusInKeyAndMarginButBlursAt254)
{
    const juce::Colour colour (0x80000000);
    // The arguments are width, height, corner radius, colour and blur radius. The blur radius is
    // 300, above the largest radius the blur accepts.
    const auto& image = getCachedShadowImage (31, 17, 6.0f, colour, 300);
    EXPECT_TRUE (cacheHas (key (31, 17, 600, 300, 0x80000000)));
    ASSERT_EQ (shadowImageMargin (300), 606);
    // The image is the shape plus the margin on each side: 31 + 1212 wide and 17 + 1212 high.
    EXPECT_EQ (image.getWidth(), 31 + 2 * 606);
    EXPECT_EQ (image.getHeight(), 17 + 2 * 606);

    juce::Image expected (juce::Image::ARGB, image.getWidth(), image.getHeight(), true, juce::NativeImageType());
    {
        juce::Graphics g (expected);
        g.setColour (colour);
        g.fillRoundedRectangle ({ 606.0f, 606.0f, 31.0f, 17.0f }, 6.0f);
    }
    // The reference is the same rounded rectangle at the margin offset, blurred at 254, so equal
    // pixels show that the cached image was blurred at 254 rather than 300.
    applyStackBlur (expected, 254);

    // Comparing every seventh pixel in each direction keeps the check over this large image short.
    for (int y = 0; y < image.getHeight(); y += 7)
        for (int x = 0; x < image.getWidth(); x += 7)
            ASSERT_EQ (image.getPixelAt (x, y).getARGB(), expected.getPixelAt (x, y).getARGB()) << x << "," << y;
}

TEST (ShadowCache, BlurBelowTwoUsesTwoForKeyAndPosition)
{
    juce::Image image (juce::Image::ARGB, 120, 120, true);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::black);
        // Blur radius, spread and offset are all zero, and the zero blur is raised to 2.
        drawPanelShadow (g, { 50.0f, 50.0f, 23.0f, 19.0f }, 0.0f, juce::Colour (0xFF000000), 0, 0.0f, 0.0f);
    }
    ASSERT_TRUE (cacheHas (key (23, 19, 0, 2, 0xFF000000)));
    // The margin for radius 2 is 10, so the image is 43 pixels wide.
    EXPECT_EQ (getShadowCache().at (key (23, 19, 0, 2, 0xFF000000)).getWidth(), 23 + 2 * 10);

    // Placed with the 10-pixel margin of radius 2: the core lands on the area, the blur reaches 2 pixels.
    EXPECT_EQ (image.getPixelAt (61, 59).getAlpha(), 255);
    // Pixel 46 lies four pixels left of the area's left edge at 50, beyond the 2-pixel reach of
    // the blur.
    EXPECT_EQ (image.getPixelAt (46, 59).getAlpha(), 0);
    // Row 72 lies three rows below the area's last row, 69, so nothing reaches it.
    EXPECT_EQ (image.getPixelAt (61, 72).getAlpha(), 0);
}

TEST (ShadowedPanel, NothingIsDrawnOutsideTheRoundedRectangle)
{
    const juce::Rectangle<float> area (30.0f, 20.0f, 140.0f, 70.0f);
    // Both panel styles must keep their shadows and fill inside the same rounded outline.
    for (const auto& style : { makeDefaultPanelStyle(), makeAccentPanelStyle (juce::Colour (0xFF8040C0)) })
    {
        const auto image = paintPanel (200, 130, area, style);

        juce::Path shape;
        shape.addRoundedRectangle (area, style.cornerRadius);
        int painted = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto centre = juce::Point<float> (x + 0.5f, y + 0.5f);
                // Pixels touched by the edge may be partly covered by antialiasing.
                juce::Point<float> nearest;
                shape.getNearestPoint (centre, nearest);
                // Pixels whose centre lies within one pixel of the outline are skipped by both
                // checks.
                const bool nearEdge = nearest.getDistanceFrom (centre) < 1.0f;
                if (! shape.contains (centre) && ! nearEdge)
                    ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << "," << y;
                else if (shape.contains (centre) && ! nearEdge)
                    painted += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
            }
        // The area holds 9800 pixels, and after the edge band is skipped more than 8000 must be
        // painted, so the fill really covers the inside.
        EXPECT_GT (painted, 8000);
        // The corner pixel of the bounding rectangle lies outside the rounded corner.
        EXPECT_EQ (image.getPixelAt (30, 20).getAlpha(), 0);
    }
}

TEST (ShadowedPanel, ZeroSizedAreaDrawsNothingButStillCachesItsShadows)
{
    const auto before = getShadowCache().size();
    // Even with zero width and height, the shadow lookups still run before anything is drawn.
    const auto image = paintPanel (50, 50, { 25.0f, 25.0f, 0.0f, 0.0f }, makeAccentPanelStyle (juce::Colour (0xFF102030)));
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0);
    EXPECT_GE (getShadowCache().size(), before + 1);
    // The key is 10 by 10 even though the area is empty, because the far shadow's size comes from
    // its spread alone.
    EXPECT_TRUE (cacheHas (key (10, 10, 1800, 36, 0x4C000000)));
}

TEST (StackBlur, TablesAreThePublishedOnes)
{
    const int firstMultipliers[] = { 512, 512, 456, 512, 328 };
    const int firstShifts[] = { 9, 11, 12, 13, 13 };
    for (int r = 0; r < 5; ++r)
    {
        EXPECT_EQ (getStackBlurMultiplier (r), firstMultipliers[r]);
        // The first five radii are pinned exactly; the loop below checks the whole range.
        EXPECT_EQ (getStackBlurShift (r), firstShifts[r]);
    }
    // Each entry divides a weighted sum of (r + 1)^2 without losing a whole step of 255.
    for (int r = 0; r <= maxStackBlurRadius; ++r)
    {
        const double weight = (r + 1.0) * (r + 1.0);
        const double scale = getStackBlurMultiplier (r) / std::pow (2.0, getStackBlurShift (r));
        EXPECT_GE (scale * weight, 1.0) << r;
        // multiplier / 2^shift times (r + 1)^2 must land in [1, 1 + 1/255). For r = 2, 456 / 4096
        // times 9 is 1.00195, whose excess times 255 is 0.498. For r = 4, 328 / 8192 times 25 is
        // 1.00098.
        EXPECT_LT ((scale * weight - 1.0) * 255.0, 1.0) << r;
    }
}

TEST (StackBlur, UniformImageStaysUnchangedInEveryFormatAndRadius)
{
    struct FormatCase
    {
        juce::Image::PixelFormat format;
        juce::Colour colour;
    };
    const FormatCase formats[] = {
        { juce::Image::ARGB, juce::Colour (0x80402010) },
        { juce::Image::RGB, juce::Colour (0xFF7F3A09) },
        { juce::Image::SingleChannel, juce::Colour (0xC3000000) },
    };
    for (const auto& f : formats)
        for (const int radius : { 1, 2, 17, 254 })
        {
            SCOPED_TRACE (juce::String ((int) f.format) + " radius " + juce::String (radius));
            // The image is not cleared at creation; the clear on the next line sets every pixel.
            juce::Image image (f.format, 37, 23, false);
            image.clear (image.getBounds(), f.colour);
            // The expected value is read back after the clear, so it is the colour as the format
            // stores it, for example the RGB image keeping its full alpha.
            const auto expected = image.getPixelAt (0, 0).getARGB();
            applyStackBlur (image, radius);
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    ASSERT_EQ (image.getPixelAt (x, y).getARGB(), expected) << x << "," << y;
        }
}

TEST (StackBlur, WhiteStaysWhiteAtTheLargestRadius)
{
    juce::Image image (juce::Image::ARGB, 64, 48, false);
    image.clear (image.getBounds(), juce::Colours::white);
    // Because the table scales are never below 1, the largest radius cannot lower the value 255 by
    // truncation.
    applyStackBlur (image, 254);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getARGB(), 0xFFFFFFFFu) << x << "," << y;
}

TEST (StackBlur, SpreadsASinglePointSymmetrically)
{
    juce::Image image (juce::Image::SingleChannel, 21, 21, true);
    image.setPixelAt (10, 10, juce::Colour (0xFF000000));
    applyStackBlur (image, 3);
    const auto alphaAt = [&] (int x, int y) { return image.getPixelAt (x, y).getAlpha(); };
    EXPECT_GT (alphaAt (10, 10), alphaAt (11, 10));
    EXPECT_EQ (alphaAt (9, 10), alphaAt (11, 10));
    EXPECT_EQ (alphaAt (10, 8), alphaAt (10, 12));
    // Column 14 is four pixels from the point, one past radius 3, so it stays empty.
    EXPECT_EQ (alphaAt (14, 10), 0);
}
