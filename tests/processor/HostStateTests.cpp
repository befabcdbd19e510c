// The host state chunk between processor instances: round trips, slot fallbacks, baselines, the
// shortcut flag, and chunks that are refused whole without changing anything.
#include "processor/KestaAudioProcessor.h"
#include "processor/SlotTreeHelpers.h"
#include "support/ParameterStateHost.h"

#include <gtest/gtest.h>

using kesta::test::plainValue;
using kesta::test::setPlainValue;
using kesta::test::snapshotParameters;

namespace
{
// Captures the chunk a host would store for this processor.
juce::MemoryBlock saveState (KestaAudioProcessor& processor)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    return chunk;
}

// Feeds the chunk back through setStateInformation, the path a host takes when reopening a
// project.
void restoreState (KestaAudioProcessor& processor, const juce::MemoryBlock& chunk)
{
    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
}

// Unwraps the framework's binary XML form. The result is nullptr when the bytes hold none.
std::unique_ptr<juce::XmlElement> chunkXml (const juce::MemoryBlock& chunk)
{
    return juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
}

// Wraps edited XML back into the binary form, so a test can change one attribute or element and
// restore the result.
juce::MemoryBlock chunkFrom (const juce::XmlElement& xml)
{
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (xml, chunk);
    return chunk;
}

// A slot's stored state as the chunk's base-64 text.
juce::String encodedSlot (const juce::XmlElement& tree)
{
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (tree, blob);
    return blob.toBase64Encoding();
}

// The text must parse, since the result is dereferenced.
juce::String encodedSlot (const juce::String& treeXml) { return encodedSlot (*juce::parseXML (treeXml)); }

// Built element by element: the framework's parser recurses once per level, in frames that the
// sanitizer build makes too large for thousands of levels.
juce::String encodedDeepSlot (int depth)
{
    juce::XmlElement root ("KESTAParams");
    auto* parent = &root;
    // Each level adds one STATE child under the previous one, giving a chain `depth` levels deep
    // below the root.
    for (int level = 0; level < depth; ++level)
        parent = parent->createNewChildElement ("STATE");
    return encodedSlot (root);
}

// Replaces the element's whole content with the given text. The tag must already exist in root, as
// STATE_A, STATE_B and UI do in a saved chunk.
void setSlotText (juce::XmlElement& root, const char* tag, const juce::String& text)
{
    auto* element = root.getChildByName (tag);
    element->deleteAllChildElements();
    element->addTextElement (text);
}

// Everything a restore may change, for "nothing changed" checks.
struct ProcessorPicture
{
    // Parameter values keyed by id, as snapshotParameters reports them.
    std::map<juce::String, float> parameters;
    // Stored slot blocks, compared byte for byte.
    juce::MemoryBlock slotA, slotB;
    juce::String referenceA, referenceB;
    bool liveA;
    // Each atomic flag is loaded once, so the picture is a plain copy that later restores cannot
    // alter.
    bool dirtyA, dirtyB, baselineA, baselineB;
    int shortcuts;
    // Baselines as formatBaseline writes them, so a change in any single value shows up as
    // different text.
    juce::String baselinesA, baselinesB;

    explicit ProcessorPicture (KestaAudioProcessor& p)
        : parameters (snapshotParameters (p.apvts)), slotA (p.slots[0].state), slotB (p.slots[1].state),
          referenceA (p.getSlotPresetRef (0)), referenceB (p.getSlotPresetRef (1)), liveA (p.isStateA.load()),
          dirtyA (p.slots[0].dirty.load()), dirtyB (p.slots[1].dirty.load()), baselineA (p.slots[0].hasBaseline.load()),
          baselineB (p.slots[1].hasBaseline.load()), shortcuts (p.uiShortcutsEnabled.load()),
          baselinesA (p.formatBaseline (0)), baselinesB (p.formatBaseline (1))
    {
    }

