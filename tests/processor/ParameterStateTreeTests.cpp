// The parameter-state tree: strict numbers, validation, reconciliation with the layout, setting one
// value and the filter-off migration.
#include "processor/ParameterStateTree.h"
#include "support/ParameterStateHost.h"

#include <gtest/gtest.h>


using kesta::test::ParameterStateHost;

TEST (StrictNumber, AcceptsTheGrammarAndFiniteValuesOnly)
{
    struct Case
    {
        const char* text;
        double expected;
    };
    // Accepted: surrounding spaces, an optional sign, digits with an optional point and at least
    // one digit, then an optional exponent. Underflow, even with a huge negative exponent, reads
    // as 0, as does a zero mantissa with a huge exponent. The largest finite double is kept
    // exactly, and a long run of leading fraction zeros is balanced by the exponent to give 0.1.
    const Case accepted[] = {
        { "12", 12.0 },        { "  -0.5  ", -0.5 }, { "+.5", 0.5 },    { "1.", 1.0 },   { "3e2", 300.0 },
        { "1E-3", 0.001 },     { "-0", 0.0 },        { "0.00", 0.0 },   { "20001.0", 20001.0 },
        { "1e-400", 0.0 },     // underflow reads as 0
        { "0e99999999999", 0.0 },    { "1e-4294967297", 0.0 },
        { "1.7976931348623157e308", 1.7976931348623157e308 },
        { "0.000000000000000000000000000000000000000000000000001e50", 0.1 },
    };
    for (auto& c : accepted)
    {
        SCOPED_TRACE (c.text);
        // Primed to -1 so that a parse reporting success without writing the expected value cannot
        // match, even for the cases expecting 0.
        double value = -1.0;
        EXPECT_TRUE (parseStrictNumber (c.text, value));
        EXPECT_DOUBLE_EQ (value, c.expected);
    }

    // Refused: empty or blank text, a lone sign or point, an exponent with no mantissa or no
    // digits, a comma, hex, inf and nan, anything overflowing a double (an exponent that is too
    // large, or a very long string of digits), trailing units or junk, repeated signs or points, a
    // fractional exponent, a non-ASCII digit and two numbers.
    const char* refused[] = { "",    " ",    "+",      "-",    ".",        "e5",     "1e",    "1e+",  "1,5",
                              "0x10", "inf", "nan",    "1e400", "12 dB",   "1e4294967297", "1e-4294967297x",
                              "--1", "1..2", "1e1.5", "\xef\xbc\x91" /* full-width digit one */, "1 2",
                              "100000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                              "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                              "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                              "00000000000000000000000000000000000000000000" };
    for (auto* text : refused)
    {
        SCOPED_TRACE (text);
        double value = 0.0;
        // The text is decoded as UTF-8, so the multi-byte digit arrives as one character.
        EXPECT_FALSE (parseStrictNumber (juce::String::fromUTF8 (text), value));
    }
}

// Each test gets a fresh state host. The helpers parse XML text and run the validator with
// optional extra accepted roots and ignored element names, or they look up and count PARAM
// children by id.
class ParameterStateTreeTest : public ::testing::Test
{
protected:
    ParameterStateHost host;
    juce::AudioProcessorValueTreeState& state = host.apvts;

    bool validates (const char* xmlText, const juce::StringArray& acceptedRoots = {}, const juce::StringArray& ignored = {})
    {
        const auto xml = juce::parseXML (juce::String::fromUTF8 (xmlText));
        EXPECT_NE (xml, nullptr) << xmlText;
        // If the text fails to parse, a failure is recorded here as well as false being returned,
        // so a malformed case cannot pass silently as refused.
        return xml != nullptr && validatePresetXml (*xml, state, {}, acceptedRoots, ignored);
    }

    static juce::ValueTree treeFrom (const char* xmlText)
    {
        return juce::ValueTree::fromXml (juce::String::fromUTF8 (xmlText));
    }

    static juce::var valueOf (const juce::ValueTree& tree, const char* id)
    {
        // Returns the first matching entry's value, or a void var when none matches; the element
        // type must be exactly PARAM, so a lower-case param is not found.
        for (const auto& child : tree)
            if (child.hasType ("PARAM") && child.getProperty ("id").toString() == id)
                return child.getProperty ("value");
        return {};
    }

    static int countParams (const juce::ValueTree& tree, const char* id)
    {
        int count = 0;
        for (const auto& child : tree)
            count += (child.hasType ("PARAM") && child.getProperty ("id").toString() == id) ? 1 : 0;
        return count;
    }
};

TEST_F (ParameterStateTreeTest, ValidatorAcceptsAndRefusesTrees)
{
    struct Case
    {
        const char* xml;
        bool valid;
    };
    // The root name matches in any case and PARAM may be lower-case, but the id must match
    // exactly. Repeats pass only when their numbers are equal (10 and 10.0, -0 and 0). Refused:
    // overflowing or missing values, empty or unknown ids, upper-case attribute names, a PARAM
    // with children or text, loose text, a nested STATE under the default root, and a foreign
    // root.
    const Case cases[] = {
        { "<KESTAParams/>", true },
        { "<kestaparams><PARAM id=\"slam\" value=\"10\"/></kestaparams>", true },
        { "<KESTAParams><param id=\"slam\" value=\"10\"/></KESTAParams>", true },
        { "<KESTAParams><PARAM id=\"slam\" value=\"10\"/><PARAM id=\"slam\" value=\"10.0\"/></KESTAParams>", true },
        { "<KESTAParams><PARAM id=\"slam\" value=\"-0\"/><PARAM id=\"slam\" value=\"0\"/></KESTAParams>", true },
        { "<KESTAParams><PARAM id=\"slam\" value=\" 1e1 \"/></KESTAParams>", true },
        { "<KESTAParams><PARAM id=\"slam\" value=\"10\"/><PARAM id=\"slam\" value=\"11\"/></KESTAParams>", false },
        { "<KESTAParams><PARAM id=\"Slam\" value=\"10\"/></KESTAParams>", false },
        { "<KESTAParams><PARAM id=\"slam\" value=\"1e400\"/></KESTAParams>", false },
        { "<KESTAParams><PARAM id=\"slam\" value=\"1e4294967297\"/></KESTAParams>", false },
        { "<KESTAParams><PARAM id=\"\" value=\"1\"/></KESTAParams>", false },
        { "<KESTAParams><PARAM id=\"drive\" value=\"1\"/></KESTAParams>", false },
        { "<KESTAParams><PARAM id=\"slam\"/></KESTAParams>", false },
        { "<KESTAParams><PARAM value=\"1\"/></KESTAParams>", false },
        { "<KESTAParams><PARAM ID=\"slam\" VALUE=\"1\"/></KESTAParams>", false },
        { "<KESTAParams><PARAM id=\"slam\" value=\"1\"><x/></PARAM></KESTAParams>", false },
        { "<KESTAParams><PARAM id=\"slam\" value=\"1\">text</PARAM></KESTAParams>", false },
        { "<KESTAParams>loose text</KESTAParams>", false },
        { "<KESTAParams><STATE><PARAM id=\"slam\" value=\"1\"/></STATE></KESTAParams>", false },
        { "<Other><PARAM id=\"slam\" value=\"1\"/></Other>", false },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.xml);
        EXPECT_EQ (validates (c.xml), c.valid);
    }
}

