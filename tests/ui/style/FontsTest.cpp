// The embedded typefaces: the name/bold rule, the makers' typefaces and the look-and-feels' answers.
#include "ui/style/Fonts.h"
#include "ui/style/SarnLookAndFeels.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// Checks which embedded typeface each font request resolves to. The Face enum and typefaceFor turn
// a case into the pointer of one of the four shared typefaces, so every check compares pointers.
// The rule table feeds the same fonts to the free lookup and to both look-and-feels, which must
// all agree. The maker tests read back both the juce::Font and the SarnFontOptions of every maker,
// and a pixel test shows how the dialog look-and-feel draws an unfocused text editor.
enum class Face
{
    medium,
    bold,
    light,
    jost
};

juce::Typeface* typefaceFor (Face face)
{
    // Each getter returns a shared pointer and only the raw pointer is kept; it stays valid
    // because the test compares it only while the shared typeface is still held elsewhere.
    switch (face)
    {
        case Face::medium: return getMontserratMediumTypeface().get();
        case Face::bold: return getMontserratBoldTypeface().get();
        case Face::light: return getMontserratLightTypeface().get();
        case Face::jost: return getJostTypeface().get();
    }
    // Reached only for a value outside the four enumerators, which the non-null assertion below
    // would then report.
    return nullptr;
}

struct RuleCase
{
    const char* typefaceName;
    int styleFlags;
    Face expected;
};

// Name matching ignores case. Any name holding "jost" gives Jost whatever the style, "Jost Light"
// included. "Montserrat Light" gives Light even when bold. Plain "Montserrat" becomes Bold only
// with the bold flag. Every other name, bold or not, falls back to Medium.
const RuleCase ruleCases[] = {
    { "Arial", juce::Font::plain, Face::medium },
    { "Arial", juce::Font::bold, Face::medium },
    { "JOST", juce::Font::plain, Face::jost },
    { "jost", juce::Font::bold, Face::jost },
    { "Jost Light", juce::Font::plain, Face::jost },
    { "Montserrat Light", juce::Font::bold, Face::light },
    { "montserrat light", juce::Font::plain, Face::light },
    { "montserrat", juce::Font::bold, Face::bold },
    { "MONTSERRAT", juce::Font::bold, Face::bold },
    { "Montserrat", juce::Font::plain, Face::medium },
    { "<Sans-Serif>", juce::Font::plain, Face::medium },
};
} // namespace

TEST (Typefaces, AllFourAreMadeFromTheEmbeddedFontsAndAreDistinct)
{
    std::set<juce::Typeface*> faces;
    // Four non-null pointers that go into a set and leave four entries prove that no two getters
    // hand back the same typeface.
    for (auto face : { Face::medium, Face::bold, Face::light, Face::jost })
    {
        auto* typeface = typefaceFor (face);
        ASSERT_NE (typeface, nullptr);
        faces.insert (typeface);
    }
    EXPECT_EQ (faces.size(), 4u);
    EXPECT_TRUE (getJostTypeface()->getName().containsIgnoreCase ("jost"));
    EXPECT_TRUE (getMontserratBoldTypeface()->getName().containsIgnoreCase ("montserrat"));
}

TEST (Typefaces, EveryRequestSharesTheSameObject)
{
    const auto first = getMontserratMediumTypeface();
    const auto second = getMontserratMediumTypeface();
    EXPECT_EQ (first.get(), second.get());
    // Fonts of different heights, with and without fallback, still carry the one shared Medium
    // typeface.
    EXPECT_EQ (makeMontserratMediumFont (12.0f).getTypefacePtr().get(),
               makeMontserratMediumFontNoFallback (30.0f).getTypefacePtr().get());
}

