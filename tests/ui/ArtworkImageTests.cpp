// The embedded artwork: sizes and pixel formats the look-and-feel and the editor expect, and the
// properties the knobs need because they are turned (even lighting, one pointer at 12 o'clock, a
// light face under the dark value text) and the ground the editor lays its controls on.
#include "KestaBinaryData.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// One embedded picture: a label for SCOPED_TRACE, the generated resource's bytes and byte count,
// and the side length in pixels it must decode to (each picture here is square).
struct EmbeddedPicture
{
    const char* name;
    const char* data;
    int size;
    int expectedSide;
};

// Four big knobs at 257 px and two small ones at 128 px; BigKnobsHaveALightPlainFace picks the big
// ones only by expectedSide == 257, so a big knob of another size would be skipped there.
const EmbeddedPicture knobs[] = {
    { "blue", EmbeddedResources::KNOB_BIG_BLUE_png, EmbeddedResources::KNOB_BIG_BLUE_pngSize, 257 },
    { "green", EmbeddedResources::KNOB_BIG_GREEN_png, EmbeddedResources::KNOB_BIG_GREEN_pngSize, 257 },
    { "yellow", EmbeddedResources::KNOB_BIG_YELLOW_png, EmbeddedResources::KNOB_BIG_YELLOW_pngSize, 257 },
    { "pink", EmbeddedResources::KNOB_BIG_PINK_png, EmbeddedResources::KNOB_BIG_PINK_pngSize, 257 },
    { "black", EmbeddedResources::KNOB_SMALL_BLACK_png, EmbeddedResources::KNOB_SMALL_BLACK_pngSize, 128 },
    { "white", EmbeddedResources::KNOB_SMALL_WHITE_png, EmbeddedResources::KNOB_SMALL_WHITE_pngSize, 128 },
};

// PNG header: bit depth at byte 24, colour type at byte 25 (2 RGB, 6 RGB with alpha).
std::pair<int, int> pngDepthAndColourType (const char* data, int size)
{
    // Fewer than 26 bytes cannot hold bytes 24 and 25, and data without the 8-byte signature is
    // not a PNG; both give {-1, -1}, which never equals (8, 6) or (8, 2), so such data fails the
    // check instead of being read past its end.
    if (size < 26 || std::memcmp (data, "\x89PNG\r\n\x1a\n", 8) != 0)
        return { -1, -1 };

    // The unsigned char cast keeps header values above 127 positive where char is signed.
    return { (unsigned char) data[24], (unsigned char) data[25] };
}

juce::Image decode (const char* data, int size)
{
    // Undecodable bytes give an invalid image, which the size tests catch with ASSERT_TRUE
    // (isValid()) before measuring anything.
    return juce::ImageFileFormat::loadFrom (data, (size_t) size);
}

// Bilinear sample at a point given by radius and clockwise angle from 12 o'clock about the image
// centre (pixel centres at half-integers, so points a quarter turn apart are sampled alike).
juce::Colour sampleAtAngle (const juce::Image& image, float radius, float degrees)
{
    // The width serves for both axes, so the centre assumes a square picture; for 257 px it is
    // 128.5, the middle of pixel 128.
    const auto centre = (float) image.getWidth() * 0.5f;
    const auto radians = juce::degreesToRadians (degrees);
    // Subtracting 0.5 turns edge coordinates into pixel-centre coordinates: at radius 0 on a 257
    // px knob, x = 128.5 - 0.5 = 128.0, so pixel 128 is read with weight 1. Adding sin and
    // subtracting cos puts 0 degrees straight up and makes angles grow clockwise, because y grows
    // downward.
    const auto x = centre + radius * std::sin (radians) - 0.5f;
    const auto y = centre - radius * std::cos (radians) - 0.5f;
    // left and top name the pixel up and to the left of the sample point; fx and fy, each in [0,
    // 1), are the weights of its right and lower neighbours.
    const auto left = (int) std::floor (x), top = (int) std::floor (y);
    const auto fx = x - (float) left, fy = y - (float) top;

    const auto pixel = [&] (int px, int py) { return image.getPixelAt (px, py); };
    // Each channel, alpha included, moves linearly from a to b and is rounded to 8 bits: 100 and
    // 200 at t = 0.25 give 125.
    const auto mix = [] (juce::Colour a, juce::Colour b, float t) {
        const auto channel = [t] (juce::uint8 u, juce::uint8 v) {
            return (juce::uint8) juce::roundToInt ((float) u + ((float) v - (float) u) * t);
        };
        return juce::Colour (channel (a.getRed(), b.getRed()), channel (a.getGreen(), b.getGreen()),
                             channel (a.getBlue(), b.getBlue()), channel (a.getAlpha(), b.getAlpha()));
    };

    // Bilinear order: the top and bottom pixel pairs are blended by fx first, then those two
    // results are blended by fy.
    return mix (mix (pixel (left, top), pixel (left + 1, top), fx), mix (pixel (left, top + 1), pixel (left + 1, top + 1), fx),
                fy);
}

