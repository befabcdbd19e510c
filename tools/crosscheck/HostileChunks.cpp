// The hostile host state chunks: garbage, damaged copies of a real chunk, and well-formed chunks whose
// contents must not be trusted.
#include "HostileChunks.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace kesta::crosscheck
{
namespace
{
juce::MemoryBlock binaryXml (const juce::String& xmlText)
{
    // The framework's binary XML form: magic number, byte count, UTF-8 text with its terminator.
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    const auto utf8 = xmlText.toRawUTF8();
    const auto length = (int) std::strlen (utf8);
    out.writeInt (length);
    out.write (utf8, (size_t) length + 1);
    return out.getMemoryBlock();
}

juce::String nestedElements (const juce::String& rootTag, int depth)
{
    // Built as one standard string: appending to a framework string rescans it each time.
    std::string text = "<" + rootTag.toStdString() + ">";
    text.reserve ((size_t) depth * 7 + 64);
    for (int i = 0; i < depth; ++i)
        text += "<P>";
    for (int i = 0; i < depth; ++i)
        text += "</P>";
    text += "</" + rootTag.toStdString() + ">";
    return juce::String (text);
}

juce::String kestaStateWithSlots (const juce::String& slotA, const juce::String& slotB)
{
    return "<KESTAState isStateA=\"1\" uiShortcutsEnabled=\"1\" globalBypassOn=\"1\" pluginVersion=\"1.0.2\">"
           "<STATE_A>" + slotA + "</STATE_A><STATE_B>" + slotB + "</STATE_B>"
           "<UI presetAPath=\"User/Evil\" presetBPath=\"User/Evil\"/></KESTAState>";
}

juce::String base64Of (const juce::MemoryBlock& bytes) { return bytes.toBase64Encoding(); }

// The real chunk with an extra attribute on the root of both slot trees: the same values, and
// something that must stay text.
juce::MemoryBlock withSlotRootAttribute (const juce::MemoryBlock& validChunk, const juce::String& value)
{
    auto chunk = juce::AudioProcessor::getXmlFromBinary (validChunk.getData(), (int) validChunk.getSize());
    if (chunk == nullptr)
        return {};
    for (auto* slotName : { "STATE_A", "STATE_B" })
        if (auto* slot = chunk->getChildByName (slotName))
        {
            juce::MemoryBlock slotBytes;
            slotBytes.fromBase64Encoding (slot->getAllSubText());
            auto tree = juce::AudioProcessor::getXmlFromBinary (slotBytes.getData(), (int) slotBytes.getSize());
            if (tree == nullptr)
                continue;
            tree->setAttribute ("blob", value);
            juce::MemoryBlock changed;
            juce::AudioProcessor::copyXmlToBinary (*tree, changed);
            slot->deleteAllTextElements();
            slot->addTextElement (base64Of (changed));
        }
    juce::MemoryBlock bytes;
    juce::AudioProcessor::copyXmlToBinary (*chunk, bytes);
    return bytes;
}
} // namespace

std::vector<HostileChunk> makeHostileChunks (const juce::MemoryBlock& validChunk)
{
    std::vector<HostileChunk> chunks;
    auto add = [&chunks] (const juce::String& name, juce::MemoryBlock bytes, bool refused = true)
    { chunks.push_back ({ name, std::move (bytes), refused }); };

    add ("one byte", juce::MemoryBlock (1, true));

    juce::MemoryBlock noise (4096);
    juce::Random random (0x4b455354);
    random.fillBitsRandomly (noise.getData(), noise.getSize());
    add ("random bytes", noise);

    {
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        out.writeInt (0x7fffffff);
        out.write ("<KESTAState/>", 13);
        add ("binary XML claiming 2 GB", out.getMemoryBlock());
    }

    add ("truncated copy of a real chunk", juce::MemoryBlock (validChunk.getData(), validChunk.getSize() / 2));

    {
        auto flipped = validChunk;
        for (size_t i = 8; i < flipped.getSize(); i += 7)
            flipped[i] = (char) (flipped[i] ^ 0x5a);
        add ("real chunk with flipped bytes", flipped);
    }

    {
        const auto text = kestaStateWithSlots ("", "");
        add ("plain XML text, not binary", juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
    }
    add ("wrong root element", binaryXml ("<VST3PluginState><IComponent>4.AAAAAA</IComponent></VST3PluginState>"));
    add ("no slots", binaryXml ("<KESTAState isStateA=\"1\" globalBypassOn=\"1\"/>"));
    add ("negative base-64 byte counts", binaryXml (kestaStateWithSlots ("-5.AAAA", "-2147483648.AAAA")));
    add ("base-64 slots that are not binary XML", binaryXml (kestaStateWithSlots ("12.AAAAAAAAAAAAAAAA", "3.////")));
    add ("slots with the wrong tree",
         binaryXml (kestaStateWithSlots (base64Of (binaryXml ("<NOTPARAMS><PARAM id=\"slam\" value=\"1\"/></NOTPARAMS>")),
                                         base64Of (binaryXml ("<KESTAState/>")))));
    add ("slots with unreadable numbers",
         binaryXml (kestaStateWithSlots (
             base64Of (binaryXml ("<KESTAParams><PARAM id=\"slam\" value=\"1e4294967297\"/></KESTAParams>")),
             base64Of (binaryXml ("<KESTAParams><PARAM id=\"slam\" value=\"nan\"/></KESTAParams>")))));
    add ("slots with base-64 values",
         binaryXml (kestaStateWithSlots (
             base64Of (binaryXml ("<KESTAParams><PARAM id=\"slam\" value=\"base64:-8.AAAA\"/></KESTAParams>")),
             base64Of (binaryXml ("<KESTAParams blob=\"base64:99999999.AAAA\"><PARAM id=\"nothing\" value=\"1\"/></KESTAParams>")))));
    // The framework decodes "base64:" attributes trusting their byte count: a negative one throws,
    // a huge one allocates it.
    add ("real slots with a negative base-64 attribute", withSlotRootAttribute (validChunk, "base64:-8.AAAA"), false);
    add ("real slots with a 2 GB base-64 attribute", withSlotRootAttribute (validChunk, "base64:2000000000.AAAA"), false);
    // Deep enough to overflow a recursive parser on the host's thread (1 MB of stack on Windows).
    add ("deeply nested slots",
         binaryXml (kestaStateWithSlots (base64Of (binaryXml (nestedElements ("KESTAParams", 100000))),
                                         base64Of (binaryXml (nestedElements ("KESTAParams", 100000))))));
    add ("deeply nested chunk", binaryXml (nestedElements ("KESTAState", 100000)));
    return chunks;
}
} // namespace kesta::crosscheck
