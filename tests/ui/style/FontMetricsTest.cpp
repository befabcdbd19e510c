// The vertical metrics read from the embedded font bytes, the glyph-scale rule, and the typeface that
// draws a Windows-sized typeface at its hhea size.
#include "ui/style/FontMetrics.h"
#include "ui/style/Fonts.h"

#include "KestaBinaryData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace
{
// One embedded font with its expected metrics, given as hhea ascender, hhea descender, Windows
// ascent and Windows descent; slot is the function that hands out the typeface in use for that
// font.
struct EmbeddedFont
{
    const char* name;
    const char* data;
    int size;
    FontVerticalMetrics expected;
    juce::Typeface::Ptr (*slot)();
};

// The three Montserrat weights share metrics whose two sets differ in height (968 + 251 = 1219
// against 1109 + 453 = 1562), while Jost's two sets are equal, so both kinds of font are covered.
const EmbeddedFont embeddedFonts[] = {
    { "Montserrat Medium", EmbeddedResources::MontserratMedium_ttf, EmbeddedResources::MontserratMedium_ttfSize,
      { 968, -251, 1109, 453 }, getMontserratMediumTypeface },
    { "Montserrat Bold", EmbeddedResources::MontserratBold_ttf, EmbeddedResources::MontserratBold_ttfSize,
      { 968, -251, 1109, 453 }, getMontserratBoldTypeface },
    { "Montserrat Light", EmbeddedResources::MontserratLight_ttf, EmbeddedResources::MontserratLight_ttfSize,
      { 968, -251, 1109, 453 }, getMontserratLightTypeface },
    { "Jost Black", EmbeddedResources::JostBlack_ttf, EmbeddedResources::JostBlack_ttfSize,
      { 1070, -375, 1070, 375 }, getJostTypeface },
};

const FontVerticalMetrics montserrat { 968, -251, 1109, 453 };

// A fresh copy on each call, so each damage case changes only its own bytes.
std::vector<std::uint8_t> montserratBytes()
{
    const auto* data = reinterpret_cast<const std::uint8_t*> (EmbeddedResources::MontserratMedium_ttf);
    return { data, data + EmbeddedResources::MontserratMedium_ttfSize };
}

// The byte offset of a table record in the font's table directory.
size_t tableRecordOffset (const std::vector<std::uint8_t>& font, const char* tag)
{
    // numTables is the big-endian 16-bit value at bytes 4 and 5 of the table directory; the
    // 16-byte records follow its 12-byte header, each starting with its 4-byte tag.
    const size_t count = (size_t (font[4]) << 8) | font[5];
    for (size_t i = 0; i < count; ++i)
        if (std::memcmp (font.data() + 12 + 16 * i, tag, 4) == 0)
            return 12 + 16 * i;
    // On a missing tag the test is marked failed and 0 is returned, so the caller then writes into
    // the directory header instead of into a record.
    ADD_FAILURE() << "no " << tag << " table";
    return 0;
}

// Stores the most significant byte first, as OpenType does; within a table record, +8 holds the
// table's offset and +12 its length.
void writeBigEndian32 (std::vector<std::uint8_t>& bytes, size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t (i)] = std::uint8_t (value >> (24 - 8 * i));
}

std::uint32_t readBigEndian32 (const std::vector<std::uint8_t>& bytes, size_t at)
{
    return (std::uint32_t (bytes[at]) << 24) | (std::uint32_t (bytes[at + 1]) << 16)
           | (std::uint32_t (bytes[at + 2]) << 8) | bytes[at + 3];
}

// The ink's horizontal extent of a text drawn in white on a clear image.
int inkWidth (const juce::Font& font, const juce::String& text)
{
    // A transparent image with the baseline at y 150 and x 10 leaves room above and below the text
    // and to its right.
    juce::Image image (juce::Image::ARGB, 600, 200, true);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (font);
        g.drawSingleLineText (text, 10, 150);
    }
    // Only pixels more than half opaque count, so faint antialiasing at the edges is ignored; with
    // no ink at all the result is -1 - 600 + 1 = -600.
    int left = image.getWidth(), right = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 127)
            {
                left = std::min (left, x);
                right = std::max (right, x);
            }
    return right - left + 1;
}
} // namespace