TEST_F (ParameterStateTreeTest, ValidatorListsWidenWhatIsAccepted)
{
    // With Wrapper accepted as a root, PARAM entries inside lower- and upper-case state children
    // are accepted, but STATE nested three deep is refused.
    const char* nested = "<Wrapper><state><PARAM id=\"slam\" value=\"1\"/><STATE><PARAM id=\"mix\" value=\"5\"/></STATE></state></Wrapper>";
    EXPECT_TRUE (validates (nested, { "Wrapper" }));
    EXPECT_FALSE (validates (nested));
    EXPECT_FALSE (validates ("<Wrapper><STATE><STATE><STATE/></STATE></STATE></Wrapper>", { "Wrapper" }));
    // A value repeated in a nested state must agree with the first one.
    EXPECT_FALSE (validates ("<Wrapper><PARAM id=\"slam\" value=\"1\"/><STATE><PARAM id=\"slam\" value=\"2\"/></STATE></Wrapper>", { "Wrapper" }));
    // Element names in the ignored list may appear as children without failing validation.
    EXPECT_TRUE (validates ("<KESTAParams><Comment/><PARAM id=\"slam\" value=\"1\"/></KESTAParams>", {}, { "Comment" }));

    const auto xml = juce::parseXML ("<KESTAParams><PARAM id=\"legacyDrive\" value=\"3\"/></KESTAParams>");
    // Ids passed as the third argument are accepted even though the layout has no such parameter.
    EXPECT_TRUE (validatePresetXml (*xml, state, { "legacyDrive" }));
}

