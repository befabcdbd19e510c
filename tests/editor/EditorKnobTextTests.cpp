// The value texts the editor's knobs show, read from the knobs of an editor built without a window
// (so the texts set after the parameter attachments are the ones in force).
#include "editor/HeadlessEditor.h"

#include <gtest/gtest.h>

TEST (EditorKnobTexts, KnobsShowTheirValueTexts)
{
    kesta::test::HeadlessEditor h;
    using Access = kesta::test::HeadlessEditor::Access;

    // Each row names its knob's accessor, so one loop covers every knob.
    const struct
    {
        const char* knob;
        InteractiveSlider& (*get) (KestaAudioProcessorEditor&);
        double value;
        const char* expected;
    } cases[] = {
        { "slam", Access::slamKnob, 50.4, "50%" },
        { "slam", Access::slamKnob, 100.0, "100%" },
        { "slam", Access::slamKnob, 0.0, "0%" },
        { "attitude", Access::attitudeKnob, 49.6, "50%" },
        { "sculpt", Access::sculptKnob, 12.0, "12%" },
        { "mix", Access::mixKnob, 99.7, "100%" },
        { "output gain", Access::outputGainKnob, -0.001, "0.00" },
        { "output gain", Access::outputGainKnob, -0.004, "0.00" },
        { "output gain", Access::outputGainKnob, -3.3, "-3.30" },
        { "output gain", Access::outputGainKnob, 2.5, "2.50" },
        { "low cut", Access::lowCutKnob, 0.0, "OFF" },
        { "low cut", Access::lowCutKnob, 9.4, "OFF" },
        { "low cut", Access::lowCutKnob, 9.5, "10" },
        { "low cut", Access::lowCutKnob, 9.6, "10" },
        { "low cut", Access::lowCutKnob, 120.0, "120" },
        { "high cut", Access::highCutKnob, 4567.0, "4567" },
        { "high cut", Access::highCutKnob, 20000.4, "20000" },
        { "high cut", Access::highCutKnob, 20000.5, "OFF" },
        { "high cut", Access::highCutKnob, 20000.6, "OFF" },
        { "high cut", Access::highCutKnob, 20001.0, "OFF" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.knob << " at " << c.value);
        // Asks the knob for the text of a value without moving any parameter, so the cases do not
        // affect one another.
        EXPECT_EQ (c.get (h.editor).getTextFromValue (c.value), c.expected);
    }
}
