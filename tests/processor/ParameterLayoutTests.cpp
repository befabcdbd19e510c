// The parameter layout: ids, groups, defaults, the custom cut-off mappings and the text rules.
#include "processor/KestaAudioProcessor.h"
#include "processor/ParameterLayout.h"

#include <gtest/gtest.h>

namespace
{
// Builds a full processor for each test and looks parameters up by id; the helpers move between
// plain units and text through each parameter's own normalised mapping.
struct ParameterFixture : public ::testing::Test
{
    KestaAudioProcessor processor;

    juce::RangedAudioParameter& parameter (const char* id)
    {
        auto* p = processor.apvts.getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    juce::String textFor (const char* id, float valueInUnits)
    {
        auto& p = parameter (id);
        // getText takes a normalised value, so units are converted first; 64 is the maximum text
        // length.
        return p.getText (p.convertTo0to1 (valueInUnits), 64);
    }

    float valueFor (const char* id, const juce::String& text)
    {
        auto& p = parameter (id);
        // getValueForText returns a normalised value, so it is converted back to units to compare
        // with the plain values in the cases.
        return p.convertFrom0to1 (p.getValueForText (text));
    }
};

TEST_F (ParameterFixture, LayoutListsTheTwelveParametersInThreeGroupsInOrder)
{
    // getSubgroups (false) lists only the direct subgroups, which must be general, advanced and
    // character in that order.
    const auto& groups = processor.getParameterTree().getSubgroups (false);
    ASSERT_EQ (groups.size(), 3);
    EXPECT_EQ (groups[0]->getID(), "general");
    EXPECT_EQ (groups[1]->getID(), "advanced");
    EXPECT_EQ (groups[2]->getID(), "character");
    EXPECT_EQ (groups[2]->getName(), "Character");

    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), 12);
    // The processor's flat parameter list must follow ParameterIds::all index by index; the cast
    // is needed because only parameters with an id expose getParameterID.
    for (size_t i = 0; i < ParameterIds::all.size(); ++i)
    {
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[(int) i]);
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->getParameterID(), ParameterIds::all[i]);
    }
}

TEST_F (ParameterFixture, NamesVersionHintsDefaultsAndLabels)
{
    struct Case
    {
        const char* id;
        const char* name;
        int versionHint;
        float defaultNormalised;
        const char* label;
    };
    // Defaults are normalised: outputGain's 0.5 is the middle of its range, while HPF at 0 and LPF
    // at 1 sit at the ends that read as Off in ValueTexts.
    const Case cases[] = {
        { ParameterIds::bypassOn, "Bypass", 0, 0.0f, "" },
        { ParameterIds::outputGain, "Output", 0, 0.5f, "dB" },
        { ParameterIds::mix, "Mix", 0, 1.0f, "%" },
        { ParameterIds::outLowCutFreq, "HPF", 0, 0.0f, "Hz" },
        { ParameterIds::outHighCutFreq, "LPF", 0, 1.0f, "Hz" },
        { ParameterIds::clipMode, "Limiter Mode", 0, 0.5f, "" },
        { ParameterIds::filterPosition, "Filter Position", 1, 1.0f, "" },
        { ParameterIds::wetPolarity, "Phase Flip", 2, 0.0f, "" },
        { ParameterIds::msDelayForPhase, "Delay (ms)", 2, 0.0f, "ms" },
        { ParameterIds::slam, "SLAM", 0, 0.0f, "%" },
        { ParameterIds::attitude, "ATTITUDE", 0, 0.0f, "%" },
        { ParameterIds::sculpt, "SCULPT", 0, 0.0f, "%" },
    };

    // Besides the per-case fields, every parameter must be automatable, not a meta parameter, and
    // of the generic category.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto& p = parameter (c.id);
        EXPECT_EQ (p.getName (64), c.name);
        EXPECT_EQ (p.getVersionHint(), c.versionHint);
        EXPECT_FLOAT_EQ (p.getDefaultValue(), c.defaultNormalised);
        EXPECT_EQ (p.getLabel(), c.label);
        EXPECT_TRUE (p.isAutomatable());
        EXPECT_FALSE (p.isMetaParameter());
        EXPECT_EQ (p.getCategory(), juce::AudioProcessorParameter::genericParameter);
    }
}

