// Safe reading of outside XML and encoded blocks: what our formats need is read, what would make the
// framework's readers fetch files, recurse without bound or allocate what a number says is refused.
#include "presets/SafeXml.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace
{
// Tests the reader for outside XML and the framework's encoded blocks: the text, file and binary
// entry points must accept the shapes the preset and state formats use. They must also return null
// for anything that makes the framework's readers fetch external files, recurse without bound,
// loop, or size a buffer from a declared number. Two helpers build deep nesting and a binary block
// with a chosen declared length. The tests pin the depth, element, attribute and byte caps exactly
// at their boundaries.
juce::String nested (int depth, const char* tag = "a")
{
    // Built in one go: appending to a juce::String copies it each time.
    const juce::String name (tag);
    return juce::String::repeatedString ("<" + name + ">", depth) + juce::String::repeatedString ("</" + name + ">", depth);
}

juce::MemoryBlock wrapAsBinary (const void* text, size_t size, juce::uint32 declaredLength)
{
    // Lays out a header word, a declared text length, then the raw bytes, so tests can state a
    // length that differs from the data actually present.
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) declaredLength);
    out.write (text, size);
    return out.getMemoryBlock();
}
} // namespace

TEST (SafeXml, ReadsOurFormats)
{
    // Covers both line-ending styles, comments, processing instructions outside elements, CDATA,
    // the five named entities and decimal and hexadecimal character references.
    const char* accepted[] = {
        "<KESTAParams filterOffSentinelsVersion=\"1\">\n  <PARAM id=\"slam\" value=\"10\" />\n</KESTAParams>\n",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<KESTAParams>\r\n  <PARAM id=\"mix\"\r\n         value=\"1\"/>\r\n</KESTAParams>\r\n",
        "<!-- a comment --><KESTAState a='1' b=\"&amp;&lt;&gt;&quot;&apos;&#65;&#x42;\"><STATE_A>12.abc</STATE_A><UI/></KESTAState>",
        "<?xml version=\"1.0\"?><?other instruction?><!-- c --><r><![CDATA[<not><a><tag>]]><!-- c -->text</r>",
    };
    for (auto* text : accepted)
    {
        SCOPED_TRACE (text);
        EXPECT_NE (SafeXml::parse (text), nullptr);
    }

    // Exactly maxDepth levels must pass; RefusesWhatTheFrameworkReadsUnsafely refuses one level
    // more.
    EXPECT_NE (SafeXml::parse (nested (SafeXml::maxDepth)), nullptr);
    auto entity = SafeXml::parse ("<r v=\"&amp;&#x42;\"/>");
    ASSERT_NE (entity, nullptr);
    EXPECT_EQ (entity->getStringAttribute ("v"), "&B");
}

TEST (SafeXml, RefusesWhatTheFrameworkReadsUnsafely)
{
    // Any DOCTYPE, unknown entities, empty, malformed, zero, out-of-range or overlong character
    // references, base64 attributes, repeated attributes, unquoted values, processing instructions
    // inside elements, truncated or unclosed text and excessive nesting are all refused.
    const juce::String refused[] = {
        "",
        "not xml",
        "<!DOCTYPE r SYSTEM \"/dev/zero\"><r>&x;</r>",
        "<!DOCTYPE r [<!ENTITY a \"&a;&a;\">]><r>&a;</r>",
        "<r><!DOCTYPE x></r>",
        "<r>&unknown;</r>",
        "<r v=\"&#x;\"/>",
        "<r v=\"&#xZZ\"/>",
        "<r v=\"&#12345678901234;\"/>",
        "<r v=\"&#0;\"/>",
        "<r v=\"&#x110000;\"/>",
        "<r base64:value=\"-1.AAAA\"/>",
        "<KESTAParams><PARAM id=\"slam\" base64:value=\"2000000000.A\"/></KESTAParams>",
        "<r a=\"1\" a=\"1\"/>",
        "<KESTAParams><PARAM id=\"mix\" value=\"50\" value=\"500\"/></KESTAParams>",
        "<KESTAParams><PARAM id=\"attitude\" id=\"mix\" value=\"7\"/></KESTAParams>",
        "<r><c x=\"1\" y=\"2\" x=\"3\"></c></r>",
        "<r a=1/>",
        "<r><?pi x?>text</r>", // the framework's parser never returns from this
        "<r><a/><?pi?></r>",
        "<r a=\"1\"",
        "<r><a></r>",
        "<r>",
        nested (SafeXml::maxDepth + 1),
        nested (30000),
        nested (100, "PARAM"),
    };
    for (auto& text : refused)
    {
        SCOPED_TRACE (text.substring (0, 80));
        EXPECT_EQ (SafeXml::parse (text), nullptr);
    }
}

TEST (SafeXml, RefusesOversizedAndOverfullTexts)
{
    juce::String manyElements ("<r>");
    // With the root this makes maxElements plus one elements, one over the cap.
    for (int i = 0; i < SafeXml::maxElements; ++i)
        manyElements << "<p/>";
    manyElements << "</r>";
    EXPECT_EQ (SafeXml::parse (manyElements), nullptr);

    juce::String manyAttributes ("<r");
    // The loop runs maxAttributesPerElement plus one times, one over the cap.
    for (int i = 0; i <= SafeXml::maxAttributesPerElement; ++i)
        manyAttributes << " a" << i << "=\"1\"";
    manyAttributes << "/>";
    EXPECT_EQ (SafeXml::parse (manyAttributes), nullptr);

    // The value alone fills maxTextBytes, so the markup around it pushes the text over the cap.
    const auto huge = "<r v=\"" + juce::String::repeatedString ("x", (int) SafeXml::maxTextBytes) + "\"/>";
    EXPECT_EQ (SafeXml::parse (huge), nullptr);
}