TEST_F (ParameterStateTreeTest, ReconciliationKeepsOneSnappedEntryPerParameter)
{
    struct Case
    {
        const char* xml;
        const char* id;
        double expected;
    };
    // Values are clamped and snapped to each range: 99 dB to 24, a 9.4 Hz low cut to 0 (off), a
    // 20000.6 Hz high cut to 20001 (off), 5 Hz to 10, clipMode 1.6 to choice 2. The 1.23f
    // expectation is widened to double, so the stored delay must carry float precision.
    const Case cases[] = {
        { "<KESTAParams><PARAM id=\"outputGain\" value=\"99\"/></KESTAParams>", "outputGain", 24.0 },
        { "<KESTAParams><PARAM id=\"outputGain\" value=\"-99\"/></KESTAParams>", "outputGain", -24.0 },
        { "<KESTAParams><PARAM id=\"slam\" value=\"10\"/><PARAM id=\"slam\" value=\"10.0\"/></KESTAParams>", "slam", 10.0 },
        { "<KESTAParams><PARAM id=\"outLowCutFreq\" value=\"9.4\"/></KESTAParams>", "outLowCutFreq", 0.0 },
        { "<KESTAParams><PARAM id=\"outLowCutFreq\" value=\"25000\"/></KESTAParams>", "outLowCutFreq", 20000.0 },
        { "<KESTAParams><PARAM id=\"outHighCutFreq\" value=\"20000.4\"/></KESTAParams>", "outHighCutFreq", 20000.0 },
        { "<KESTAParams><PARAM id=\"outHighCutFreq\" value=\"20000.6\"/></KESTAParams>", "outHighCutFreq", 20001.0 },
        { "<KESTAParams><PARAM id=\"outHighCutFreq\" value=\"5\"/></KESTAParams>", "outHighCutFreq", 10.0 },
        { "<KESTAParams><PARAM id=\"msDelayForPhase\" value=\"1.234\"/></KESTAParams>", "msDelayForPhase", 1.23f },
        { "<KESTAParams><PARAM id=\"clipMode\" value=\"1.6\"/></KESTAParams>", "clipMode", 2.0 },
        { "<KESTAParams><PARAM id=\"mix\" value=\"-0\"/></KESTAParams>", "mix", 0.0 },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.xml);
        auto tree = treeFrom (c.xml);
        ASSERT_TRUE (reconcileStateWithLayout (tree, state, {}));
        EXPECT_DOUBLE_EQ ((double) valueOf (tree, c.id), c.expected);
        // The reconciled value must be stored as a double, not left as the original text.
        EXPECT_TRUE (valueOf (tree, c.id).isDouble());
        // After reconciliation every layout parameter appears exactly once, however many times the
        // input held it.
        for (auto* id : ParameterIds::all)
            EXPECT_EQ (countParams (tree, id), 1) << id;
    }
}