    // Every field must match: one changed flag, reference or baseline digit makes two pictures
    // differ.
    bool operator== (const ProcessorPicture& o) const
    {
        return parameters == o.parameters && slotA == o.slotA && slotB == o.slotB && referenceA == o.referenceA
               && referenceB == o.referenceB && liveA == o.liveA && dirtyA == o.dirtyA && dirtyB == o.dirtyB
               && baselineA == o.baselineA && baselineB == o.baselineB && shortcuts == o.shortcuts
               && baselinesA == o.baselinesA && baselinesB == o.baselinesB;
    }
};

// gtest builds a new fixture for every test, so each test starts with two freshly constructed
// processors.
class HostStateTest : public ::testing::Test
{
protected:
    KestaAudioProcessor source;
    KestaAudioProcessor target;

    // Two different slots with references and baselines, both modified; slot B live.
    void prepareSource()
    {
        // Slot A's baseline is captured at slam 10, then slam moves to 15, so A is dirty. B's
        // baseline is captured at slam 77 with clip mode 2, then mix 40 and the bypass leave B
        // dirty too.
        setPlainValue (source.apvts, "slam", 10.0f);
        setPlainValue (source.apvts, "outHighCutFreq", 8000.0f);
        source.captureBaseline (0);
        source.setSlotPresetRef (0, "Bass/Pick Attack");
        setPlainValue (source.apvts, "slam", 15.0f);
        // Switching parks A with slam 15 and a high cut of 8000, the values the restore test gets
        // back by switching again.
        source.switchToSlotB();
        setPlainValue (source.apvts, "slam", 77.0f);
        setPlainValue (source.apvts, "clipMode", 2.0f);
        source.captureBaseline (1);
        source.setSlotPresetRef (1, "User/My Sound");
        setPlainValue (source.apvts, "mix", 40.0f);
        // The bypass is set last, while B is live. The chunk carries it as globalBypassOn, not
        // inside a slot.
        setPlainValue (source.apvts, "bypassOn", 1.0f);
    }

    float targetValue (const char* id) { return plainValue (target.apvts, id); }
};

TEST_F (HostStateTest, WritesTheDocumentedChunk)
{
    prepareSource();
    const auto xml = chunkXml (saveState (source));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "KESTAState");
    // B is live, so isStateA is written as 0.
    EXPECT_EQ (xml->getStringAttribute ("isStateA"), "0");
    EXPECT_EQ (xml->getStringAttribute ("uiShortcutsEnabled"), "1");
    EXPECT_EQ (xml->getStringAttribute ("globalBypassOn"), "1");
    EXPECT_EQ (xml->getStringAttribute ("pluginVersion"), "1.0.2");
    // Besides its value, pluginVersion must sit at attribute index 3.
    EXPECT_EQ (xml->getAttributeName (3), "pluginVersion");

    const auto* ui = xml->getChildByName ("UI");
    ASSERT_NE (ui, nullptr);
    // Slot A's reference is written as presetAPath and slot B's as presetB.
    EXPECT_EQ (ui->getStringAttribute ("presetAPath"), "Bass/Pick Attack");
    EXPECT_EQ (ui->getStringAttribute ("presetB"), "User/My Sound");
    EXPECT_EQ (ui->getStringAttribute ("dirtyA"), "1");
    EXPECT_EQ (ui->getStringAttribute ("dirtyB"), "1");
    EXPECT_EQ (ui->getStringAttribute ("hasBaselineA"), "1");
    const auto baseline = ui->getStringAttribute ("baselineB01");
    // A baseline is a comma list of 11 normalised values with nine decimals.
    EXPECT_EQ (juce::StringArray::fromTokens (baseline, ",", {}).size(), 11);
    EXPECT_TRUE (baseline.startsWith ("0.500000000,0.769999981,")) << baseline; // outputGain 0 dB, slam 77 %

    // The live slot's stored state holds the current values, without the bypass.
    juce::MemoryBlock stateB;
    // Slots travel as the framework's base-64 text of binary XML, the same form encodedSlot
    // builds.
    stateB.fromBase64Encoding (xml->getChildByName ("STATE_B")->getAllSubText());
    const auto tree = readTreeFromBinary (stateB);
    // 11 PARAM entries, none of them bypassOn.
    EXPECT_EQ (tree.getNumChildren(), 11);
    EXPECT_FALSE (tree.getChildWithProperty ("id", "bypassOn").isValid());
    // mix is stored as the plain 40 that was set.
    EXPECT_DOUBLE_EQ ((double) tree.getChildWithProperty ("id", "mix").getProperty ("value"), 40.0);
}