// Mean perceived brightness (0 to 1) over every pixel of the area; an empty area returns 0, so a
// lower-bound check on it fails rather than dividing by zero.
float averageBrightness (const juce::Image& image, juce::Rectangle<int> area)
{
    double sum = 0.0;
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x, ++count)
            sum += image.getPixelAt (x, y).getPerceivedBrightness();

    return count > 0 ? (float) (sum / count) : 0.0f;
}

// The largest difference in any single channel, from 0 to 255: a colour off by 10 in red alone
// scores 10 even when the other channels match.
int channelDistance (juce::Colour a, juce::Colour b)
{
    return std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha()) });
}

TEST (KnobArtwork, EveryKnobIsASquareEightBitPictureWithAlpha)
{
    for (const auto& knob : knobs)
    {
        SCOPED_TRACE (knob.name);
        EXPECT_EQ (pngDepthAndColourType (knob.data, knob.size), std::make_pair (8, 6));

        const auto image = decode (knob.data, knob.size);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), knob.expectedSide);
        EXPECT_EQ (image.getHeight(), knob.expectedSide);
        EXPECT_EQ (image.getFormat(), juce::Image::ARGB);

        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "corners stay clear, so turning shows no box";
        EXPECT_EQ (image.getPixelAt (knob.expectedSide - 1, knob.expectedSide - 1).getAlpha(), 0);
        // side / 2 is the middle pixel: 128 of 0 to 256 for the big knobs, 64 for the small ones.
        EXPECT_EQ (image.getPixelAt (knob.expectedSide / 2, knob.expectedSide / 2).getAlpha(), 255);
    }
}

TEST (KnobArtwork, ShadingIsTheSameAllRoundAwayFromThePointer)
{
    for (const auto& knob : knobs)
    {
        SCOPED_TRACE (knob.name);
        const auto image = decode (knob.data, knob.size);
        // Rings are 1.5 px apart, from the centre out to 128.5 px for big knobs and 64 px for
        // small ones.
        const auto outerRadius = (float) knob.expectedSide * 0.5f;

        for (float radius = 0.0f; radius < outerRadius; radius += 1.5f)
        {
            // 3 o'clock is the reference, a quarter turn away from the pointer at 12.
            const auto reference = sampleAtAngle (image, radius, 90.0f);

            // A quarter turn maps the pixel grid onto itself: those samples must match closely.
            for (float degrees : { 180.0f, 270.0f })
                EXPECT_LE (channelDistance (sampleAtAngle (image, radius, degrees), reference), 3)
                    << "radius " << radius << " at " << degrees << " degrees";

            // Other angles see the edges of rings through different pixels; compare where the shading is smooth.
            const auto steep = channelDistance (sampleAtAngle (image, radius - 1.5f, 90.0f),
                                                sampleAtAngle (image, radius + 1.5f, 90.0f))
                               > 12;

            // A channel jump above 12 across ±1.5 px marks a ring edge; at such radii only the
            // quarter-turn checks above apply. At radius 0 the inner sample uses radius -1.5,
            // which lands on the opposite side of the centre.
            if (steep)
                continue;

            // The looser tolerance of 6 allows for these angles blending different pixel
            // neighbourhoods; 0 degrees, where the pointer stands, is not among them.
            for (float degrees : { 45.0f, 60.0f, 120.0f, 135.0f, 225.0f, 240.0f, 300.0f, 315.0f })
                EXPECT_LE (channelDistance (sampleAtAngle (image, radius, degrees), reference), 6)
                    << "radius " << radius << " at " << degrees << " degrees";
        }
    }
}

TEST (KnobArtwork, OnePointerStandsAtTwelveOClock)
{
    for (const auto& knob : knobs)
    {
        SCOPED_TRACE (knob.name);
        const auto image = decode (knob.data, knob.size);
        // 0.39 of the side puts the pointer ring at about 100 px on a big knob and about 50 px on
        // a small one.
        const auto pointerRadius = (float) knob.expectedSide * 0.39f;
        const auto atPointer = sampleAtAngle (image, pointerRadius, 0.0f);
        const auto elsewhere = sampleAtAngle (image, pointerRadius, 180.0f);

        // A gap of at least 90 in some channel between 12 and 6 o'clock shows a pointer is present
        // at 12.
        EXPECT_GE (channelDistance (atPointer, elsewhere), 90) << "the pointer stands out from the body";

        // At the other six angles on the same ring, the colour must stay within 8 of the 6 o'clock
        // body, so there is no second pointer.
        for (float degrees : { 45.0f, 90.0f, 135.0f, 225.0f, 270.0f, 315.0f })
            EXPECT_LE (channelDistance (sampleAtAngle (image, pointerRadius, degrees), elsewhere), 8) << degrees;
    }
}

