// Millisecond deadlines at the wrap of the 32-bit counter: the comparison and the never-lowering
// raise, then the editor's two deadlines (the modified-mark suppression and the preset menu's re-open
// block) set just before the wrap and read across it, on an editor built without a window.
#include "editor/HeadlessEditor.h"

#include "ui/style/ToolkitClock.h"

#include <gtest/gtest.h>

using sarnworks::ui::isBeforeDeadline;
using sarnworks::ui::laterDeadline;
using sarnworks::ui::ScopedManualToolkitClock;

namespace
{
constexpr juce::uint32 top = 0xFFFFFFFFu; // the last millisecond before the counter wraps to 0
constexpr double wrapMs = 4294967296.0;
} // namespace

TEST (EditorDeadlines, DeadlinesCompareByDifferenceAcrossTheWrap)
{
    const struct
    {
        const char* name;
        juce::uint32 now, deadline;
        bool pending;
    } cases[] = {
        { "60 ms ahead", 1000, 1060, true },
        { "reached", 1060, 1060, false },
        { "just passed", 1061, 1060, false },
        { "set before the wrap, due after it, read before it", top - 10, 49, true },
        { "set before the wrap, read after it", 20, 49, true },
        { "due just after the wrap, reached", 49, 49, false },
        { "due just before the wrap, read after it", 10, top - 5, false },
        { "due just before the wrap, passed before it", top - 2, top - 5, false },
        { "at the 1 s horizon", 5000, 6000, true },
        { "beyond the horizon", 5000, 6001, false },
        // A deadline left from four weeks ago lies 0x70000000 ahead in both plain and signed terms.
        { "stale, from long ago", 5000, 5000 + 0x70000000u, false },
        { "never set", 100000, 0, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (isBeforeDeadline (c.now, c.deadline), c.pending);
    }
}

TEST (EditorDeadlines, RaiseNeverLowersAPendingDeadlineAcrossTheWrap)
{
    const struct
    {
        const char* name;
        juce::uint32 now, current, proposed, expected;
    } cases[] = {
        { "none pending", 1000, 0, 1060, 1060 },
        { "later pending deadline kept", 1000, 1100, 1060, 1100 },
        { "earlier pending deadline raised", 1000, 1030, 1060, 1060 },
        { "pending before the wrap, raised past it", top - 30, top - 5, 29, 29 },
        { "pending past the wrap kept against one before it", top - 30, 69, top - 5, 69 },
        { "passed before the wrap, replaced after it", 10, top - 5, 70, 70 },
        { "stale from long ago replaced", 5000, 5000 + 0x70000000u, 5060, 5060 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (laterDeadline (c.now, c.current, c.proposed), c.expected);
    }
}

TEST (EditorDeadlines, ModifiedMarkSuppressionHoldsAcrossTheWrapThenEnds)
{
    const ScopedManualToolkitClock clock (wrapMs - 31.0);
    kesta::test::HeadlessEditor h;
    using Access = kesta::test::HeadlessEditor::Access;

    // An editor opened just before the wrap tracks the modified mark at once.
    h.set ("slam", 5.0f);
    h.tick();
    EXPECT_EQ (h.presetText(), " Default * ");
    h.set ("slam", 0.0f);
    h.tick();
    ASSERT_EQ (h.presetText(), " Default ");

    h.editor.suppressDirtyTracking (60);
    EXPECT_EQ (Access::suppressDirtyUntil (h.editor), 29u);

    // Each step moves the clock on, then turns SLAM to a new value away from the preset's.
    const struct
    {
        const char* when;
        double advanceMs;
        float slam;
        const char* label;
    } steps[] = {
        { "before the wrap", 10.0, 10.0f, " Default " },
        { "just after the wrap", 30.0, 20.0f, " Default " },
        { "last millisecond of the window", 19.0, 30.0f, " Default " },
        { "window over", 1.0, 40.0f, " Default * " },
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.when);
        clock.advance (s.advanceMs);
        h.set ("slam", s.slam);
        h.tick();
        EXPECT_TRUE (h.processor.slots[0].dirty.load());
        EXPECT_EQ (h.presetText(), s.label);
    }
}

TEST (EditorDeadlines, PresetMenuReopenBlockHolds220MillisecondsAcrossTheWrap)
{
    const auto start = wrapMs - 100.0;
    const ScopedManualToolkitClock clock (start);
    kesta::test::HeadlessEditor h;

    // Opened just before the wrap, the editor is not blocked before its first close.
    EXPECT_FALSE (h.editor.isPresetMenuReopenBlocked());
    h.editor.blockPresetMenuReopen();

    const struct
    {
        double afterMs;
        bool blocked;
    } cases[] = { { 0.0, true }, { 99.0, true }, { 100.0, true }, { 219.0, true }, { 220.0, false }, { 5000.0, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.afterMs);
        sarnworks::ui::ToolkitClock::setManualTime (start + c.afterMs);
        EXPECT_EQ (h.editor.isPresetMenuReopenBlocked(), c.blocked);
    }
}