TEST (FontRule, MapsRequestedFontsToTheEmbeddedTypefaces)
{
    SarnGlobalLNF global;
    SarnDialogLookAndFeel dialog;
    for (const auto& c : ruleCases)
    {
        // The trace names the failing row, because the name alone repeats across rows.
        SCOPED_TRACE (juce::String (c.typefaceName) + (c.styleFlags == juce::Font::bold ? " bold" : " plain"));
        const juce::Font font (c.typefaceName, 16.0f, c.styleFlags);
        EXPECT_EQ (findTypefaceForFont (font).get(), typefaceFor (c.expected));
        // The global and dialog look-and-feels must answer exactly like findTypefaceForFont for
        // every row.
        EXPECT_EQ (global.getTypefaceForFont (font).get(), typefaceFor (c.expected));
        EXPECT_EQ (dialog.getTypefaceForFont (font).get(), typefaceFor (c.expected));
    }
}

TEST (FontMakers, EachUsesItsTypefaceAtTheRequestedHeight)
{
    struct MakerCase
    {
        const char* name;
        juce::Font (*maker) (float);
        SarnFontOptions (*options) (float);
        Face face;
        const char* family;
        bool bold;
        // Only Jost and the two no-fallback makers leave fallback off; the other three turn it on.
        bool fallback;
    };
    const MakerCase cases[] = {
        { "medium", makeMontserratMediumFont, makeMontserratMediumFontOptions, Face::medium, "Montserrat", false, true },
        { "bold", makeMontserratBoldFont, makeMontserratBoldFontOptions, Face::bold, "Montserrat", true, true },
        { "light", makeMontserratLightFont, makeMontserratLightFontOptions, Face::light, "Montserrat Light", false, true },
        { "jost", makeJostFont, makeJostFontOptions, Face::jost, "Jost", false, false },
        { "bold, no fallback", makeMontserratBoldFontNoFallback, makeMontserratBoldFontNoFallbackOptions, Face::bold,
          "Montserrat", true, false },
        { "medium, no fallback", makeMontserratMediumFontNoFallback, makeMontserratMediumFontNoFallbackOptions,
          Face::medium, "Montserrat", false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto font = c.maker (17.5f);
        EXPECT_EQ (font.getTypefacePtr().get(), typefaceFor (c.face));
        EXPECT_FLOAT_EQ (font.getHeight(), 17.5f);

        const auto options = c.options (17.5f);
        EXPECT_EQ (options.familyName, juce::String (c.family));
        // Only the bold bit is compared, so other style bits set by a maker do not affect the
        // check.
        EXPECT_EQ ((options.styleFlags & juce::Font::bold) != 0, c.bold);
        EXPECT_EQ (options.fallbackEnabled, c.fallback);
        EXPECT_EQ (options.typeface.get(), typefaceFor (c.face));
        // Changing the height of the options must keep the typeface, so a font built from them
        // again points at the same face.
        EXPECT_EQ (options.withHeight (30.0f).toFont().getTypefacePtr().get(), typefaceFor (c.face));
    }
}

TEST (FontMakers, HeightIsLimitedLikeTheFrameworksFonts)
{
    // A height of 0 is raised to 0.1 and 20000 is lowered to 10000.
    EXPECT_FLOAT_EQ (makeJostFontOptions (0.0f).height, 0.1f);
    EXPECT_FLOAT_EQ (makeJostFontOptions (20000.0f).height, 10000.0f);
}

TEST (DialogLookAndFeel, UnfocusedTextEditorGetsItsRoundedBackgroundButNoOutline)
{
    SarnDialogLookAndFeel look;
    juce::TextEditor editor;
    editor.setSize (120, 40);
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xFF2D2D2D));

    // The image starts cleared to transparent, so any pixel left at alpha 0 was never painted.
    juce::Image image (juce::Image::ARGB, 120, 40, true);
    {
        juce::Graphics g (image);
        look.fillTextEditorBackground (g, 120, 40, editor);
        look.drawTextEditorOutline (g, 120, 40, editor);
    }
    EXPECT_EQ (image.getPixelAt (60, 20).getARGB(), 0xFF2D2D2Du);
    // A row-1 pixel in the middle of the top edge still has the background colour, so no outline
    // was drawn over it.
    EXPECT_EQ (image.getPixelAt (60, 1).getARGB(), 0xFF2D2D2Du); // no white outline at the top edge
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);            // rounded corner left clear
}
