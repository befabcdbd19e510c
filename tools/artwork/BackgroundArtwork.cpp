// Renders the editor background. Geometry is written in the editor's 752 x 384 design units and
// scaled to pixels here, so it lines up with the editor's layout of controls.
#include "BackgroundArtwork.h"

#include "ArtworkPainting.h"

namespace kesta::artwork
{
namespace
{
    // At a scale of 2 the 752 x 384 design becomes a 1504 x 768 image.
    constexpr float scale = 2.0f;
    constexpr int designWidth = 752;
    constexpr int designHeight = 384;
    constexpr float topBarHeight = 64.0f;

    // Where the editor puts its controls (design units).
    constexpr float bigKnobLeft = 48.0f, bigKnobStep = 144.0f, bigKnobTop = 144.0f, bigKnobSize = 128.0f;
    constexpr float captionTop = 276.0f, captionHeight = 32.0f;
    const juce::Rectangle<float> logoArea { 32.0f, 0.0f, 128.0f, 64.0f };
    const juce::Rectangle<float> knobDeck { 28.0f, 100.0f, 600.0f, 222.0f };
    // The meter's two LED columns fill x 654.25..689.75 and y 125.5..290.5 of its 648, 72, 48, 272 bounds.
    const juce::Rectangle<float> meterPlate { 646.0f, 115.0f, 52.0f, 186.0f };
    // The two columns are symmetric about the plate's centre x of 672: 672 - 9.25 and 672 + 9.25.
    constexpr float meterColumnCentres[] = { 662.75f, 681.25f };

    const juce::Colour groundTop { 0xffe8e5df };
    const juce::Colour groundBottom { 0xffd9d5cd };
    const juce::Colour topBar { 0xfff4f2ed };
    const juce::Colour deckTop { 0xfff1eee9 };
    const juce::Colour deckBottom { 0xffe6e2da };
    const juce::Colour quietText { 0xff6f695f };
    const juce::Colour tick { 0xff9a948a };

    // Each px overload multiplies by scale. For rectangles, position and size are both scaled.
    float px (float design) { return design * scale; }

    juce::Rectangle<float> px (juce::Rectangle<float> design)
    {
        return design.transformedBy (juce::AffineTransform::scale (scale));
    }

    juce::Point<float> px (juce::Point<float> design) { return design * scale; }

    juce::Path roundedRect (juce::Rectangle<float> design, float cornerDesign)
    {
        juce::Path path;
        path.addRoundedRectangle (px (design), px (cornerDesign));
        return path;
    }

    juce::Path circle (juce::Point<float> centreDesign, float radiusDesign)
    {
        juce::Path path;
        path.addEllipse (juce::Rectangle<float> (px (radiusDesign * 2.0f), px (radiusDesign * 2.0f))
                             .withCentre (px (centreDesign)));
        return path;
    }

