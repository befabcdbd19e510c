// Keeps the mouse of each editor window to that window when several editors of this module are open in
// one host process, where they share the framework's desktop, mouse and modal state.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace sarnRescale
{
// Two framework behaviours meet here. On Linux the framework works out every embedded window's screen
// position from one parent position, that of the window the pointer last entered, so to it all editors
// lie on top of each other, and it gives each mouse event to the one it last brought to the front. And
// while a call-out in one editor is modal, it brings that editor back to the front whenever another
// window comes forward, so a click in another editor lands in the call-out. The guard brings the editor
// window that really holds the pointer forward, and ends the modal state of call-outs in the other
// editor windows when one comes forward, as a click outside them would.
class WindowInputGuard : private juce::ComponentListener
{
public:
    explicit WindowInputGuard (juce::Component& editorToGuard);
    ~WindowInputGuard() override;

    // Follows the editor into the window it is in now; its owner calls this when the editor's parents change.
    void editorHierarchyChanged();

private:
    class Registry;

    void componentBroughtToFront (juce::Component& component) override;
    void componentBeingDeleted (juce::Component& component) override;
    void watch (juce::Component* newWindow);

    juce::Component& editor;
    juce::Component::SafePointer<juce::Component> window;
    juce::SharedResourcePointer<Registry> registry;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WindowInputGuard)
};
} // namespace sarnRescale