TEST (KnobArtwork, BigKnobsHaveALightPlainFaceForTheValueText)
{
    for (const auto& knob : knobs)
    {
        if (knob.expectedSide != 257)
            continue;

        SCOPED_TRACE (knob.name);
        const auto image = decode (knob.data, knob.size);

        // The value text (Jost 26 at half size, "100%" the widest) spans about 140 x 40 picture pixels
        // around the centre; the pointer starts outside it.
        for (float radius = 0.0f; radius <= 66.0f; radius += 3.0f)
            for (float degrees = 0.0f; degrees < 360.0f; degrees += 30.0f)
                EXPECT_GE (sampleAtAngle (image, radius, degrees).getPerceivedBrightness(), 0.85f)
                    << "radius " << radius << " at " << degrees;
    }
}

TEST (KnobArtwork, SmallWhiteKnobIsLightUnderItsBlackValueText)
{
    const auto image = decode (EmbeddedResources::KNOB_SMALL_WHITE_png, EmbeddedResources::KNOB_SMALL_WHITE_pngSize);

    // Radius 32 is half of the small knob's 64 px outer radius; the same 0.85 brightness floor as
    // the big faces applies.
    for (float radius = 0.0f; radius <= 32.0f; radius += 4.0f)
        for (float degrees = 0.0f; degrees < 360.0f; degrees += 30.0f)
            EXPECT_GE (sampleAtAngle (image, radius, degrees).getPerceivedBrightness(), 0.85f);
}

TEST (EditorBackground, IsAnOpaqueDoubleSizePicture)
{
    // Colour type 2 has no alpha channel, so the background decodes as RGB and shows no
    // transparency.
    EXPECT_EQ (pngDepthAndColourType (EmbeddedResources::KESTA_BG_png, EmbeddedResources::KESTA_BG_pngSize),
               std::make_pair (8, 2));

    const auto image = decode (EmbeddedResources::KESTA_BG_png, EmbeddedResources::KESTA_BG_pngSize);
    ASSERT_TRUE (image.isValid());
    // 1504 x 768 is 752 x 384 doubled: the editor size in the area lambda below, whose top bar
    // spans 752.
    EXPECT_EQ (image.getWidth(), 1504);
    EXPECT_EQ (image.getHeight(), 768);
    EXPECT_EQ (image.getFormat(), juce::Image::RGB);
}

TEST (EditorBackground, GivesTheControlsTheirGround)
{
    const auto image = decode (EmbeddedResources::KESTA_BG_png, EmbeddedResources::KESTA_BG_pngSize);
    ASSERT_TRUE (image.isValid());

    // Editor coordinates, doubled.
    const auto area = [] (int x, int y, int w, int h) { return juce::Rectangle<int> (x, y, w, h) * 2; };

    // Four big-knob columns 144 apart: editor x = 48, 192, 336 and 480.
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        // An editor caption strip (48, 276, 128, 32) becomes (96, 552, 256, 64) in the picture.
        EXPECT_GE (averageBrightness (image, area (48 + 144 * i, 276, 128, 32)), 0.85f)
            << "light ground under the near-black captions";
        EXPECT_GE (averageBrightness (image, area (48 + 144 * i, 144, 12, 12)), 0.8f)
            << "light corners around each big knob";
    }

    EXPECT_GE (averageBrightness (image, area (716, 350, 28, 28)), 0.75f) << "light ground under the dark size button";
    EXPECT_GE (averageBrightness (image, area (0, 0, 752, 12)), 0.85f) << "light top bar";
    // The meter plate is the only area held to an upper brightness bound.
    EXPECT_LE (averageBrightness (image, area (656, 126, 32, 164)), 0.25f) << "dark plate behind the meter's LEDs";

    // These bounds are picture pixels, not doubled: x 64 to 319 and y 0 to 127, so 32768 pixels,
    // of which more than 2000 must be darker than 0.2.
    int inkPixels = 0;

    for (int y = 0; y < 128; ++y)
        for (int x = 64; x < 320; ++x)
            inkPixels += image.getPixelAt (x, y).getPerceivedBrightness() < 0.2f ? 1 : 0;

    EXPECT_GT (inkPixels, 2000) << "the logo sits in its area of the top bar";
}
} // namespace