    void paintGround (juce::Graphics& g)
    {
        // The gradient starts at the bottom of the top bar and ends at the image bottom. Above its
        // start, the colour stays groundTop, and the bar covers that area anyway.
        g.setGradientFill (juce::ColourGradient::vertical (groundTop, px (topBarHeight), groundBottom,
                                                           px ((float) designHeight)));
        g.fillAll();

        // Top bar: a lighter strip with a hairline and a short shade below it.
        g.setColour (topBar);
        g.fillRect (px (juce::Rectangle<float> (0.0f, 0.0f, (float) designWidth, topBarHeight)));
        // A shade 7 design units deep, from 9% black down to clear, just below the bar.
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black.withAlpha (0.09f), px (topBarHeight),
                                                           juce::Colours::transparentBlack, px (topBarHeight + 7.0f)));
        g.fillRect (px (juce::Rectangle<float> (0.0f, topBarHeight, (float) designWidth, 7.0f)));
        g.setColour (juce::Colour (0xffc7c1b7));
        // Half a design unit is 1 px at scale 2. The hairline covers y 63.5..64, the bar's last
        // row.
        g.fillRect (px (juce::Rectangle<float> (0.0f, topBarHeight - 0.5f, (float) designWidth, 0.5f)));
    }

    void paintLogo (juce::Graphics& g, juce::Typeface::Ptr logoTypeface)
    {
        const auto area = px (logoArea);
        const auto font = juce::Font (logoTypeface).withHeight (px (36.0f)).withExtraKerningFactor (0.03f);

        g.setColour (palette::ink);
        g.setFont (font);
        // Trimmed at the bottom so the text sits above the colour marks at y 48.
        g.drawText ("KESTA", area.withTrimmedBottom (px (8.0f)), juce::Justification::centred, false);

        // Four short bars in the knob colours under the name.
        const juce::Colour marks[] = { palette::blue, palette::green, palette::yellow, palette::pink };
        constexpr float markWidth = 14.0f, markGap = 4.0f, markHeight = 3.0f;
        // 4 * 14 + 3 * 4 = 68 units. Starting at 96 - 34 = 62 centres the row under the logo area
        // (centre x 96).
        const auto total = 4.0f * markWidth + 3.0f * markGap;
        auto x = logoArea.getCentreX() - total * 0.5f;

        for (const auto& colour : marks)
        {
            g.setColour (colour);
            g.fillRoundedRectangle (px (juce::Rectangle<float> (x, 48.0f, markWidth, markHeight)), px (1.5f));
            x += markWidth + markGap;
        }
    }

    void paintKnobDeck (juce::Graphics& g)
    {
        const auto deck = roundedRect (knobDeck, 18.0f);
        // The shadow is painted before the deck so the deck covers its inner part. The blur is 18
        // px with a 6 px drop.
        drawSoftShadow (g, deck, juce::Colours::black.withAlpha (0.13f), (int) px (9.0f), { 0, (int) px (3.0f) });

        g.setGradientFill (juce::ColourGradient::vertical (deckTop, px (knobDeck.getY()), deckBottom,
                                                           px (knobDeck.getBottom())));
        g.fillPath (deck);

        g.setColour (juce::Colour (0xffcdc7bd));
        g.strokePath (deck, juce::PathStrokeType (px (0.5f)));

        // A light lip along the top edge.
        g.saveState();
        // The clip keeps only the top 20 design units of the stroke. Shrinking by 0.75 with a
        // corner of 17.25 (18 - 0.75) keeps the lip parallel to the deck's outline.
        g.reduceClipRegion (px (knobDeck.withHeight (20.0f)).toNearestInt());
        g.setColour (juce::Colours::white.withAlpha (0.8f));
        g.strokePath (roundedRect (knobDeck.reduced (0.75f), 17.25f), juce::PathStrokeType (px (0.75f)));
        g.restoreState();
    }

    // The scale around a big knob follows the slider's default travel, 144 degrees either side of 12 o'clock.
    void paintKnobSeat (juce::Graphics& g, juce::Point<float> centre, juce::Colour accent)
    {
        constexpr float wellRadius = 59.0f;
        constexpr float bodyRadius = 56.0f;

        const auto well = circle (centre, wellRadius);
        g.setColour (juce::Colour (0xffdcd8d0));
        g.fillPath (well);
        // The shadow is cast by the smaller body circle (radius 56) into the well (radius 59), so
        // it shows inside the rim.
        drawSoftShadow (g, circle (centre, bodyRadius), juce::Colours::black.withAlpha (0.34f), (int) px (5.0f),
                        { 0, (int) px (3.5f) });
        g.setColour (juce::Colours::white.withAlpha (0.85f));
        // Shifted down 0.6 units, so the white stroke shows mostly along the lower edge.
        g.strokePath (circle (centre.translated (0.0f, 0.6f), wellRadius), juce::PathStrokeType (px (0.75f)));
        g.setColour (juce::Colour (0xffc3bdb2));
        g.strokePath (well, juce::PathStrokeType (px (0.5f)));

        constexpr int tickCount = 11;
        // 0.8 pi is 144 degrees. Eleven ticks from -144 to +144 are 28.8 degrees apart.
        constexpr float travel = juce::MathConstants<float>::pi * 0.8f;

        for (int i = 0; i < tickCount; ++i)
        {
            const auto angle = -travel + 2.0f * travel * (float) i / (float) (tickCount - 1);
            // Ticks 0, 5 and 10 are major: both ends and 12 o'clock.
            const bool major = i == 0 || i == tickCount - 1 || i == tickCount / 2;
            const auto inner = 62.0f;
            const auto outer = major ? 67.0f : 65.0f;
            // Angle 0 gives (0, -1), straight up in y-down coordinates; positive angles turn
            // clockwise.
            const auto direction = juce::Point<float> (std::sin (angle), -std::cos (angle));

            g.setColour (i == 0 || i == tickCount - 1 ? accent.darker (0.15f) : tick);
            g.drawLine (juce::Line<float> (px (centre + direction * inner), px (centre + direction * outer)),
                        px (major ? 1.6f : 1.1f));
        }
    }

    void paintCaptionMark (juce::Graphics& g, float columnCentreX, juce::Colour accent)
    {
        g.setColour (accent);
        // Centred under the caption, at y 276 + 32 + 4.5 = 312.5.
        g.fillRoundedRectangle (px (juce::Rectangle<float> (0.0f, 0.0f, 22.0f, 3.0f)
                                        .withCentre ({ columnCentreX, captionTop + captionHeight + 4.5f })),
                                px (1.5f));
    }

    void paintMeterPlate (juce::Graphics& g, juce::Typeface::Ptr labelTypeface)
    {
        const auto plate = roundedRect (meterPlate, 14.0f);

        // Sunk into the ground: light lower edge, dark body with an inner shade from the top.
        g.setColour (juce::Colours::white.withAlpha (0.9f));
        // The same plate, one unit lower, painted first: only its lower edge shows below the dark
        // plate.
        g.fillPath (roundedRect (meterPlate.translated (0.0f, 1.0f), 14.0f));
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff1d1d1d), px (meterPlate.getY()),
                                                           juce::Colour (0xff2a2a2a), px (meterPlate.getBottom())));
        g.fillPath (plate);

        g.saveState();
        // With even-odd filling, the plate inside a rectangle 12 units larger gives the area
        // around the plate. Its shadow falls inward, and the clip keeps only the part inside the
        // plate, giving an inner shade.
        g.reduceClipRegion (plate);
        auto inverse = plate;
        inverse.setUsingNonZeroWinding (false);
        inverse.addRectangle (px (meterPlate.expanded (12.0f)));
        drawSoftShadow (g, inverse, juce::Colours::black.withAlpha (0.7f), (int) px (4.0f), { 0, (int) px (1.5f) });
        g.restoreState();

        const auto font = juce::Font (labelTypeface).withHeight (px (9.0f)).withExtraKerningFactor (0.12f);
        g.setFont (font);
        g.setColour (quietText);
        // The label box is y 100..112, just above the plate's top at 115, and 10 units wider on
        // each side.
        g.drawText ("OUT", px (juce::Rectangle<float> (meterPlate.getX() - 10.0f, 100.0f, meterPlate.getWidth() + 20.0f, 12.0f)),
                    juce::Justification::centred, false);

        // L and R are centred under their columns, at y 301 + 10 = 311.
        for (int column = 0; column < 2; ++column)
            g.drawText (column == 0 ? "L" : "R",
                        px (juce::Rectangle<float> (0.0f, 0.0f, 16.0f, 12.0f)
                                .withCentre ({ meterColumnCentres[column], meterPlate.getBottom() + 10.0f })),
                        juce::Justification::centred, false);
    }
    void paintFooter (juce::Graphics& g, juce::Typeface::Ptr labelTypeface)
    {
        g.setFont (juce::Font (labelTypeface).withHeight (px (9.0f)).withExtraKerningFactor (0.12f));
        g.setColour (quietText.withAlpha (0.8f));
        // Left-aligned 14 units in from the deck's left edge, below the deck's bottom at 322.
        g.drawText ("SATURATION & DISTORTION",
                    px (juce::Rectangle<float> (knobDeck.getX() + 14.0f, 344.0f, 300.0f, 14.0f)),
                    juce::Justification::centredLeft, false);
    }
} // namespace

