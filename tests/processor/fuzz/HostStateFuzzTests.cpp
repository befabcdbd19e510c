// Bounded mutation fuzzing of the host state restore: mutated chunks (raw bytes, the XML text, and
// the slot trees inside it) never crash, throw or allocate by a count from the input, and whatever a
// restore accepts saves as a chunk that restores again.
#include "processor/KestaAudioProcessor.h"
#include "support/Mutator.h"
#include "support/ParameterStateHost.h"

#include <gtest/gtest.h>

KESTA_FUZZ_ALLOCATION_LIMIT

namespace
{
// The raw chunk bytes as a string, the form the mutator works on.
std::string bytesOf (const juce::MemoryBlock& block) { return { static_cast<const char*> (block.getData()), block.getSize() }; }

// Parses a saved chunk back into XML text. It is only called on chunks produced by saveState.
std::string xmlTextOf (const juce::MemoryBlock& chunk)
{
    return juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize())->toString().toStdString();
}

// The binary wrapping around any text, with a correct length, so the mutation reaches the reader.
juce::MemoryBlock wrap (const std::string& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    // The length counts the zero byte written after the text.
    out.writeInt ((int) text.size() + 1);
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

std::string slotTreeText (const juce::MemoryBlock& chunk, const char* tag)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    juce::MemoryBlock blob;
    // Each slot element's text is the base64 of a binary-wrapped tree. It is decoded and printed
    // as XML text so it can be mutated.
    blob.fromBase64Encoding (xml->getChildByName (tag)->getAllSubText());
    return juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize())->toString().toStdString();
}

// The chunk with one slot's tree replaced by `treeText` (not checked: the restore must cope).
juce::MemoryBlock withSlotTree (const juce::MemoryBlock& chunk, const char* tag, const std::string& treeText)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    const auto blob = wrap (treeText);
    auto* slot = xml->getChildByName (tag);
    // The slot element's existing content is dropped and replaced with the base64 of the wrapped,
    // mutated text.
    slot->deleteAllChildElements();
    slot->addTextElement (blob.toBase64Encoding());
    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*xml, result);
    return result;
}

juce::MemoryBlock saveState (KestaAudioProcessor& processor)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    return chunk;
}

bool parametersInRange (KestaAudioProcessor& processor)
{
    for (auto* id : ParameterIds::all)
    {
        const auto value = processor.apvts.getParameter (id)->getValue();
        // Written in negated form so that NaN fails as well as any value outside 0..1.
        if (! (value >= 0.0f && value <= 1.0f))
            return false;
    }
    return true;
}
} // namespace

TEST (HostStateFuzz, MutatedChunksNeverBreakTheProcessor)
{
    KestaAudioProcessor source;
    kesta::test::setPlainValue (source.apvts, "slam", 35.0f);
    // The source has a baseline, a preset reference and slot B live with values that differ from
    // A, so the seed chunk carries two filled, different slots.
    source.captureBaseline (0);
    source.setSlotPresetRef (0, "Bass/Pick Attack");
    source.switchToSlotB();
    kesta::test::setPlainValue (source.apvts, "outLowCutFreq", 250.0f);
    kesta::test::setPlainValue (source.apvts, "mix", 64.0f);
    const auto seedChunk = saveState (source);
    KestaAudioProcessor fresh;
    const auto freshChunk = saveState (fresh);

    const std::vector<std::string> chunkCorpus { bytesOf (seedChunk), bytesOf (freshChunk) };
    const std::vector<std::string> xmlCorpus { xmlTextOf (seedChunk), xmlTextOf (freshChunk) };
    const std::vector<std::string> treeCorpus { slotTreeText (seedChunk, "STATE_A"), slotTreeText (seedChunk, "STATE_B"),
                                                slotTreeText (freshChunk, "STATE_A") };

    KestaAudioProcessor target, mirror;
    kesta::test::Mutator mutator (0x4b455354);
    kesta::test::FuzzBudget budget (2500, 4.0);
    int accepted = 0;

    while (budget.next())
    {
        juce::MemoryBlock chunk;
        // There are three mutation targets: the raw chunk bytes, the XML text rewrapped with a
        // correct length, or one slot's tree inside an otherwise intact seed chunk.
        switch (mutator.nextInt (3))
        {
            case 0:
            {
                const auto bytes = mutator.mutate (chunkCorpus[(size_t) mutator.nextInt (2)], chunkCorpus);
                chunk.append (bytes.data(), bytes.size());
                break;
            }
            case 1:
                chunk = wrap (mutator.mutate (xmlCorpus[(size_t) mutator.nextInt (2)], xmlCorpus));
                break;
            default:
                chunk = withSlotTree (seedChunk, mutator.nextInt (2) == 0 ? "STATE_A" : "STATE_B",
                                      mutator.mutate (treeCorpus[(size_t) mutator.nextInt (3)], treeCorpus));
                break;
        }

        // `target` is reused, so each restore starts from whatever the previous iteration left.
        const auto before = saveState (target);
        try
        {
            target.setStateInformation (chunk.getData(), (int) chunk.getSize());
        }
        catch (...)
        {
            FAIL() << "an exception left setStateInformation";
        }
        ASSERT_TRUE (parametersInRange (target));

        const auto after = saveState (target);
        // An unchanged saved state means the chunk was rejected or changed nothing, so there is no
        // round trip to check.
        if (after == before)
            continue;
        ++accepted;

        // Whatever was accepted saves as a chunk that another instance accepts as it is.
        mirror.setStateInformation (after.getData(), (int) after.getSize());
        ASSERT_EQ (mirror.isStateA.load(), target.isStateA.load());
        for (auto* id : ParameterIds::all)
            ASSERT_NEAR (mirror.apvts.getParameter (id)->getValue(), target.apvts.getParameter (id)->getValue(), 1.0e-6f) << id;
        ASSERT_EQ (mirror.getSlotPresetRef (0), target.getSlotPresetRef (0));
        ASSERT_EQ (mirror.getSlotPresetRef (1), target.getSlotPresetRef (1));
    }

    // At least one mutated chunk must have been accepted, so that the round-trip checks were
    // actually exercised.
    EXPECT_GT (accepted, 0);
}