TEST_F (HostStateTest, RestoresEverythingAndSavesTheSameBytesAgain)
{
    prepareSource();
    const auto chunk = saveState (source);
    restoreState (target, chunk);

    EXPECT_EQ (snapshotParameters (target.apvts), snapshotParameters (source.apvts));
    EXPECT_FALSE (target.isStateA.load());
    EXPECT_EQ (target.getSlotPresetRef (0), "Bass/Pick Attack");
    EXPECT_EQ (target.getSlotPresetRef (1), "User/My Sound");
    EXPECT_TRUE (target.slots[0].dirty.load());
    EXPECT_TRUE (target.slots[1].dirty.load());
    // The per-parameter dirty mask survives too, not only the dirty flag.
    EXPECT_EQ (target.slots[1].dirtyMask.load(), source.slots[1].dirtyMask.load());
    EXPECT_EQ (target.formatBaseline (0), source.formatBaseline (0));
    EXPECT_EQ (target.formatBaseline (1), source.formatBaseline (1));
    // The bypass comes back from the chunk's global attribute.
    EXPECT_FLOAT_EQ (targetValue ("bypassOn"), 1.0f);

    // Saving the restored instance reproduces the exact bytes, so a round trip loses and reorders
    // nothing.
    EXPECT_EQ (saveState (target), chunk);

    // Switching in the restored instance brings back slot A's values.
    target.switchToSlotA();
    // 15, not 10: a parked slot keeps its modified values, not its baseline.
    EXPECT_FLOAT_EQ (targetValue ("slam"), 15.0f);
    EXPECT_FLOAT_EQ (targetValue ("outHighCutFreq"), 8000.0f);
}

TEST_F (HostStateTest, OneUnusableSlotTakesTheOther)
{
    prepareSource();
    const auto chunk = saveState (source);

    // Each case breaks only slot B. The cases cover bad size prefixes in the base-64 form, data
    // that is not binary XML, 5000 levels of nesting, and well-formed trees that the checks
    // refuse.
    const std::pair<const char*, juce::String> badSlots[] = {
        { "negative count", "-1.AAAA" },
        { "huge count", "2000000000.A" },
        { "count beyond text", "900.AAAA" },
        { "empty block", "0." },
        { "not binary XML", "12.AAAAAAAAAAAAAAAA" },
        { "deep nesting", encodedDeepSlot (5000) },
        { "base64 attribute", encodedSlot ("<KESTAParams><PARAM id=\"slam\" value=\"1\" base64:x=\"-1.AAAA\"/></KESTAParams>") },
        { "refused tree", encodedSlot ("<KESTAParams><PARAM id=\"drive\" value=\"1\"/></KESTAParams>") },
        { "repeated value", encodedSlot ("<KESTAParams><PARAM id=\"mix\" value=\"50\" value=\"500\"/></KESTAParams>") },
        { "repeated id", encodedSlot ("<KESTAParams><PARAM id=\"attitude\" id=\"mix\" value=\"7\"/></KESTAParams>") },
        { "bad number", encodedSlot ("<KESTAParams><PARAM id=\"slam\" value=\"1e4294967297\"/></KESTAParams>") },
        { "wrong type", encodedSlot ("<OtherParams/>") },
    };

    for (auto& [name, text] : badSlots)
    {
        SCOPED_TRACE (name);
        auto xml = chunkXml (chunk);
        setSlotText (*xml, "STATE_B", text); // the live slot
        // A fresh instance per case keeps each case from seeing the previous restore.
        KestaAudioProcessor fresh;
        EXPECT_NO_THROW (restoreState (fresh, chunkFrom (*xml)));

        // A becomes live, and B a complete copy of A.
        EXPECT_TRUE (fresh.isStateA.load());
        EXPECT_FLOAT_EQ (plainValue (fresh.apvts, "slam"), 15.0f);
        // B's stored block becomes byte-equal to A's, and B also takes A's reference and baseline.
        EXPECT_EQ (fresh.slots[1].state, fresh.slots[0].state);
        EXPECT_EQ (fresh.getSlotPresetRef (1), "Bass/Pick Attack");
        EXPECT_EQ (fresh.formatBaseline (1), fresh.formatBaseline (0));
        EXPECT_TRUE (fresh.slots[1].hasBaseline.load());
        // The bypass still comes from the chunk's global attribute, whichever slot ends up live.
        EXPECT_FLOAT_EQ (plainValue (fresh.apvts, "bypassOn"), 1.0f);
    }
}

