// The module's editor in a window of the check host, for screenshots and for clicks on its controls.
#include "EditorSession.h"

#include "HostedModule.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace kesta::crosscheck
{
int runEditorSession (juce::AudioPluginInstance& plugin, const juce::File& readyFile, const juce::File& releaseFile)
{
    if (! plugin.hasEditor())
        return reportFailure ("the module has no editor");
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());
    if (editor == nullptr)
        return reportFailure ("the module made no editor");

    // The window draws its own title bar: under the window manager's frame the editor landed either at
    // the position asked for or below the frame's title bar, varying from run to run, and once the
    // position it reported was not where it showed, so a screenshot caught the title bar.
    juce::DocumentWindow window ("KESTA", juce::Colours::black, 0, true);
    window.setUsingNativeTitleBar (false);
    window.setContentNonOwned (editor.get(), true);
    window.setTopLeftPosition (64, 64);
    window.setVisible (true);

    // Nothing here asks the window to redraw, as no DAW does: the screenshots show what the editor
    // painted by itself.
    const auto deadline = juce::Time::getMillisecondCounter() + 60000;
    juce::uint32 showingSince = 0;
    bool reported = false;
    while (juce::Time::getMillisecondCounter() < deadline && ! (reported && releaseFile.exists()))
    {
        settle (50);
        if (reported || ! editor->isShowing())
            continue;
        const auto now = juce::Time::getMillisecondCounter();
        if (showingSince == 0)
            showingSince = now;
        else if (now - showingSince > 1500)
        {
            const auto bounds = editor->getScreenBounds();
            readyFile.replaceWithText (juce::String (bounds.getX()) + " " + juce::String (bounds.getY()) + " "
                                       + juce::String (bounds.getWidth()) + " " + juce::String (bounds.getHeight()) + "\n");
            std::cout << "editor showing at " << bounds.toString() << std::endl;
            reported = true;
        }
    }

    window.clearContentComponent();
    editor.reset();
    settle (50);
    if (! reported)
        return reportFailure ("the editor never showed");
    return releaseFile.exists() ? 0 : reportFailure ("nobody released the editor within a minute");
}

int showEditor (const juce::File& bundle, const juce::File& readyFile, const juce::File& releaseFile)
{
    auto plugin = loadModule (bundle);
    if (plugin == nullptr)
        return 1;
    prepareStereo (*plugin);
    const auto result = runEditorSession (*plugin, readyFile, releaseFile);
    plugin->releaseResources();
    return result;
}
} // namespace kesta::crosscheck
