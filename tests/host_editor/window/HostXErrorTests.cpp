// A host whose X error handler ends the process, as GTK's does, with one to three editors of the built
// module in its windows: it hides and shows those windows under the window manager, which frames them
// anew each time, and closes and opens the editors, while the embedded editors take XEmbed focus
// messages and the keyboard focus moves through windows that are destroyed a moment later. Whatever
// the module's own X connection runs into must stay in the module: the host lives, and the editors
// keep working.
#include "host_editor/window/HostedInstance.h"
#include "host_editor/window/HostXConnection.h"

using namespace kesta::test;

namespace
{
TEST_F (HostedEditors, AHostThatEndsOnXErrorsLivesWhileWindowsGoUnderTheEditors)
{
    constexpr int rounds = 6;

    for (const int count : { 1, 2, 3 })
    {
        SCOPED_TRACE (juce::String (count) + " editors");
        // Installed before the plug-ins come, as a host's toolkit is.
        const FatalXErrorHandler hostsHandler;
        ASSERT_NO_FATAL_FAILURE (open (count));
        const HostXConnection host;
        ASSERT_TRUE (host.isOpen());

        for (int round = 0; round < rounds; ++round)
        {
            std::vector<XWindowId> editorWindows;
            for (auto& instance : instances)
            {
                const auto spot = instance->onScreen (backgroundSpot);
                editorWindows.push_back (host.windowAt (spot.x, spot.y));
            }

            // Each editor in turn, its window hidden and shown again or the editor closed and opened
            // again, taking turns.
            const FocusChurn churn (editorWindows);
            for (size_t i = 0; i < instances.size(); ++i)
            {
                auto& instance = *instances[i];
                if ((round + (int) i) % 2 == 0)
                {
                    instance.hostWindow().setVisible (false);
                    pumpMessages (50);
                    instance.hostWindow().setVisible (true);
                }
                else
                {
                    instance.closeEditor();
                    pumpMessages (50);
                    instance.openEditor();
                }
                pumpMessages (100);
            }
            ASSERT_TRUE (waitUntil ([&] { return churn.rounds() > 20; })) << "the focus did not move";
        }

        for (auto& instance : instances)
        {
            ASSERT_TRUE (waitUntil ([&] { return instance->hasPainted(); }, 30000)) << instance->name << " never showed again";
            expectWorking (*instance);
        }
        // What the module installed is gone with its last instance, before it may be unloaded.
        instances.clear();
        EXPECT_TRUE (hostsHandler.isTheProcessHandler()) << "the module left its X error handler behind";
    }
}
} // namespace