TEST_F (HostStateTest, ARefusedChunkChangesNothing)
{
    prepareSource();
    const auto chunk = saveState (source);

    // The target has its own state, which must survive every refused chunk.
    setPlainValue (target.apvts, "sculpt", 45.0f);
    target.captureBaseline (0);
    setPlainValue (target.apvts, "attitude", 12.0f);
    target.setSlotPresetRef (1, "Vocals/Warm Lead");
    target.uiShortcutsEnabled = 0;
    // The picture is taken after a prepare and release, so the refusals are checked on an instance
    // that has been set up for playback.
    target.prepareToPlay (48000.0, 512);
    target.releaseResources();

    auto wrongRoot = chunkXml (chunk);
    // Differs from the expected root only in letter case, so a check that ignored case would
    // accept it.
    wrongRoot->setTagName ("KestaState");
    auto bothBad = chunkXml (chunk);
    // Both slots are unusable, so neither can fall back to the other.
    setSlotText (*bothBad, "STATE_A", "-1.AAAA");
    setSlotText (*bothBad, "STATE_B", "5.");
    auto noSlots = chunkXml (chunk);
    noSlots->deleteAllChildElementsWithTagName ("STATE_A");
    noSlots->deleteAllChildElementsWithTagName ("STATE_B");

    juce::Random random (7);
    // Noise as long as a real chunk, from a fixed seed so the bytes are the same on every run.
    juce::MemoryBlock noise (chunk.getSize());
    for (size_t i = 0; i < noise.getSize(); ++i)
        noise[i] = (char) random.nextInt (256);
    juce::MemoryBlock truncated (chunk.getData(), chunk.getSize() / 2);
    // Only six bytes of the real chunk.
    juce::MemoryBlock shortHeader (chunk.getData(), 6);

    const std::pair<const char*, juce::MemoryBlock> refused[] = {
        { "wrong root", chunkFrom (*wrongRoot) }, { "both slots bad", chunkFrom (*bothBad) },
        { "no slots", chunkFrom (*noSlots) },     { "random bytes", noise },
        { "truncated", truncated },               { "short header", shortHeader },
        { "empty", juce::MemoryBlock() },
    };

    // The picture and the saved bytes are taken once, and every refused chunk is compared against
    // them.
    const auto savedBefore = saveState (target);
    const ProcessorPicture before (target);
    for (auto& [name, data] : refused)
    {
        SCOPED_TRACE (name);
        EXPECT_NO_THROW (restoreState (target, data));
        EXPECT_TRUE (ProcessorPicture (target) == before);
        EXPECT_EQ (saveState (target), savedBefore);
    }
    // A null pointer with a non-zero size must also be ignored.
    target.setStateInformation (nullptr, 100);
    EXPECT_TRUE (ProcessorPicture (target) == before);
}

