// The knob look: the chosen picture turned to the knob's position about its centre, centred and
// scaled in non-square knobs, the standard drawing for unknown types, and the typeface answer.
#include "ui/style/Fonts.h"
#include "ui/widgets/VornLookAndFeel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// isMarker looks for pixels that are strongly red with high alpha, which the transparent
// background and the slider's own drawing are not expected to produce.
const juce::Colour marker { 0xffff0000 };

// A 101 x 101 picture with a red pointer bar at 12 o'clock.
juce::Image pointerPicture()
{
    // The image starts cleared. The bar covers columns 46 to 54, centred on column 50, and rows 2
    // to 31, so it lies 18.5 to 48.5 pixels above the centre at 50.5.
    juce::Image image (juce::Image::ARGB, 101, 101, true);
    juce::Graphics g (image);
    g.setColour (marker);
    g.fillRect (46, 2, 9, 30);
    return image;
}

// Paints a real rotary slider through the given look, with the picture chosen by the "knob_type"
// property. The look is detached before the slider is destroyed.
juce::Image paintKnob (juce::LookAndFeel& look, const juce::String& type, double proportion, int width, int height)
{
    juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    knob.setLookAndFeel (&look);
    knob.setRange (0.0, 1.0);
    knob.setValue (proportion, juce::dontSendNotification);
    knob.getProperties().set ("knob_type", type);
    knob.setSize (width, height);

    juce::Image image (juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g (image);
        knob.paintEntireComponent (g, false);
    }
    knob.setLookAndFeel (nullptr);
    return image;
}

bool isMarker (const juce::Image& image, float x, float y)
{
    // Sample positions are rounded to the nearest pixel index.
    const auto pixel = image.getPixelAt ((int) std::round (x), (int) std::round (y));
    return pixel.getRed() > 200 && pixel.getGreen() < 60 && pixel.getAlpha() > 200;
}

TEST (VornLookAndFeel, LoadsTheSixKnobPictures)
{
    VornLookAndFeel look;

    for (const auto* type : { "blue", "green", "yellow", "pink" })
        EXPECT_EQ (look.getKnobImage (type).getWidth(), 257) << type;

    for (const auto* type : { "black", "white" })
        EXPECT_EQ (look.getKnobImage (type).getWidth(), 128) << type;

    EXPECT_FALSE (look.getKnobImage ("red").isValid());
}

// The proportion maps linearly across 216 to 504 degrees. For example, 0.5 gives 360, which is 12
// o'clock, and 1.0 gives 504, which is 144 degrees past it.
TEST (VornLookAndFeel, TurnsThePictureFromSevenToFiveOClock)
{
    VornLookAndFeel look;
    look.setKnobImage ("test", pointerPicture());

    struct Case
    {
        double proportion;
        float clockwiseDegrees; // from 12 o'clock, with the slider's default travel of 216 to 504 degrees
    };

    for (const auto& c : { Case { 0.0, 216.0f }, Case { 0.5, 0.0f }, Case { 1.0, 144.0f } })
    {
        SCOPED_TRACE (c.proportion);
        const auto image = paintKnob (look, "test", c.proportion, 101, 101);
        const auto radians = juce::degreesToRadians (c.clockwiseDegrees);
        const auto at = [&] (float radius) {
            // The 0.5 subtracted converts from the geometric centre at 50.5 to pixel indices.
            // Radii 30 and 40 both fall within the bar's 18.5 to 48.5 span.
            return isMarker (image, 50.5f + radius * std::sin (radians) - 0.5f, 50.5f - radius * std::cos (radians) - 0.5f);
        };

        EXPECT_TRUE (at (30.0f));
        EXPECT_TRUE (at (40.0f));
        EXPECT_FALSE (isMarker (image, 50.0f, 50.0f)) << "the centre stays where it was";

        const auto opposite = juce::degreesToRadians (c.clockwiseDegrees + 180.0f);
        // A point 35 pixels out on the opposite side must be empty, so a picture turned half a
        // turn the wrong way would fail.
        EXPECT_FALSE (isMarker (image, 50.0f + 35.0f * std::sin (opposite), 50.0f - 35.0f * std::cos (opposite)));
    }
}

TEST (VornLookAndFeel, CentresAndScalesInANonSquareKnob)
{
    VornLookAndFeel look;
    look.setKnobImage ("test", pointerPicture());

    // 202 x 101: the picture keeps its size and sits in the middle, pointer up at 0.5.
    const auto wide = paintKnob (look, "test", 0.5, 202, 101);
    // Centred in 202 pixels, the bar's centre column moves from 50 to 101. Column 50 would only
    // hold the bar if the picture were drawn at the left edge.
    EXPECT_TRUE (isMarker (wide, 101.0f, 10.0f));
    EXPECT_FALSE (isMarker (wide, 50.0f, 10.0f));

    // 50 x 80: scaled to half, centred vertically.
    const auto tall = paintKnob (look, "test", 0.5, 50, 80);
    // The half-size picture starts 15 pixels down in the 80-pixel height, which puts the bar at
    // about rows 16 to 30. Row 22.5 is inside it, and row 10 is above the picture.
    EXPECT_TRUE (isMarker (tall, 25.0f, 15.5f + 7.0f));
    EXPECT_FALSE (isMarker (tall, 25.0f, 10.0f));
}

// Unknown types, and a knob with no picture name, must match LookAndFeel_V4's drawing pixel for
// pixel.
TEST (VornLookAndFeel, UnknownTypesUseTheStandardDrawing)
{
    VornLookAndFeel look;
    juce::LookAndFeel_V4 standard;

    for (const auto* type : { "red", "" })
    {
        SCOPED_TRACE (type);
        const auto ours = paintKnob (look, type, 0.3, 64, 64);
        const auto theirs = paintKnob (standard, type, 0.3, 64, 64);
        int differing = 0;

        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                differing += ours.getPixelAt (x, y) != theirs.getPixelAt (x, y) ? 1 : 0;

        EXPECT_EQ (differing, 0);
    }
}

// Expects Arial to get the medium Montserrat face, JOST to get the Jost face, and bold Montserrat
// to get the bold face.
TEST (VornLookAndFeel, AnswersFontsWithTheEmbeddedTypefaces)
{
    VornLookAndFeel look;
    EXPECT_EQ (look.getTypefaceForFont (juce::Font ("Arial", 12.0f, juce::Font::plain)), getMontserratMediumTypeface());
    EXPECT_EQ (look.getTypefaceForFont (juce::Font ("JOST", 12.0f, juce::Font::plain)), getJostTypeface());
    EXPECT_EQ (look.getTypefaceForFont (juce::Font ("Montserrat", 12.0f, juce::Font::bold)), getMontserratBoldTypeface());
}
} // namespace
