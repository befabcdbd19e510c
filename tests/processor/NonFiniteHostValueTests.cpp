// A host's NaN or infinity never reaches a parameter, nor therefore the state, a slot or a preset
// written from it. (Through the built module: tests/host/HostStateRoundTripTests.cpp.)
#include "processor/KestaAudioProcessor.h"
#include "processor/SlotTreeHelpers.h"
#include "support/NonFiniteValues.h"
#include "support/ParameterStateHost.h"

#include <gtest/gtest.h>

using kesta::test::infinity;
using kesta::test::notANumber;
using kesta::test::plainValue;
using kesta::test::setPlainValue;

namespace
{
TEST (NonFiniteHostValue, EveryParameterKeepsItsValueAndTheStateStaysWhole)
{
    kesta::test::ParameterStateHost host;
    // Every parameter is first moved off its default (booleans to on, the rest to 0.4 normalised),
    // so a non-finite write that reset values would show up.
    for (auto* id : ParameterIds::all)
    {
        auto* parameter = host.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->isBoolean() ? 1.0f : 0.4f);
    }
    // Both the per-parameter snapshot and the whole state as XML text are kept, for comparison
    // after the non-finite writes.
    const auto before = kesta::test::snapshotParameters (host.apvts);
    const auto stateBefore = host.apvts.copyState().toXmlString();

    // NaN, positive infinity and negative infinity are written to each parameter in turn; every
    // write must be ignored, leaving each value and the XML text unchanged.
    for (const auto written : { notANumber, infinity, -infinity })
        for (auto* id : ParameterIds::all)
            host.apvts.getParameter (id)->setValueNotifyingHost (written);

    for (const auto& [id, value] : kesta::test::snapshotParameters (host.apvts))
        EXPECT_EQ (value, before.at (id)) << id;
    EXPECT_EQ (host.apvts.copyState().toXmlString(), stateBefore);
}

TEST (NonFiniteHostValue, ASlotSwitchedAwayFromAndAUserPresetSavedHoldTheKeptValue)
{
    KestaAudioProcessor processor;
    // sculpt is set to 25 in its own units before the NaN write, and 25 must still be there
    // afterwards.
    setPlainValue (processor.apvts, ParameterIds::sculpt, 25.0f);
    processor.apvts.getParameter (ParameterIds::sculpt)->setValueNotifyingHost (notANumber);
    EXPECT_FLOAT_EQ (plainValue (processor.apvts, ParameterIds::sculpt), 25.0f);

    juce::String reference, path;
    // The save must return code 0 before its file is read back from path.
    ASSERT_EQ (processor.getPresetLibrary().saveUserPreset ("After A Host Value", reference, path).code, 0);
    const auto presetText = juce::File (path).loadFileAsString();
    // The saved text must hold no NaN in any letter case and must carry the kept 25 for sculpt.
    EXPECT_FALSE (presetText.containsIgnoreCase ("nan")) << presetText;
    EXPECT_TRUE (presetText.contains ("id=\"sculpt\" value=\"25")) << presetText;

    // After switching to slot B, slot A's state is read from index 0 as binary and decoded into a
    // tree for the same two checks.
    processor.switchToSlotB();
    juce::MemoryBlock slotA;
    ASSERT_TRUE (processor.readSlotState (0, slotA));
    const auto slotText = readTreeFromBinary (slotA).toXmlString();
    EXPECT_FALSE (slotText.containsIgnoreCase ("nan")) << slotText;
    EXPECT_TRUE (slotText.contains ("id=\"sculpt\" value=\"25")) << slotText;
}
} // namespace