TEST_F (HostStateTest, BaselinesComeFromTheChunkOrFromTheSlotsOwnValues)
{
    prepareSource();
    const auto chunk = saveState (source);
    const auto stored = source.formatBaseline (0);
    // The derived baseline is what a restore builds when the chunk says slot A has none. The
    // ASSERT needs it to differ from the stored one, or the cases below could not tell the two
    // apart.
    const auto derived = [&] {
        KestaAudioProcessor probe;
        auto xml = chunkXml (chunk);
        xml->getChildByName ("UI")->setAttribute ("hasBaselineA", "0");
        restoreState (probe, chunkFrom (*xml));
        return probe.formatBaseline (0);
    }();
    ASSERT_NE (stored, derived);

    const auto tokens = juce::StringArray::fromTokens (stored, ",", {});
    // Keeps the first n tokens of the stored list; removeRange (n, 11) drops the rest.
    auto firstN = [&] (int n) {
        juce::StringArray t (tokens);
        t.removeRange (n, 11);
        return t.joinIntoString (",");
    };

    struct Case
    {
        const char* name;
        juce::String hasBaseline, list, dirty;
        bool expectStored;
        juce::String expectedList;
        bool expectDirty;
    };
    // A stored list is kept here only with the flag at 1 and 8, 9 or 11 valid tokens. Nine are
    // padded with 0, 0 and eight with 1, 0, 0, and values are held to 0..1, so 2 becomes 1 and -1
    // becomes 0. A kept list keeps dirtyA; any other case falls back to the derived baseline with
    // dirty off.
    const Case cases[] = {
        { "stored", "1", stored, "1", true, stored, true },
        { "flag off", "0", stored, "1", false, derived, false },
        { "flag missing", {}, stored, "1", false, derived, false },
        { "ten values", "1", firstN (10), "1", false, derived, false },
        { "twelve values", "1", stored + ",0.5", "1", false, derived, false },
        { "bad token", "1", firstN (10) + ",abc", "1", false, derived, false },
        { "empty token", "1", firstN (10) + ",", "1", false, derived, false },
        { "nine values", "1", firstN (9), "1", true, firstN (9) + ",0.000000000,0.000000000", true },
        { "eight values", "1", firstN (8), "0", true, firstN (8) + ",1.000000000,0.000000000,0.000000000", false },
        { "seven values", "1", firstN (7), "1", false, derived, false },
        { "clamped", "1", "2," + firstN (10).fromFirstOccurrenceOf (",", false, false) + ",-1", "0", true,
          "1.000000000," + firstN (10).fromFirstOccurrenceOf (",", false, false) + ",0.000000000", false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto xml = chunkXml (chunk);
        auto* ui = xml->getChildByName ("UI");
        if (c.hasBaseline.isEmpty())
            ui->removeAttribute ("hasBaselineA");
        else
            ui->setAttribute ("hasBaselineA", c.hasBaseline);
        ui->setAttribute ("baselineA01", c.list);
        ui->setAttribute ("dirtyA", c.dirty);
        // B stays live, so slot A is the parked slot in every case.
        xml->setAttribute ("isStateA", "0");

        KestaAudioProcessor fresh;
        restoreState (fresh, chunkFrom (*xml));
        EXPECT_EQ (fresh.formatBaseline (0), c.expectedList);
        EXPECT_EQ (fresh.slots[0].dirty.load(), c.expectDirty);
        // In every case the restored slot A has a baseline, stored or derived.
        EXPECT_TRUE (fresh.slots[0].hasBaseline.load());
    }
}

TEST_F (HostStateTest, AMissingUiElementGivesDefaultsForReferencesAndBaselines)
{
    prepareSource();
    auto xml = chunkXml (saveState (source));
    // Removing UI drops the references, dirty flags and stored baselines at once.
    xml->deleteAllChildElementsWithTagName ("UI");
    restoreState (target, chunkFrom (*xml));

    EXPECT_EQ (target.getSlotPresetRef (0), "Factory/Default");
    EXPECT_EQ (target.getSlotPresetRef (1), "Factory/Default");
    EXPECT_FALSE (target.slots[0].dirty.load());
    EXPECT_FALSE (target.slots[1].dirty.load());
    EXPECT_TRUE (target.slots[1].hasBaseline.load());
    // B's derived baseline is its own stored values, which are live: not modified.
    EXPECT_EQ (target.slots[1].dirtyMask.load(), 0u);
}

TEST_F (HostStateTest, ReferencesAreRestoredVerbatim)
{
    prepareSource();
    auto xml = chunkXml (saveState (source));
    auto* ui = xml->getChildByName ("UI");
    ui->setAttribute ("presetAPath", "");
    // With no presetBPath, slot B's reference comes from presetB. A reference naming no existing
    // preset is kept as written, and so is an empty one.
    ui->removeAttribute ("presetBPath");
    ui->setAttribute ("presetB", "Bass/Gone Missing");
    restoreState (target, chunkFrom (*xml));
    EXPECT_EQ (target.getSlotPresetRef (0), "");
    EXPECT_EQ (target.getSlotPresetRef (1), "Bass/Gone Missing");
}

TEST_F (HostStateTest, TheShortcutFlagFollowsTheChunkUntilTheUserSetIt)
{
    prepareSource();
    const auto chunk = saveState (source);

    struct Case
    {
        const char* attribute; // nullptr: missing
        int before;
        int expected;
    };
    // With the flag at 0 or 1 before the restore, the chunk decides. An absent attribute gives 1,
    // any text read as non-zero gives 1, and "abc" and "00" give 0. Both " -0012" and 4294967296
    // count as non-zero; 4294967296 is 2^32, which would wrap to 0 in 32 bits. A flag of 2 or 3
    // stays whatever the chunk holds.
    const Case cases[] = {
        { nullptr, 0, 1 }, { "0", 1, 0 },  { "1", 0, 1 },          { " -0012", 0, 1 },
        { "abc", 1, 0 },   { "00", 1, 0 }, { "4294967296", 0, 1 }, { "0", 3, 3 },
        { "1", 2, 2 },     { nullptr, 2, 2 },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.attribute == nullptr ? "missing" : c.attribute);
        auto xml = chunkXml (chunk);
        if (c.attribute == nullptr)
            xml->removeAttribute ("uiShortcutsEnabled");
        else
            xml->setAttribute ("uiShortcutsEnabled", c.attribute);

        KestaAudioProcessor fresh;
        fresh.uiShortcutsEnabled = c.before;
        restoreState (fresh, chunkFrom (*xml));
        EXPECT_EQ (fresh.uiShortcutsEnabled.load(), c.expected);
    }
}

