// The embedded typefaces, the font-to-typeface rule and the font makers.
#include "ui/style/Fonts.h"

#include "ui/style/FontMetrics.h"

#include "KestaBinaryData.h"

#include <algorithm>

namespace
{
// The holder is allocated once and never freed, so the typefaces outlive every plug-in instance and
// are not released during static destruction. Every platform gets the glyph size that the hhea
// metrics give (Windows would otherwise draw Montserrat at about 78 %).
juce::Typeface::Ptr& makeTypefaceSlot (const char* data, int size)
{
    // A negative size is clamped to zero bytes.
    const auto byteCount = static_cast<size_t> (std::max (size, 0));
    auto typeface = juce::Typeface::createSystemTypefaceFor (data, byteCount);
    // When either table cannot be read, the framework's typeface is kept unchanged.
    if (const auto metrics = readFontVerticalMetrics (data, byteCount))
        typeface = withHheaSizing (std::move (typeface), *metrics);
    auto* holder = new juce::Typeface::Ptr (std::move (typeface));
    return *holder;
}

const juce::String& montserratFamily()
{
    // Function-local statics give each family name one shared string.
    static const juce::String name ("Montserrat");
    return name;
}

const juce::String& montserratLightFamily()
{
    static const juce::String name ("Montserrat Light");
    return name;
}

const juce::String& jostFamily()
{
    static const juce::String name ("Jost");
    return name;
}

SarnFontOptions makeOptions (const juce::String& family, float height, int styleFlags,
                             juce::Typeface::Ptr typeface, bool fallback)
{
    // The first font made creates all four slots.
    preloadTypefaces();
    SarnFontOptions options;
    options.familyName = family;
    // The height is clamped to 0.1 through 10000, so a requested 0 becomes 0.1; withHeight applies
    // the same clamp.
    options.height = juce::jlimit (0.1f, 10000.0f, height);
    options.styleFlags = styleFlags;
    options.typeface = std::move (typeface);
    options.fallbackEnabled = fallback;
    return options;
}
} // namespace

juce::Typeface::Ptr getMontserratMediumTypeface()
{
    // The static reference is bound once, so makeTypefaceSlot runs at most once for this slot and
    // a null result is kept.
    static juce::Typeface::Ptr& slot =
        makeTypefaceSlot (EmbeddedResources::MontserratMedium_ttf, EmbeddedResources::MontserratMedium_ttfSize);
    return slot;
}

juce::Typeface::Ptr getMontserratBoldTypeface()
{
    static juce::Typeface::Ptr& slot =
        makeTypefaceSlot (EmbeddedResources::MontserratBold_ttf, EmbeddedResources::MontserratBold_ttfSize);
    return slot;
}

juce::Typeface::Ptr getMontserratLightTypeface()
{
    static juce::Typeface::Ptr& slot =
        makeTypefaceSlot (EmbeddedResources::MontserratLight_ttf, EmbeddedResources::MontserratLight_ttfSize);
    return slot;
}

juce::Typeface::Ptr getJostTypeface()
{
    static juce::Typeface::Ptr& slot =
        makeTypefaceSlot (EmbeddedResources::JostBlack_ttf, EmbeddedResources::JostBlack_ttfSize);
    return slot;
}

void preloadTypefaces()
{
    getMontserratMediumTypeface();
    getMontserratLightTypeface();
    getMontserratBoldTypeface();
    getJostTypeface();
}

juce::Typeface::Ptr findTypefaceForFont (const juce::Font& font)
{
    preloadTypefaces();
    const auto name = font.getTypefaceName();

    // A non-Montserrat name ignores boldness: "Jost Black" gives Jost, and a bold "Arial" gives
    // Montserrat Medium.
    if (! name.containsIgnoreCase ("montserrat"))
        return name.containsIgnoreCase ("jost") ? getJostTypeface() : getMontserratMediumTypeface();

    // Only Montserrat names are tested for "light", and before boldness.
    if (name.containsIgnoreCase ("light"))
        return getMontserratLightTypeface();

    // For example a bold "Montserrat" gives Bold, while a bold "Montserrat Light" already went to
    // Light.
    if (font.isBold())
        return getMontserratBoldTypeface();

    return getMontserratMediumTypeface();
}

SarnFontOptions SarnFontOptions::withHeight (float newHeight) const
{
    auto copy = *this;
    copy.height = juce::jlimit (0.1f, 10000.0f, newHeight);
    return copy;
}

juce::Font SarnFontOptions::toFont() const
{
    // Only the height is applied to the typeface font; styleFlags and familyName matter only when
    // the typeface is null.
    if (typeface != nullptr)
        return juce::Font (typeface).withHeight (height);
    return juce::Font (familyName, height, styleFlags);
}

SarnFontOptions makeMontserratMediumFontOptions (float height)
{
    // The makers differ only in family, style, typeface and the fallback flag; the NoFallback
    // variants and Jost record false.
    return makeOptions (montserratFamily(), height, juce::Font::plain, getMontserratMediumTypeface(), true);
}

SarnFontOptions makeMontserratBoldFontOptions (float height)
{
    return makeOptions (montserratFamily(), height, juce::Font::bold, getMontserratBoldTypeface(), true);
}

SarnFontOptions makeMontserratLightFontOptions (float height)
{
    return makeOptions (montserratLightFamily(), height, juce::Font::plain, getMontserratLightTypeface(), true);
}

SarnFontOptions makeJostFontOptions (float height)
{
    return makeOptions (jostFamily(), height, juce::Font::plain, getJostTypeface(), false);
}

SarnFontOptions makeMontserratBoldFontNoFallbackOptions (float height)
{
    return makeOptions (montserratFamily(), height, juce::Font::bold, getMontserratBoldTypeface(), false);
}

SarnFontOptions makeMontserratMediumFontNoFallbackOptions (float height)
{
    return makeOptions (montserratFamily(), height, juce::Font::plain, getMontserratMediumTypeface(), false);
}

// Each font maker builds its options, then turns them into a font through toFont.
juce::Font makeMontserratMediumFont (float height) { return makeMontserratMediumFontOptions (height).toFont(); }
juce::Font makeMontserratBoldFont (float height) { return makeMontserratBoldFontOptions (height).toFont(); }
juce::Font makeMontserratLightFont (float height) { return makeMontserratLightFontOptions (height).toFont(); }
juce::Font makeJostFont (float height) { return makeJostFontOptions (height).toFont(); }

juce::Font makeMontserratBoldFontNoFallback (float height)
{
    return makeMontserratBoldFontNoFallbackOptions (height).toFont();
}

juce::Font makeMontserratMediumFontNoFallback (float height)
{
    return makeMontserratMediumFontNoFallbackOptions (height).toFont();
}