TEST (CutoffMappings, NormalisedToHertzAndBack)
{
    // The cut-off ranges are built on their own, without a processor.
    const auto low = makeOutLowCutRange();
    const auto high = makeOutHighCutRange();

    struct Case
    {
        const juce::NormalisableRange<float>* range;
        float normalised;
        float hz;
    };
    // Low cut: normalised 0 up to just below 0.02 reads 0 Hz, the off value, then 0.02 jumps to 10
    // Hz, 0.51 gives 200 Hz and 1.0 gives 20 kHz. High cut mirrors it: 0.98 reaches 20 kHz and
    // anything above reads 20001 Hz, its off value.
    const Case fromNormalised[] = {
        { &low, 0.0f, 0.0f },      { &low, 0.019f, 0.0f },   { &low, 0.02f, 10.0f },
        { &low, 0.51f, 200.0f },   { &low, 1.0f, 20000.0f }, { &high, 0.0f, 10.0f },
        { &high, 0.49f, 2000.0f }, { &high, 0.98f, 20000.0f }, { &high, 0.981f, 20001.0f },
        { &high, 1.0f, 20001.0f },
    };
    for (const auto& c : fromNormalised)
    {
        SCOPED_TRACE (c.normalised);
        // The tolerance is relative, 1e-4 of the expected hertz, so the 0 Hz cases must match
        // exactly.
        EXPECT_NEAR (c.range->convertFrom0to1 (c.normalised), c.hz, c.hz * 1.0e-4f);
    }

    EXPECT_NEAR (low.convertTo0to1 (200.0f), 0.51f, 1.0e-6f);
    // Any low-cut frequency below 10 Hz maps to normalised 0, the off end, and 20001 Hz maps to
    // the top of the high cut.
    EXPECT_EQ (low.convertTo0to1 (9.4f), 0.0f);
    EXPECT_EQ (high.convertTo0to1 (20001.0f), 1.0f);
    EXPECT_NEAR (high.convertTo0to1 (2000.0f), 0.49f, 1.0e-6f);

    // Snapping goes to the nearest legal value: 9.4 falls to 0 (off) and 9.5 rises to 10 Hz,
    // 20000.4 stays 20000 and 20000.6 moves to the 20001 off value, and values beyond either end
    // are clamped.
    EXPECT_EQ (low.snapToLegalValue (9.4f), 0.0f);
    EXPECT_EQ (low.snapToLegalValue (9.5f), 10.0f);
    EXPECT_EQ (low.snapToLegalValue (25000.0f), 20000.0f);
    EXPECT_EQ (high.snapToLegalValue (20000.4f), 20000.0f);
    EXPECT_EQ (high.snapToLegalValue (20000.6f), 20001.0f);
    EXPECT_EQ (high.snapToLegalValue (5.0f), 10.0f);
}

TEST_F (ParameterFixture, ValueTexts)
{
    struct Case
    {
        const char* id;
        float value;
        const char* text;
    };
    // Output gain shows two decimals, and -0.001 rounds to 0.00 with no minus sign; mix rounds to
    // whole percent while slam keeps two decimals; both filter off values read Off instead of a
    // frequency.
    const Case cases[] = {
        { ParameterIds::outputGain, -0.001f, "0.00 dB" },
        { ParameterIds::outputGain, -24.0f, "-24.00 dB" },
        { ParameterIds::outputGain, 1.5f, "1.50 dB" },
        { ParameterIds::mix, 99.6f, "100%" },
        { ParameterIds::mix, 50.4f, "50%" },
        { ParameterIds::slam, 12.345678f, "12.35%" },
        { ParameterIds::msDelayForPhase, 1.25f, "1.25 ms" },
        { ParameterIds::outLowCutFreq, 0.0f, "Off" },
        { ParameterIds::outLowCutFreq, 10.0f, "10 Hz" },
        { ParameterIds::outLowCutFreq, 200.0f, "200 Hz" },
        { ParameterIds::outHighCutFreq, 20001.0f, "Off" },
        { ParameterIds::outHighCutFreq, 20000.0f, "20000 Hz" },
        { ParameterIds::bypassOn, 1.0f, "On" },
        { ParameterIds::wetPolarity, 0.0f, "Off" },
        { ParameterIds::clipMode, 2.0f, "AGGRO" },
        { ParameterIds::filterPosition, 0.0f, "PRE" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.value));
        EXPECT_EQ (textFor (c.id, c.value), c.text);
    }
}