TEST_F (HostStateTest, TheGlobalBypassComesFromTheChunkOrStays)
{
    prepareSource();
    auto xml = chunkXml (saveState (source));
    // Without the attribute, each fresh instance keeps the bypass it already had.
    xml->removeAttribute ("globalBypassOn");

    for (const float bypass : { 0.0f, 1.0f })
    {
        KestaAudioProcessor fresh;
        setPlainValue (fresh.apvts, "bypassOn", bypass);
        restoreState (fresh, chunkFrom (*xml));
        EXPECT_FLOAT_EQ (plainValue (fresh.apvts, "bypassOn"), bypass);
    }

    // The text "yes" turns the bypass on.
    xml->setAttribute ("globalBypassOn", "yes");
    restoreState (target, chunkFrom (*xml));
    EXPECT_FLOAT_EQ (targetValue ("bypassOn"), 1.0f);
}

TEST_F (HostStateTest, AForeignLowerCaseParamInASlotIsDropped)
{
    // Accepted by the validator and kept by the reconciliation next to a real entry; the framework
    // then bound "slam" to whichever came last, and every later save carried both entries with
    // different values, which the next restore refused: the project lost its state.
    prepareSource();
    auto xml = chunkXml (saveState (source));
    setSlotText (*xml, "STATE_B", encodedSlot ("<KESTAParams filterOffSentinelsVersion=\"1\"><PARAM id=\"mix\" value=\"30\"/>"
                                               "<param id=\"slam\" value=\"5\"/></KESTAParams>"));
    setPlainValue (target.apvts, "slam", 12.0f);
    restoreState (target, chunkFrom (*xml));
    EXPECT_FALSE (target.isStateA.load());
    EXPECT_FLOAT_EQ (targetValue ("mix"), 30.0f);
    EXPECT_FLOAT_EQ (targetValue ("slam"), 12.0f); // not named by a real entry: the current value
    // The lower-case entry never reaches the live state tree.
    EXPECT_FALSE (target.apvts.state.getChildWithName ("param").isValid());

    const auto resaved = chunkXml (saveState (target));
    juce::MemoryBlock stateB;
    stateB.fromBase64Encoding (resaved->getChildByName ("STATE_B")->getAllSubText());
    const auto tree = readTreeFromBinary (stateB);
    EXPECT_FALSE (tree.getChildWithName ("param").isValid());
    // The re-saved slot holds the 11 regular entries and no foreign one, so the next restore
    // accepts it.
    EXPECT_EQ (tree.getNumChildren(), 11);

    // A third instance shows the re-saved chunk restores with B live and the same values.
    KestaAudioProcessor again;
    restoreState (again, chunkFrom (*resaved));
    EXPECT_FALSE (again.isStateA.load());
    EXPECT_FLOAT_EQ (plainValue (again.apvts, "mix"), 30.0f);
    EXPECT_FLOAT_EQ (plainValue (again.apvts, "slam"), 12.0f);
}