TEST_F (ParameterStateTreeTest, ReconciliationFillsMissingParametersWithCurrentValues)
{
    // Values set on the state before reconciliation are the ones used to fill the entries the tree
    // lacks.
    kesta::test::setPlainValue (state, "slam", 42.0f);
    kesta::test::setPlainValue (state, "bypassOn", 1.0f);

    auto tree = treeFrom ("<KESTAParams/>");
    ASSERT_TRUE (reconcileStateWithLayout (tree, state, {}));
    EXPECT_EQ (tree.getNumChildren(), 12);
    EXPECT_DOUBLE_EQ ((double) valueOf (tree, "slam"), 42.0);
    EXPECT_DOUBLE_EQ ((double) valueOf (tree, "bypassOn"), 1.0);
    // The high cut was never set, so its current value, 20001, fills its entry.
    EXPECT_DOUBLE_EQ ((double) valueOf (tree, "outHighCutFreq"), 20001.0);

    // The layout's order for the added entries.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (tree.getChild (i).getProperty ("id").toString(), ParameterIds::all[(size_t) i]);
}

TEST_F (ParameterStateTreeTest, ReconciliationDropsExcludedUnknownAndRepeatedEntries)
{
    // The unknown drive entry is dropped despite its non-numeric value, and of the two disagreeing
    // mix entries the first, 50, is kept; the version attribute on the root survives.
    auto tree = treeFrom ("<KESTAParams filterOffSentinelsVersion=\"1\"><PARAM id=\"bypassOn\" value=\"1\"/>"
                          "<PARAM id=\"drive\" value=\"x\"/><PARAM id=\"mix\" value=\"50\"/><PARAM id=\"mix\" value=\"60\"/>"
                          "<param id=\"slam\" value=\"70\"/></KESTAParams>");
    // bypassOn is passed as excluded, so its entry is removed rather than kept or refilled.
    ASSERT_TRUE (reconcileStateWithLayout (tree, state, { "bypassOn" }));

    EXPECT_EQ (countParams (tree, "bypassOn"), 0);
    EXPECT_EQ (countParams (tree, "drive"), 0);
    EXPECT_EQ (countParams (tree, "mix"), 1);
    EXPECT_DOUBLE_EQ ((double) valueOf (tree, "mix"), 50.0);
    EXPECT_EQ ((int) tree.getProperty ("filterOffSentinelsVersion"), 1);

    // The lower-case element stays as a foreign child; a real entry with the current value is added.
    EXPECT_EQ (tree.getChildWithName ("param").getProperty ("value").toString(), "70");
    EXPECT_EQ (countParams (tree, "slam"), 1);
    // slam's added entry takes the state's current value of 0, not the 70 on the lower-case
    // element.
    EXPECT_DOUBLE_EQ ((double) valueOf (tree, "slam"), 0.0);
}

TEST_F (ParameterStateTreeTest, RefusedReconciliationLeavesTheTreeAlone)
{
    // Three refusals: a lower-case root, a non-numeric value for a known id, and an overflowing
    // value after an acceptable mix entry, which must not be applied either.
    const char* refused[] = {
        "<kestaparams><PARAM id=\"slam\" value=\"1\"/></kestaparams>",
        "<KESTAParams><PARAM id=\"slam\" value=\"abc\"/></KESTAParams>",
        "<KESTAParams><PARAM id=\"mix\" value=\"5\"/><PARAM id=\"slam\" value=\"1e999\"/></KESTAParams>",
    };
    for (auto* xml : refused)
    {
        SCOPED_TRACE (xml);
        auto tree = treeFrom (xml);
        // before shares the tree's identity while copy is deep, so the two checks prove that the
        // same tree is kept and that its content is unchanged.
        const auto before = tree;
        const auto copy = tree.createCopy();
        EXPECT_FALSE (reconcileStateWithLayout (tree, state, {}));
        EXPECT_EQ (tree, before);
        EXPECT_TRUE (tree.isEquivalentTo (copy));
    }

    // A default-constructed tree is invalid and is refused too.
    juce::ValueTree invalid;
    EXPECT_FALSE (reconcileStateWithLayout (invalid, state, {}));
}

