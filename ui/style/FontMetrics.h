// The vertical metrics of an embedded TrueType font, read from its own bytes, and the typeface
// correction that makes a font height give the same glyph size on every platform.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

// A font height is the typeface's ascent plus descent, and the platforms disagree on which ascent
// and descent: FreeType (Linux) takes the hhea table's, the GDI typeface that the framework makes
// for a font in memory on Windows takes the OS/2 table's usWinAscent and usWinDescent. In font units.
struct FontVerticalMetrics
{
    int hheaAscender = 0;
    int hheaDescender = 0; // negative below the baseline
    int winAscent = 0;
    int winDescent = 0; // positive below the baseline
};

// The metrics from the hhea and OS/2 tables, or nothing when either table is missing or truncated.
std::optional<FontVerticalMetrics> readFontVerticalMetrics (const void* data, size_t size);

// How much larger glyphs must be drawn than the framework's typeface draws them, for them to come
// out as they do with the hhea metrics: (winAscent + winDescent) / (hheaAscender - hheaDescender)
// when the typeface's ascent (a share of its height) shows that it was sized by the Windows metrics,
// else 1. A font whose two sets give the same ascent share cannot be told apart and gets 1.
float hheaGlyphScale (const FontVerticalMetrics& metrics, float typefaceAscent);

// The typeface itself when its glyph scale is 1; otherwise a typeface that draws and measures its
// glyphs that much larger and reports the hhea ascent and descent, so a font of a given height looks
// and lays out as it does on Linux.
juce::Typeface::Ptr withHheaSizing (juce::Typeface::Ptr typeface, const FontVerticalMetrics& metrics);
