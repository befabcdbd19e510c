// The embedded resource table: names, order and exact-name lookup.
#include "presets/EmbeddedResources.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

// The table is pinned by index: 0 to 59 are the sixty presets, 60 to 63 the four fonts tested
// below, and from 64 on the images. A resource name is its file name with the dot replaced by an
// underscore, as entries 0 and 70 show.
TEST (EmbeddedResources, TableHoldsTheSeventyOneItemsInOrder)
{
    ASSERT_EQ (EmbeddedResources::resourceCount, 71);
    EXPECT_STREQ (EmbeddedResources::resourceNames[0], "Default_sarn");
    EXPECT_STREQ (EmbeddedResources::fileNames[0], "Default.sarn");
    EXPECT_STREQ (EmbeddedResources::resourceNames[1], "Thick_and_Solid_sarn");
    EXPECT_STREQ (EmbeddedResources::resourceNames[59], "Parallel_Punch_sarn");
    EXPECT_STREQ (EmbeddedResources::resourceNames[60], "JostBlack_ttf");
    EXPECT_STREQ (EmbeddedResources::resourceNames[63], "MontserratMedium_ttf");
    EXPECT_STREQ (EmbeddedResources::resourceNames[64], "KNOB_SMALL_BLACK_png");
    EXPECT_STREQ (EmbeddedResources::resourceNames[69], "KNOB_BIG_YELLOW_png");
    EXPECT_STREQ (EmbeddedResources::resourceNames[70], "KESTA_BG_png");
    EXPECT_STREQ (EmbeddedResources::fileNames[70], "KESTA_BG.png");

    // The bound 60 matches the preset count, so every slot before the fonts must name a .sarn
    // file.
    for (int i = 0; i < 60; ++i)
        EXPECT_TRUE (juce::String (EmbeddedResources::fileNames[i]).endsWith (".sarn")) << i;
}

TEST (EmbeddedResources, EveryNameIsFoundWithItsBytes)
{
    for (int i = 0; i < EmbeddedResources::resourceCount; ++i)
    {
        // Starting at -1 means a lookup that leaves size untouched fails the greater-than-zero
        // check.
        int size = -1;
        const auto* data = EmbeddedResources::getResource (EmbeddedResources::resourceNames[i], size);
        EXPECT_NE (data, nullptr) << EmbeddedResources::resourceNames[i];
        EXPECT_GT (size, 0) << EmbeddedResources::resourceNames[i];
    }

    int size = 0;
    // Default_sarn is text. Decoding exactly size bytes, with no terminator needed, must give a
    // document that opens with the preset root element.
    const auto* text = EmbeddedResources::getResource ("Default_sarn", size);
    ASSERT_NE (text, nullptr);
    EXPECT_TRUE (juce::String::fromUTF8 (text, size).startsWith ("<KESTAParams"));
}

TEST (EmbeddedResources, FontsAreTheShippedFiles)
{
    struct Case
    {
        const char* name;
        int size;
    };
    // Exact byte counts of the embedded fonts, so a changed or cut-off font file fails here.
    const Case cases[] = { { "JostBlack_ttf", 61692 },
                           { "MontserratBold_ttf", 335788 },
                           { "MontserratLight_ttf", 330888 },
                           { "MontserratMedium_ttf", 330872 } };
    for (const auto& c : cases)
    {
        int size = 0;
        EXPECT_NE (EmbeddedResources::getResource (c.name, size), nullptr);
        EXPECT_EQ (size, c.size) << c.name;
    }
}

TEST (EmbeddedResources, RefusesNullEmptyFileAndNearNames)
{
    // Lookup matches only the exact resource name. A file name with its dot, a different case, a
    // trailing space, a name one letter short and a name missing its suffix must all miss, and so
    // must null and empty.
    const char* refused[] = { nullptr, "", "Default.sarn", "default_sarn", "Default_sarn ", "Default_sar", "KESTA_BG" };
    for (auto* name : refused)
    {
        SCOPED_TRACE (name == nullptr ? "(null)" : name);
        // size starts nonzero, which proves that a refused lookup resets it to 0.
        int size = 123;
        EXPECT_EQ (EmbeddedResources::getResource (name, size), nullptr);
        EXPECT_EQ (size, 0);
    }
}