// The framework's parser keeps both attributes of a repeated name, its lookups read the first and a
// value tree made from the element keeps the last: such a slot would be checked on one value and
// stored with another (an out-of-range mix, or a slot with two mix entries and no attitude, which
// the next restore refuses).
TEST_F (HostStateTest, ASlotRepeatingAnAttributeNameIsRefusedAndTheSaveReSavesIdentically)
{
    prepareSource();
    const auto chunk = saveState (source);

    const std::pair<const char*, const char*> repeated[] = {
        { "repeated value", "<PARAM id=\"mix\" value=\"50\" value=\"500\"/>" },
        { "repeated id", "<PARAM id=\"attitude\" id=\"mix\" value=\"7\"/>" },
    };
    for (auto& [name, param] : repeated)
    {
        SCOPED_TRACE (name);
        auto xml = chunkXml (chunk);
        // Slot A, the parked slot, gets the repeated attribute in a tree that otherwise carries
        // the sentinel version attribute.
        setSlotText (*xml, "STATE_A", encodedSlot (juce::String ("<KESTAParams filterOffSentinelsVersion=\"1\">") + param
                                                   + "<PARAM id=\"slam\" value=\"3\"/></KESTAParams>"));
        KestaAudioProcessor restored;
        restoreState (restored, chunkFrom (*xml));

        // The parked slot is refused like any other bad slot tree and takes a copy of the live one.
        EXPECT_FALSE (restored.isStateA.load());
        // 77 is B's slam from prepareSource, so B stays live as saved.
        EXPECT_FLOAT_EQ (plainValue (restored.apvts, "slam"), 77.0f);
        EXPECT_EQ (restored.slots[0].state, restored.slots[1].state);
        // A takes B's reference along with its state.
        EXPECT_EQ (restored.getSlotPresetRef (0), "User/My Sound");

        // What is saved now comes back whole in a fresh instance and is saved again byte for byte.
        const auto saved = saveState (restored);
        KestaAudioProcessor reopened;
        restoreState (reopened, saved);
        EXPECT_EQ (reopened.slots[0].state, restored.slots[0].state);
        EXPECT_EQ (reopened.slots[1].state, restored.slots[1].state);
        // Byte-for-byte equality shows the copied slot stays stable across a further save and
        // restore.
        EXPECT_EQ (saveState (reopened), saved);
    }
}

TEST_F (HostStateTest, OldSlotStatesAreMigrated)
{
    prepareSource();
    auto xml = chunkXml (saveState (source));
    // This slot tree has no filterOffSentinelsVersion attribute, unlike the trees above. Its 10 Hz
    // low cut and 20000 Hz high cut come back as the off values 0 and 20001.
    setSlotText (*xml, "STATE_B", encodedSlot ("<KESTAParams><PARAM id=\"outLowCutFreq\" value=\"10\"/>"
                                               "<PARAM id=\"outHighCutFreq\" value=\"20000\"/></KESTAParams>"));
    restoreState (target, chunkFrom (*xml));
    EXPECT_FLOAT_EQ (targetValue ("outLowCutFreq"), 0.0f);
    EXPECT_FLOAT_EQ (targetValue ("outHighCutFreq"), 20001.0f);
}
} // namespace
