// The open editor following the processor with its real timers running: the preset display's " *"
// after a host moves a knob, one display refresh for a burst of automation, and a host-state restore.
#include "EditorWindowFixture.h"

#include <algorithm>
#include <vector>

namespace
{
using namespace kesta::test;

constexpr double followTimeoutMs = 5000.0;

// The display follows within a tenth of a second. The sanitizers make every paint several times slower,
// so there it need only follow. GCC names an address-sanitized build by a macro, clang by a feature.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitized = true;
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer)
constexpr bool addressSanitized = true;
 #else
constexpr bool addressSanitized = false;
 #endif
#else
constexpr bool addressSanitized = false;
#endif
constexpr double displayDeadlineMs = addressSanitized ? followTimeoutMs : 100.0;

// Real time from now until the condition holds (pumping the message loop), or a negative value.
double millisecondsUntil (const std::function<bool()>& condition, double timeoutMs = followTimeoutMs)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() - start > timeoutMs)
            return -1.0;
        pumpMessages (1);
    }
    return juce::Time::getMillisecondCounterHiRes() - start;
}

struct EditorRefreshWindow : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE (open.waitUntilShowing());
        // Loading starts a short window in which the editor ignores parameter changes: let it pass
        // (in real time; a framework timer started now may fire early after a busy message thread).
        open.editor().loadPreset ("Factory/Default");
        pumpMessages (200);
        ASSERT_EQ (open.displayText(), " Default ");
    }

    KestaAudioProcessor processor;
    EditorWindow open { processor };
};
TEST_F (EditorRefreshWindow, AHostMovingSlamMarksThePresetModifiedWithinATenthOfASecond)
{
    // Three rounds, judged by their median: a loaded machine may stall one of them, a slow display
    // stalls all three.
    std::vector<double> marked, cleared;
    for (int round = 0; round < 3; ++round)
    {
        setAsHost (processor, ParameterIds::slam, 10.0f);
        marked.push_back (millisecondsUntil ([this] { return open.displayText() == " Default * "; }));
        ASSERT_GE (marked.back(), 0.0) << open.displayText();

        setAsHost (processor, ParameterIds::slam, 0.0f);
        cleared.push_back (millisecondsUntil ([this] { return open.displayText() == " Default "; }));
        ASSERT_GE (cleared.back(), 0.0) << open.displayText();
    }

    std::sort (marked.begin(), marked.end());
    std::sort (cleared.begin(), cleared.end());
    EXPECT_LE (marked[1], displayDeadlineMs);
    EXPECT_LE (cleared[1], displayDeadlineMs);
}

TEST_F (EditorRefreshWindow, TenThousandChangesBetweenTwoTicksRefreshTheDisplayOnce)
{
    auto& editor = open.editor();
    auto& slam = parameter (processor, ParameterIds::slam);
    const auto refreshesBefore = Access::presetLabelRefreshes (editor);

    // All on the message thread, so no tick can run in between; the values cross the preset's own.
    for (int i = 0; i < 10000; ++i)
        slam.setValueNotifyingHost (slam.convertTo0to1 ((float) (i % 50)));
    ASSERT_NE (slam.getValue(), slam.convertTo0to1 (0.0f));

    ASSERT_TRUE (waitUntil ([this] { return open.displayText() == " Default * "; })) << open.displayText();
    pumpMessages (200);
    EXPECT_EQ (Access::presetLabelRefreshes (editor) - refreshesBefore, 1);
    EXPECT_EQ (open.displayText(), " Default * ");
}

TEST_F (EditorRefreshWindow, AHostStateRestoreWithBLiveHighlightsBAndShowsItsPreset)
{
    auto& editor = open.editor();
    juce::String bassReference;
    for (const auto& entry : Access::presetList (editor))
        if (entry.id.startsWith ("Bass/"))
        {
            bassReference = entry.id;
            break;
        }
    ASSERT_TRUE (bassReference.isNotEmpty());

    // The project's state, saved by another instance with B live on that preset.
    juce::MemoryBlock chunk;
    {
        KestaAudioProcessor saved;
        saved.switchToSlotB();
        std::unique_ptr<juce::AudioProcessorEditor> savedEditor (saved.createEditorIfNeeded());
        auto* savedContent = dynamic_cast<sarnRescale::Editor&> (*savedEditor).getSurface().getContent();
        dynamic_cast<KestaAudioProcessorEditor&> (*savedContent).loadPreset (bassReference);
        savedEditor.reset();
        ASSERT_EQ (saved.getSlotPresetRef (1), bassReference);
        saved.getStateInformation (chunk);
    }

    // Here A is live and modified.
    setAsHost (processor, ParameterIds::slam, 10.0f);
    ASSERT_TRUE (waitUntil ([this] { return open.displayText() == " Default * "; }));

    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());

    const auto bassName = " " + bassReference.fromLastOccurrenceOf ("/", false, false) + " ";
    ASSERT_TRUE (waitUntil ([&] {
        return Access::slotBButton (editor).isHighlighted() && open.displayText() == bassName;
    })) << open.displayText();
    pumpMessages (200);
    EXPECT_TRUE (Access::slotBButton (editor).isHighlighted());
    EXPECT_FALSE (Access::slotAButton (editor).isHighlighted());
    EXPECT_EQ (open.displayText(), bassName);
    EXPECT_EQ (Access::slotPresetRef (editor, 1), bassReference);
}
} // namespace