TEST_F (ParameterFixture, TypedTextsGiveTheDocumentedValues)
{
    struct Case
    {
        const char* id;
        const char* text;
        float value;
    };
    // Out-of-range text is clamped (-30 dB to -24, 150 to 100). A comma, an exponent, letters or a
    // k suffix give 0. ms and s are read as plain suffixes with no scaling, while kHz multiplies
    // by 1000. A low cut typed below 10 Hz or as off in any case gives its 0 off value, but a high
    // cut of 5 is clamped to 10, not turned off.
    const Case cases[] = {
        { ParameterIds::outputGain, "-3 dB", -3.0f },
        { ParameterIds::outputGain, "+1.5dB", 1.5f },
        { ParameterIds::outputGain, "-30 dB", -24.0f },
        { ParameterIds::outputGain, "1,5", 0.0f },
        { ParameterIds::outputGain, "1e3", 0.0f },
        { ParameterIds::outputGain, "abc", 0.0f },
        { ParameterIds::mix, "75 %", 75.0f },
        { ParameterIds::mix, "2k", 0.0f },
        { ParameterIds::slam, "150", 100.0f },
        { ParameterIds::msDelayForPhase, "1.234 ms", 1.23f },
        { ParameterIds::msDelayForPhase, "1.5s", 1.5f },
        { ParameterIds::outLowCutFreq, "off", 0.0f },
        { ParameterIds::outLowCutFreq, " OFF ", 0.0f },
        { ParameterIds::outLowCutFreq, "5", 0.0f },
        { ParameterIds::outLowCutFreq, "25 kHz", 20000.0f },
        { ParameterIds::outLowCutFreq, "1.5 kHz", 1500.0f },
        { ParameterIds::outHighCutFreq, "20001", 20001.0f },
        { ParameterIds::outHighCutFreq, "off", 20001.0f },
        { ParameterIds::outHighCutFreq, "5", 10.0f },
        { ParameterIds::outHighCutFreq, "15 kHz", 15000.0f },
        { ParameterIds::bypassOn, "  On ", 1.0f },
        { ParameterIds::bypassOn, "TRUE", 1.0f },
        { ParameterIds::bypassOn, "1", 1.0f },
        { ParameterIds::bypassOn, "yes", 0.0f },
        { ParameterIds::wetPolarity, "2", 0.0f },
        { ParameterIds::clipMode, "OFF", 0.0f },
        { ParameterIds::filterPosition, "PRE", 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " '" + c.text + "'");
        // Compared in units with a 1e-4 tolerance after the normalised round trip; 1.234 ms comes
        // back as 1.23.
        EXPECT_NEAR (valueFor (c.id, c.text), c.value, 1.0e-4f);
    }
}

TEST (ParseNumber, ReadsOnlyPlainDecimalNumbersAfterOneSuffix)
{
    struct Case
    {
        const char* text;
        float value;
    };
    // Accepted: an optional sign, digits with at most one point, and at most one suffix after a
    // space, where kHz scales by 1000 and other words such as x or sec leave the number as is.
    // Empty text, a lone sign or %, two signs or points, exponents, hex, inf, nan, two numbers and
    // 1234.5678 kHz all read as 0.
    const Case cases[] = {
        { "", 0.0f },        { "   ", 0.0f },          { "-", 0.0f },        { "5.", 5.0f },
        { ".5", 0.5f },      { "1.2.3", 0.0f },        { "-+5", 0.0f },      { "1234.5678 kHz", 0.0f },
        { "15 kHz", 15000.0f }, { "2 x", 2.0f },       { "3 sec", 3.0f },    { "-3 dB", -3.0f },
        { "abc kHz", 0.0f }, { "1e3 kHz", 0.0f },      { "inf", 0.0f },      { "nan", 0.0f },
        { "0x10", 0.0f },    { "1 2", 0.0f },          { "+.5", 0.5f },      { "%", 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (parseNumber (c.text), c.value);
    }

    // A number too large for a double reads as 0, never as infinity.
    EXPECT_EQ (parseNumber ("1" + juce::String::repeatedString ("0", 400)), 0.0f);
}
} // namespace
