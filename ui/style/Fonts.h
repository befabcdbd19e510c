// The four embedded typefaces (made once per process, never released, with their glyphs at the size
// the hhea metrics give on every platform), the rule that maps any requested font to one of them,
// and the font makers that widgets, dialogs and the editor call.
#pragma once

#include <juce_graphics/juce_graphics.h>

// Null only when the typeface could not be made; a failed slot stays null for the process.
juce::Typeface::Ptr getMontserratMediumTypeface();
juce::Typeface::Ptr getMontserratBoldTypeface();
juce::Typeface::Ptr getMontserratLightTypeface();
juce::Typeface::Ptr getJostTypeface();

// Makes sure all four slots exist (Medium, Light, Bold, Jost).
void preloadTypefaces();

// Maps a requested font to one of the embedded typefaces by its typeface name and boldness.
juce::Typeface::Ptr findTypefaceForFont (const juce::Font& font);

// What a font maker decided, kept as a value (the framework here has no font-options type). Widgets
// that hold "font options" keep one of these and build their juce::Font with toFont().
struct SarnFontOptions
{
    juce::String familyName;
    float height = 15.0f;
    int styleFlags = juce::Font::plain;
    juce::Typeface::Ptr typeface;
    // Recorded for completeness: the framework here has no per-glyph font fallback.
    bool fallbackEnabled = true;

    SarnFontOptions withHeight (float newHeight) const;

    // The font on the embedded typeface (only the height is applied on top of it: style or name
    // changes would drop the typeface), or a font by family name and style when the typeface is null.
    juce::Font toFont() const;
};

SarnFontOptions makeMontserratMediumFontOptions (float height);
SarnFontOptions makeMontserratBoldFontOptions (float height);
SarnFontOptions makeMontserratLightFontOptions (float height);
SarnFontOptions makeJostFontOptions (float height);
SarnFontOptions makeMontserratBoldFontNoFallbackOptions (float height);
SarnFontOptions makeMontserratMediumFontNoFallbackOptions (float height);

juce::Font makeMontserratMediumFont (float height);
juce::Font makeMontserratBoldFont (float height);
juce::Font makeMontserratLightFont (float height);
juce::Font makeJostFont (float height);
juce::Font makeMontserratBoldFontNoFallback (float height);
juce::Font makeMontserratMediumFontNoFallback (float height);
