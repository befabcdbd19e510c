// Two or three instances of the built module in one host process, each editor in its own window side by
// side, as a DAW shows several tracks' plug-ins: the mouse of one editor acts on its own instance only,
// from the first event on, a menu stays until a click elsewhere, and the editors left open keep working
// whichever others are closed, also when one goes in the middle of a drag. Driven with real X pointer
// events (xdotool), since the framework decides in its X event handling which window an event belongs to.
#include "host_editor/window/HostedInstance.h"

using namespace kesta::test;

namespace
{
// A menu of the editor at 100 %: what opens it, a spot of its dark panel over light ground when it is
// closed, and one of its items.
struct MenuCase
{
    const char* name;
    juce::Point<int> opener, panelSpot, item;
};
const MenuCase menuCases[] = {
    // Opened at "Default", rows of 28 from 4 pixels into the menu, 6 pixels below the display: FACTORY,
    // Default, BASS, A Little Grit, Deep and Dark; the panel left of the last row's text.
    { "the preset menu, at \"Bass/Deep and Dark\"", presetDisplaySpot, { 190, 330 }, { 344, 185 } },
    // Rows of 32 above the size button: 75, 100, 150, 200 %; the panel right of the "75%".
    { "the size menu, at 150 %", { 729, 362 }, { 705, 260 }, { 671, 324 } },
};

// Hosts close a plug-in's window, or remove the plug-in with its window open, in any order, and open
// windows again: every editor left open still takes the mouse and still paints.
TEST_F (HostedEditors, EditorsLeftOpenKeepWorkingWhicheverOthersAreClosed)
{
    enum class Action
    {
        closeEditor,
        openEditor,
        deleteInstance
    };
    struct Step
    {
        int instance;
        Action action;
    };
    const struct
    {
        const char* name;
        int count;
        std::vector<Step> steps;
    } cases[] = {
        { "two, the second editor closed", 2, { { 1, Action::closeEditor } } },
        { "two, the first instance deleted", 2, { { 0, Action::deleteInstance } } },
        { "two, the second editor closed and opened again, then the first closed",
          2,
          { { 1, Action::closeEditor }, { 1, Action::openEditor }, { 0, Action::closeEditor } } },
        { "three, the middle editor closed, then the last", 3, { { 1, Action::closeEditor }, { 2, Action::closeEditor } } },
        { "three, the last instance deleted, then the first",
          3,
          { { 2, Action::deleteInstance }, { 0, Action::deleteInstance } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_NO_FATAL_FAILURE (open (c.count));
        for (const auto& step : c.steps)
        {
            auto& instance = editor (step.instance);
            if (step.action == Action::closeEditor)
                instance.closeEditor();
            else if (step.action == Action::deleteInstance)
                instance.deleteInstance();
            else
            {
                instance.openEditor();
                ASSERT_TRUE (waitUntil ([&] { return instance.hasPainted(); }, 30000)) << "the editor never showed again";
            }
            pumpMessages (200);

            for (auto& each : instances)
                if (each->isOpen())
                    expectWorking (*each);
        }
    }
}

// A host closes an editor, or deletes its instance, while a knob of it is being dragged: the edit the
// drag began ends with the editor, and the other editors take their next click and wheel as usual,
// though the button came up over a window the module no longer has.
TEST_F (HostedEditors, AnEditorClosedMidDragEndsItsEditAndTheOthersTakeTheNextClickAndWheel)
{
    const struct
    {
        const char* name;
        int count;
        bool deleteInstance, clickFirst;
    } cases[] = {
        { "two, the second editor closed", 2, false, true },
        { "two, the second instance deleted", 2, true, false },
        { "three, the middle editor closed", 3, false, false },
        { "three, the middle instance deleted", 3, true, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_NO_FATAL_FAILURE (open (c.count));
        auto& dragged = editor (1);
        const auto slam = dragged.slam();
        dragged.pressAndDragUp (slamKnobSpot);
        ASSERT_TRUE (waitUntil ([&] { return dragged.openGestures() == 1 && dragged.slam() > slam; }))
            << "the drag did not begin an edit of SLAM";

        if (c.deleteInstance)
            dragged.deleteInstance();
        else
            dragged.closeEditor();
        EXPECT_TRUE (runXdotool ("mouseup 1"));
        pumpMessages (200);
        EXPECT_EQ (dragged.openGestures(), 0) << "the edit never ended";

        for (auto& other : instances)
        {
            if (! other->isOpen())
                continue;
            SCOPED_TRACE (other->name);
            if (c.clickFirst)
            {
                other->click (bypassSpot);
                EXPECT_TRUE (waitUntil ([&] { return other->isBypassed(); })) << "the first click did nothing";
                other->click (bypassSpot);
                EXPECT_TRUE (waitUntil ([&] { return ! other->isBypassed(); }));
            }
            expectWorking (*other);
        }
    }
}

// A menu open in one editor stays while the pointer only crosses the others, as it does with one editor,
// and a click on its row afterwards chooses from it.
TEST_F (HostedEditors, AMenuStaysWhileThePointerCrossesTheOtherEditors)
{
    ASSERT_NO_FATAL_FAILURE (open (3));
    auto& first = editor (0);
    for (const auto& menu : menuCases)
    {
        SCOPED_TRACE (menu.name);
        auto firstMenuShows = [&] {
            const auto level = first.brightnessAround (menu.panelSpot);
            return level && *level < 120.0f;
        };
        first.click (menu.opener);
        ASSERT_TRUE (waitUntil (firstMenuShows, 30000)) << "the first editor's menu did not open";
        const auto values = first.parameterValues();
        const auto size = first.editorSize();

        for (auto* other : { &editor (1), &editor (2) })
            for (const auto spot : { backgroundSpot, slamKnobSpot, menu.item, menu.opener, presetDisplaySpot })
            {
                other->moveTo (spot);
                pumpMessages (50);
            }
        first.moveTo (menu.item);
        pumpMessages (300);
        EXPECT_TRUE (firstMenuShows()) << "the menu went while the pointer crossed the other editors";

        first.click (menu.item);
        EXPECT_TRUE (waitUntil ([&] { return first.parameterValues() != values || first.editorSize() != size; }))
            << "the click on the menu's row chose nothing";
    }
}

// With no click yet, and after the pointer comes from another editor, the first notch of the wheel turns
// the knob of the editor under the pointer, and only that one.
TEST_F (HostedEditors, TheFirstWheelNotchTurnsTheKnobUnderThePointer)
{
    ASSERT_NO_FATAL_FAILURE (open (3));
    for (const auto index : { 0, 2, 1, 0 })
    {
        auto& wheeled = editor (index);
        SCOPED_TRACE (wheeled.name);
        std::vector<float> before;
        for (auto& instance : instances)
            before.push_back (instance->slam());

        wheeled.wheelUp (slamKnobSpot, 1);
        EXPECT_TRUE (waitUntil ([&] { return wheeled.slam() > before[(size_t) index]; })) << "the notch was lost";
        for (size_t i = 0; i < instances.size(); ++i)
            EXPECT_TRUE ((int) i == index || instances[i]->slam() == before[i]) << instances[i]->name << " turned";
    }
}

// A click in the second editor where the first's menu shows only closes the menu; afterwards the wheel
// turns the second's knob.
TEST_F (HostedEditors, AClickWhereTheFirstOnesMenuShowsOnlyClosesItAndTheWheelTurnsTheSecondsKnob)
{
    ASSERT_NO_FATAL_FAILURE (open (2));
    auto &first = editor (0), &second = editor (1);
    for (const auto& menu : menuCases)
    {
        SCOPED_TRACE (menu.name);
        auto firstMenuShows = [&] {
            const auto level = first.brightnessAround (menu.panelSpot);
            return level && *level < 120.0f;
        };
        auto firstMenuGone = [&] {
            const auto level = first.brightnessAround (menu.panelSpot);
            return level && *level > 180.0f;
        };
        first.click (menu.opener);
        ASSERT_TRUE (waitUntil (firstMenuShows, 30000)) << "the first editor's menu did not open";
        const auto firstValues = first.parameterValues(), secondValues = second.parameterValues();
        const auto firstSize = first.editorSize();

        second.click (menu.item);
        EXPECT_TRUE (waitUntil (firstMenuGone, 30000)) << "the first editor's menu stayed open";
        pumpMessages (300);
        EXPECT_EQ (first.parameterValues(), firstValues);
        EXPECT_EQ (first.editorSize(), firstSize);
        EXPECT_EQ (second.parameterValues(), secondValues);

        const auto firstSlam = first.slam(), secondSlam = second.slam();
        second.wheelUp (slamKnobSpot, 5);
        EXPECT_TRUE (waitUntil ([&] { return second.slam() > secondSlam; })) << "the second editor's SLAM did not turn";
        EXPECT_EQ (first.slam(), firstSlam);
    }
}

// With no menu open: after a click in one editor, the wheel over the other turns the other's knob.
TEST_F (HostedEditors, TheWheelTurnsTheKnobUnderThePointerAfterAClickInTheOtherEditor)
{
    ASSERT_NO_FATAL_FAILURE (open (2));
    auto &first = editor (0), &second = editor (1);
    struct Direction
    {
        const char* name;
        HostedInstance& clicked;
        HostedInstance& wheeled;
    };
    for (const auto& direction : { Direction { "click in the first, wheel over the second", first, second },
                                   Direction { "click in the second, wheel over the first", second, first } })
    {
        SCOPED_TRACE (direction.name);
        const auto clickedSlam = direction.clicked.slam(), wheeledSlam = direction.wheeled.slam();
        direction.clicked.click (backgroundSpot);
        direction.wheeled.wheelUp (slamKnobSpot, 5);
        EXPECT_TRUE (waitUntil ([&] { return direction.wheeled.slam() > wheeledSlam; }))
            << "the SLAM under the pointer did not turn";
        EXPECT_EQ (direction.clicked.slam(), clickedSlam);
    }
}
} // namespace