juce::Image renderBackground (juce::Typeface::Ptr logoTypeface, juce::Typeface::Ptr labelTypeface)
{
    // RGB on purpose: the editor background is opaque and the PNG carries no alpha channel.
    juce::Image image (juce::Image::RGB, (int) px ((float) designWidth), (int) px ((float) designHeight), true);

    {
        // Scoped so the Graphics is gone before addGrain writes pixels directly. Paint order is
        // ground, logo, deck, knob seats and marks, meter plate, then footer; each layer covers
        // the ones before it.
        juce::Graphics g (image);
        paintGround (g);
        paintLogo (g, logoTypeface);
        paintKnobDeck (g);

        const juce::Colour accents[] = { palette::blue, palette::green, palette::yellow, palette::pink };

        for (int i = 0; i < 4; ++i)
        {
            // Column centres are 48 + 144 i + 64: 112, 256, 400 and 544. The knob centres are at y
            // 144 + 64 = 208.
            const auto columnCentreX = bigKnobLeft + bigKnobStep * (float) i + bigKnobSize * 0.5f;
            paintKnobSeat (g, { columnCentreX, bigKnobTop + bigKnobSize * 0.5f }, accents[i]);
            paintCaptionMark (g, columnCentreX, accents[i]);
        }

        paintMeterPlate (g, labelTypeface);
        paintFooter (g, labelTypeface);
    }

    // A fixed seed, so every run gives the same PNG.
    addGrain (image, 1, 0x4b455354);
    return image;
}

} // namespace kesta::artwork