TEST_F (ParameterStateTreeTest, SettingAValueAddsTheEntryWhenMissing)
{
    auto tree = treeFrom ("<KESTAParams><PARAM id=\"slam\" value=\"1\"/></KESTAParams>");
    // An existing entry is updated in place; a missing id is appended as a new PARAM child at the
    // end.
    setParamValueInTree (tree, "slam", 5.0);
    setParamValueInTree (tree, "mix", 50.0);
    EXPECT_EQ (tree.getNumChildren(), 2);
    EXPECT_DOUBLE_EQ ((double) valueOf (tree, "slam"), 5.0);
    EXPECT_EQ (tree.getChild (1).getType().toString(), "PARAM");
    EXPECT_DOUBLE_EQ ((double) valueOf (tree, "mix"), 50.0);
}

TEST_F (ParameterStateTreeTest, MigrationTurnsOldOffValuesIntoTheSentinels)
{
    struct Case
    {
        const char* xml;
        const char* id;
        double expected;
    };
    // An unversioned tree is migrated. A low cut of 10 or 10.00005 becomes 0 while 10.001 stays,
    // and a high cut of 20000 becomes 20001 while 19999 stays. Entries inside a nested STATE are
    // migrated too, and every migrated tree is stamped with version 1.
    const Case cases[] = {
        { "<KESTAParams><PARAM id=\"outLowCutFreq\" value=\"10.00005\"/></KESTAParams>", "outLowCutFreq", 0.0 },
        { "<KESTAParams><PARAM id=\"outLowCutFreq\" value=\"10\"/></KESTAParams>", "outLowCutFreq", 0.0 },
        { "<KESTAParams><PARAM id=\"outLowCutFreq\" value=\"10.001\"/></KESTAParams>", "outLowCutFreq", 10.001 },
        { "<KESTAParams><PARAM id=\"outHighCutFreq\" value=\"20000\"/></KESTAParams>", "outHighCutFreq", 20001.0 },
        { "<KESTAParams><PARAM id=\"outHighCutFreq\" value=\"19999\"/></KESTAParams>", "outHighCutFreq", 19999.0 },
        { "<KESTAParams><STATE><PARAM id=\"outHighCutFreq\" value=\"20000\"/></STATE></KESTAParams>", "", 0.0 },
        // Read strictly: the framework's reading of this text is 10.
        { "<KESTAParams><PARAM id=\"outLowCutFreq\" value=\"1e4294967297\"/></KESTAParams>", "outLowCutFreq", -1.0 },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.xml);
        auto tree = treeFrom (c.xml);
        migrateFilterOffSentinels (tree);
        EXPECT_EQ ((int) tree.getProperty ("filterOffSentinelsVersion"), 1);
        // An empty id marks the nested STATE case, which is checked through the first grandchild.
        if (juce::String (c.id).isEmpty())
        {
            EXPECT_DOUBLE_EQ ((double) tree.getChild (0).getChild (0).getProperty ("value"), 20001.0);
            continue;
        }
        // A negative expected value marks the case whose text must survive unchanged.
        if (c.expected < 0.0)
        {
            EXPECT_EQ (valueOf (tree, c.id).toString(), "1e4294967297");
            continue;
        }
        EXPECT_DOUBLE_EQ ((double) valueOf (tree, c.id), c.expected);
    }
}

TEST_F (ParameterStateTreeTest, MigrationLeavesVersionedTreesAlone)
{
    // A tree already stamped, even with version 0, is left alone: the 10 Hz low cut is not turned
    // into 0 and the version stays 0.
    auto versionZero = treeFrom ("<KESTAParams filterOffSentinelsVersion=\"0\"><PARAM id=\"outLowCutFreq\" value=\"10\"/></KESTAParams>");
    migrateFilterOffSentinels (versionZero);
    EXPECT_EQ (valueOf (versionZero, "outLowCutFreq").toString(), "10");
    EXPECT_EQ (versionZero.getProperty ("filterOffSentinelsVersion").toString(), "0");

    juce::ValueTree invalid;
    // An invalid tree stays invalid; migration does not create it or stamp it.
    migrateFilterOffSentinels (invalid);
    EXPECT_FALSE (invalid.isValid());
}