TEST (SafeXml, ReadsFilesAsCappedTextOnly)
{
    const juce::TemporaryFile temp (".sarn");
    const auto& file = temp.getFile();

    ASSERT_TRUE (file.replaceWithText ("<KESTAParams><PARAM id=\"slam\" value=\"1\"/></KESTAParams>"));
    EXPECT_NE (SafeXml::readFile (file), nullptr);

    // A preset that names an external DTD: the framework's file parser would read /dev/zero forever.
    ASSERT_TRUE (file.replaceWithText ("<!DOCTYPE KESTAParams SYSTEM \"/dev/zero\"><KESTAParams>&e;</KESTAParams>"));
    EXPECT_EQ (SafeXml::readFile (file), nullptr);

    const char invalidUtf8[] = "<r v=\"\xc3\x28\"/>";
    ASSERT_TRUE (file.replaceWithData (invalidUtf8, sizeof (invalidUtf8) - 1));
    EXPECT_EQ (SafeXml::readFile (file), nullptr);

    const char withBom[] = "\xef\xbb\xbf<r/>";
    ASSERT_TRUE (file.replaceWithData (withBom, sizeof (withBom) - 1));
    EXPECT_NE (SafeXml::readFile (file), nullptr);

    // maxTextBytes plus one zero bytes, so the size cap must refuse the file before parsing.
    juce::MemoryBlock big;
    big.setSize (SafeXml::maxTextBytes + 1, true);
    ASSERT_TRUE (file.replaceWithData (big.getData(), big.getSize()));
    EXPECT_EQ (SafeXml::readFile (file), nullptr);

    // A device with no end, a directory and an empty juce::File are refused.
    EXPECT_EQ (SafeXml::readFile (juce::File ("/dev/zero")), nullptr);
    EXPECT_EQ (SafeXml::readFile (file.getParentDirectory()), nullptr);
    EXPECT_EQ (SafeXml::readFile (juce::File()), nullptr);
}

TEST (SafeXml, ReadsTheBinaryWrapping)
{
    juce::MemoryBlock block;
    juce::XmlElement element ("KESTAState");
    element.setAttribute ("isStateA", 1);
    juce::AudioProcessor::copyXmlToBinary (element, block);
    auto read = SafeXml::readFromBinary (block);
    ASSERT_NE (read, nullptr);
    EXPECT_TRUE (read->isEquivalentTo (&element, false));

    // A text that stops inside a multi-byte sequence at the very end of the host's buffer.
    const char cut[] = { '<', 'r', '/', '>', '\xe2', '\x82' };
    EXPECT_EQ (SafeXml::readFromBinary (wrapAsBinary (cut, sizeof (cut), sizeof (cut))), nullptr);

    const char text[] = "<r/>";
    // A declared length far above the real data is accepted and the text read, while a declared
    // length of zero, or one that does not fit a signed int, is refused.
    EXPECT_NE (SafeXml::readFromBinary (wrapAsBinary (text, 4, 0x7fffffff)), nullptr);
    EXPECT_EQ (SafeXml::readFromBinary (wrapAsBinary (text, 4, 0)), nullptr);
    EXPECT_EQ (SafeXml::readFromBinary (wrapAsBinary (text, 4, 0xffffffff)), nullptr);
    // Bare text without the wrapping header, and a null pointer with a nonzero size, are refused.
    EXPECT_EQ (SafeXml::readFromBinary (text, 4), nullptr);
    EXPECT_EQ (SafeXml::readFromBinary (nullptr, 100), nullptr);

    const auto deep = nested (5000);
    EXPECT_EQ (SafeXml::readFromBinary (wrapAsBinary (deep.toRawUTF8(), deep.getNumBytesAsUTF8(), (juce::uint32) deep.getNumBytesAsUTF8())), nullptr);
}

TEST (SafeXml, DecodesOnlyCountsTheTextCanHold)
{
    struct Case
    {
        const char* text;
        bool accepted;
        size_t size;
    };
    // The format is a byte count, a dot, then base64. "AAAA" holds three bytes, so a count of 3
    // passes and 4 fails. Negative, signed, huge or missing counts and a missing dot fail. Blanks
    // around the text are trimmed, and "0." yields an empty block.
    const Case cases[] = {
        { "-1.AAAA", false, 0 },     { "2000000000.A", false, 0 }, { "99999999999999999999999.A", false, 0 },
        { "3.AAAA", true, 3 },       { "4.AAAA", false, 0 },       { "0.", true, 0 },
        { " 2.AAA ", true, 2 },      { ".AAAA", false, 0 },        { "x.AAAA", false, 0 },
        { "+3.AAAA", false, 0 },     { "AAAA", false, 0 },         { "", false, 0 },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // Starting from four junk bytes shows a refusal leaves the output empty and a success
        // replaces the old contents.
        juce::MemoryBlock out ("junk", 4);
        EXPECT_EQ (SafeXml::decodeBase64Block (c.text, out), c.accepted);
        EXPECT_EQ (out.getSize(), c.size);
    }

    juce::MemoryBlock original;
    for (int i = 0; i < 1000; ++i)
        original.append (&i, 1);
    juce::MemoryBlock decoded;
    ASSERT_TRUE (SafeXml::decodeBase64Block (original.toBase64Encoding(), decoded));
    EXPECT_EQ (decoded, original);

    // The 999 limit is below the 1000 bytes the text holds, so the decode is refused.
    EXPECT_FALSE (SafeXml::decodeBase64Block (original.toBase64Encoding(), decoded, 999));
}