TEST (FontVerticalMetrics, ReadFromEachEmbeddedFont)
{
    for (const auto& font : embeddedFonts)
    {
        SCOPED_TRACE (font.name);
        const auto metrics = readFontVerticalMetrics (font.data, static_cast<size_t> (font.size));
        ASSERT_TRUE (metrics.has_value());
        EXPECT_EQ (metrics->hheaAscender, font.expected.hheaAscender);
        EXPECT_EQ (metrics->hheaDescender, font.expected.hheaDescender);
        EXPECT_EQ (metrics->winAscent, font.expected.winAscent);
        EXPECT_EQ (metrics->winDescent, font.expected.winDescent);
    }
}

TEST (FontVerticalMetrics, DamagedOrTruncatedBytesGiveNothing)
{
    struct Damage
    {
        const char* name;
        std::function<void (std::vector<std::uint8_t>&)> apply;
    };
    // Each case damages the font in one way the reader must refuse: 0xFFFF records need 12 + 16 ×
    // 65535 bytes; an OS/2 length of 76 ends before usWinDescent, which needs bytes 76 and 77; and
    // cutting the data 6 bytes into hhea keeps its version and ascender but not the descender at
    // offset 6.
    const Damage cases[] = {
        { "empty", [] (auto& font) { font.clear(); } },
        { "shorter than the table directory's header", [] (auto& font) { font.resize (11); } },
        { "more table records than bytes", [] (auto& font) { font[4] = font[5] = 0xFF; } },
        { "the directory cut after its header", [] (auto& font) { font.resize (12); } },
        { "no hhea table", [] (auto& font) { std::memcpy (font.data() + tableRecordOffset (font, "hhea"), "xxxx", 4); } },
        { "no OS/2 table", [] (auto& font) { std::memcpy (font.data() + tableRecordOffset (font, "OS/2"), "xxxx", 4); } },
        { "hhea placed past the end",
          [] (auto& font) { writeBigEndian32 (font, tableRecordOffset (font, "hhea") + 8, 0xFFFFFFF0u); } },
        { "OS/2 longer than the data",
          [] (auto& font) { writeBigEndian32 (font, tableRecordOffset (font, "OS/2") + 12, 0xFFFFFFF0u); } },
        { "OS/2 too short for the Windows metrics",
          [] (auto& font) { writeBigEndian32 (font, tableRecordOffset (font, "OS/2") + 12, 76); } },
        { "the data cut inside the hhea table",
          [] (auto& font) { font.resize (readBigEndian32 (font, tableRecordOffset (font, "hhea") + 8) + 6); } },
    };

    // A null pointer must give nothing even with a nonzero size.
    EXPECT_FALSE (readFontVerticalMetrics (nullptr, 100).has_value());
    for (const auto& damage : cases)
    {
        SCOPED_TRACE (damage.name);
        auto font = montserratBytes();
        damage.apply (font);
        EXPECT_FALSE (readFontVerticalMetrics (font.data(), font.size()).has_value());
    }
}

