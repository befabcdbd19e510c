// Reading the hhea and OS/2 vertical metrics from TrueType bytes, and the typeface that draws a
// Windows-sized typeface at its hhea size.
#include "ui/style/FontMetrics.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
// TrueType fields are big-endian; callers have checked that the bytes are inside the data.
int readUnsigned16 (const std::uint8_t* bytes) { return (bytes[0] << 8) | bytes[1]; }

int readSigned16 (const std::uint8_t* bytes)
{
    const auto value = readUnsigned16 (bytes);
    return value >= 0x8000 ? value - 0x10000 : value;
}

std::uint32_t readUnsigned32 (const std::uint8_t* bytes)
{
    return (std::uint32_t (bytes[0]) << 24) | (std::uint32_t (bytes[1]) << 16) | (std::uint32_t (bytes[2]) << 8)
           | std::uint32_t (bytes[3]);
}

struct TableBytes
{
    const std::uint8_t* bytes = nullptr;
    size_t size = 0;
};

// The table with this tag, or no bytes when it is missing or its record points outside the data.
TableBytes findTable (const std::uint8_t* font, size_t size, const char* tag)
{
    constexpr size_t directoryHeaderSize = 12;
    constexpr size_t tableRecordSize = 16;
    if (size < directoryHeaderSize)
        return {};

    const auto tableCount = static_cast<size_t> (readUnsigned16 (font + 4));
    if (tableCount > (size - directoryHeaderSize) / tableRecordSize)
        return {};

    for (size_t i = 0; i < tableCount; ++i)
    {
        const auto* record = font + directoryHeaderSize + i * tableRecordSize;
        if (std::memcmp (record, tag, 4) != 0)
            continue;

        const size_t offset = readUnsigned32 (record + 8);
        const size_t length = readUnsigned32 (record + 12);
        if (offset > size || length > size - offset)
            return {};
        return { font + offset, length };
    }
    return {};
}

// Draws and measures the framework's glyphs larger by a fixed scale, with the hhea ascent share.
class HheaSizedTypeface final : public juce::Typeface
{
public:
    HheaSizedTypeface (juce::Typeface::Ptr frameworkTypeface, float hheaAscent, float scale)
        : juce::Typeface (frameworkTypeface->getName(), frameworkTypeface->getStyle()),
          framework (std::move (frameworkTypeface)),
          ascent (hheaAscent),
          glyphScale (scale)
    {
    }

    float getAscent() const override { return ascent; }
    float getDescent() const override { return 1.0f - ascent; }
    float getHeightToPointsFactor() const override { return framework->getHeightToPointsFactor() * glyphScale; }
    float getStringWidth (const juce::String& text) override { return framework->getStringWidth (text) * glyphScale; }

    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override
    {
        const auto firstNew = xOffsets.size();
        framework->getGlyphPositions (text, glyphs, xOffsets);
        for (auto i = firstNew; i < xOffsets.size(); ++i)
            xOffsets.getReference (i) *= glyphScale;
    }

    // The framework's edge tables are made from this outline, so drawing follows the scale too.
    bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override
    {
        juce::Path glyph;
        if (! framework->getOutlineForGlyph (glyphNumber, glyph))
            return false;
        path.addPath (glyph, juce::AffineTransform::scale (glyphScale));
        return true;
    }

private:
    const juce::Typeface::Ptr framework;
    const float ascent;
    const float glyphScale;
};
} // namespace

std::optional<FontVerticalMetrics> readFontVerticalMetrics (const void* data, size_t size)
{
    if (data == nullptr)
        return std::nullopt;

    const auto* font = static_cast<const std::uint8_t*> (data);
    const auto hhea = findTable (font, size, "hhea");
    const auto os2 = findTable (font, size, "OS/2");
    // hhea: ascender and descender at 4 and 6; OS/2 (every version): usWinAscent and usWinDescent at 74 and 76.
    if (hhea.size < 8 || os2.size < 78)
        return std::nullopt;

    FontVerticalMetrics metrics;
    metrics.hheaAscender = readSigned16 (hhea.bytes + 4);
    metrics.hheaDescender = readSigned16 (hhea.bytes + 6);
    metrics.winAscent = readUnsigned16 (os2.bytes + 74);
    metrics.winDescent = readUnsigned16 (os2.bytes + 76);
    return metrics;
}

float hheaGlyphScale (const FontVerticalMetrics& metrics, float typefaceAscent)
{
    const auto hheaHeight = metrics.hheaAscender - metrics.hheaDescender;
    const auto winHeight = metrics.winAscent + metrics.winDescent;
    if (hheaHeight <= 0 || winHeight <= 0)
        return 1.0f;

    // GDI's text metrics are whole font units at the font's own em size, so its ascent share
    // matches the Windows metrics' to float rounding.
    constexpr auto tolerance = 1.0e-3f;
    const auto hheaShare = static_cast<float> (metrics.hheaAscender) / static_cast<float> (hheaHeight);
    const auto winShare = static_cast<float> (metrics.winAscent) / static_cast<float> (winHeight);
    const auto sizedByWindowsMetrics =
        std::abs (typefaceAscent - winShare) < tolerance && std::abs (typefaceAscent - hheaShare) >= tolerance;
    return sizedByWindowsMetrics ? static_cast<float> (winHeight) / static_cast<float> (hheaHeight) : 1.0f;
}

juce::Typeface::Ptr withHheaSizing (juce::Typeface::Ptr typeface, const FontVerticalMetrics& metrics)
{
    if (typeface == nullptr)
        return typeface;

    const auto scale = hheaGlyphScale (metrics, typeface->getAscent());
    if (scale == 1.0f)
        return typeface;

    const auto hheaAscent = static_cast<float> (metrics.hheaAscender)
                            / static_cast<float> (metrics.hheaAscender - metrics.hheaDescender);
    return new HheaSizedTypeface (std::move (typeface), hheaAscent, scale);
}