TEST (HheaGlyphScale, CorrectsOnlyTypefacesSizedByTheWindowsMetrics)
{
    struct Case
    {
        const char* name;
        FontVerticalMetrics metrics;
        float typefaceAscent;
        float expected;
    };
    // The scale is 1 unless the ascent equals the Windows share and not the hhea one; then it is
    // the Windows height over the hhea height, 1562 / 1219 ≈ 1.281 for Montserrat. Equal shares,
    // as for Jost or 0.8 in both sets of the last case, an ascent matching neither, or a set of
    // zeros all leave 1.
    const Case cases[] = {
        { "Montserrat sized by hhea (FreeType)", montserrat, 968.0f / 1219.0f, 1.0f },
        { "Montserrat sized by the Windows metrics (GDI)", montserrat, 1109.0f / 1562.0f, 1562.0f / 1219.0f },
        { "Jost, whose two sets are equal", { 1070, -375, 1070, 375 }, 1070.0f / 1445.0f, 1.0f },
        { "an ascent that matches neither set", montserrat, 0.5f, 1.0f },
        { "no Windows metrics", { 968, -251, 0, 0 }, 0.0f, 1.0f },
        { "no hhea metrics", { 0, 0, 1109, 453 }, 1109.0f / 1562.0f, 1.0f },
        { "the same ascent share at different heights", { 800, -200, 1000, 250 }, 0.8f, 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_FLOAT_EQ (hheaGlyphScale (c.metrics, c.typefaceAscent), c.expected);
    }
}

TEST (HheaGlyphScale, LeavesThisPlatformsEmbeddedTypefacesAsTheFrameworkMadeThem)
{
    // FreeType sizes by the hhea metrics: the typefaces in use are the framework's own, unwrapped.
    for (const auto& font : embeddedFonts)
    {
        SCOPED_TRACE (font.name);
        const auto size = static_cast<size_t> (font.size);
        const auto framework = juce::Typeface::createSystemTypefaceFor (font.data, size);
        ASSERT_NE (framework, nullptr);
        const auto metrics = readFontVerticalMetrics (font.data, size);
        ASSERT_TRUE (metrics.has_value());
        EXPECT_FLOAT_EQ (hheaGlyphScale (*metrics, framework->getAscent()), 1.0f);
        // At a scale of 1 withHheaSizing hands back the very typeface it was given, which the
        // pointer comparison checks.
        EXPECT_EQ (withHheaSizing (framework, *metrics).get(), framework.get());

        // 968 / 1219 ≈ 0.7941 for Montserrat and 1070 / 1445 ≈ 0.7405 for Jost; the typeface each
        // slot returns must report that share as its ascent.
        const auto hheaAscent = float (metrics->hheaAscender) / float (metrics->hheaAscender - metrics->hheaDescender);
        EXPECT_NEAR (font.slot()->getAscent(), hheaAscent, 1.0e-5f);
    }
}

TEST (HheaSizedTypeface, DrawsAndMeasuresGlyphsLargerByTheScaleWithTheHheaAscent)
{
    // This platform's Montserrat has the ascent share 968 / 1219; metrics that give the same share
    // to the Windows set make it look sized by them, and call for glyphs 1219 / 1000 as large.
    const auto framework = juce::Typeface::createSystemTypefaceFor (EmbeddedResources::MontserratMedium_ttf,
                                                                    EmbeddedResources::MontserratMedium_ttfSize);
    const FontVerticalMetrics metrics { 800, -200, 968, 251 };
    const auto scale = 1219.0f / 1000.0f;
    const auto sized = withHheaSizing (framework, metrics);
    // A scale other than 1 must yield a new wrapper typeface.
    ASSERT_NE (sized.get(), framework.get());

    EXPECT_EQ (sized->getName(), framework->getName());
    // The wrapper reports the hhea shares, 800 / 1000 and 200 / 1000, in place of the framework's
    // 968 / 1219 and 251 / 1219.
    EXPECT_FLOAT_EQ (sized->getAscent(), 0.8f);
    EXPECT_FLOAT_EQ (sized->getDescent(), 0.2f);
    // Advances and the height-to-points factor grow by the same 1.219, so text measured with the
    // wrapper matches the framework's at 1.219 times the height.
    EXPECT_FLOAT_EQ (sized->getStringWidth ("Default"), framework->getStringWidth ("Default") * scale);
    EXPECT_FLOAT_EQ (sized->getHeightToPointsFactor(), framework->getHeightToPointsFactor() * scale);

    juce::Array<int> glyphs, sizedGlyphs;
    juce::Array<float> offsets, sizedOffsets;
    framework->getGlyphPositions ("A > B", glyphs, offsets);
    sized->getGlyphPositions ("A > B", sizedGlyphs, sizedOffsets);
    // Glyph numbers pass through unchanged; only their offsets are scaled, an offset of 10
    // becoming 12.19.
    ASSERT_EQ (sizedGlyphs, glyphs);
    ASSERT_EQ (sizedOffsets.size(), offsets.size());
    for (int i = 0; i < offsets.size(); ++i)
        EXPECT_FLOAT_EQ (sizedOffsets[i], offsets[i] * scale);

    juce::Path outline, sizedOutline;
    ASSERT_TRUE (framework->getOutlineForGlyph (glyphs[0], outline));
    ASSERT_TRUE (sized->getOutlineForGlyph (glyphs[0], sizedOutline));
    // Outlines grow by the same factor, so paths drawn from the wrapper come out 1.219 times as
    // tall.
    EXPECT_FLOAT_EQ (sizedOutline.getBounds().getHeight(), outline.getBounds().getHeight() * scale);

    // A font of a given height draws as the framework's typeface does at the scaled height.
    const auto height = 40.0f;
    // A 40-pixel font from the wrapper is set against the framework's at 48.76 pixels; ink widths
    // may differ by one pixel through rasterisation, while the measured widths below must match
    // exactly.
    EXPECT_NEAR (inkWidth (juce::Font (sized).withHeight (height), "Default"),
                 inkWidth (juce::Font (framework).withHeight (height * scale), "Default"), 1);
    EXPECT_FLOAT_EQ (juce::Font (sized).withHeight (height).getStringWidthFloat ("Default"),
                     juce::Font (framework).withHeight (height * scale).getStringWidthFloat ("Default"));
}
