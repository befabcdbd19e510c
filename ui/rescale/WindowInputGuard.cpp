// The editor windows of this module, and what keeps the mouse of each to itself.
#include "ui/rescale/WindowInputGuard.h"

#include "platform/Platform.h"

#include <algorithm>
#include <vector>

namespace sarnRescale
{
// One for all the editors of this module, as the framework's desktop, mouse and modal state are.
class WindowInputGuard::Registry : private juce::MouseListener
{
public:
    ~Registry() override
    {
        if (followingPointer)
            juce::Desktop::getInstance().removeGlobalMouseListener (this);
    }

    void add (juce::Component& editorWindow)
    {
        windows.emplace_back (&editorWindow);
        followPointerWhileSeveral();
    }

    void remove (juce::Component& editorWindow)
    {
        const auto entry = std::find (windows.begin(), windows.end(), &editorWindow);
        if (entry != windows.end())
            windows.erase (entry);
        followPointerWhileSeveral();
    }

    // Ends the modal state of the call-outs and menus in the other editor windows, as a click outside them does.
    void releaseModalsOutside (juce::Component& frontWindow)
    {
        auto& manager = *juce::ModalComponentManager::getInstance();
        std::vector<juce::Component::SafePointer<juce::Component>> others;
        for (int i = 0; i < manager.getNumModalComponents(); ++i)
            if (auto* modal = manager.getModalComponent (i))
                if (auto* top = modal->getTopLevelComponent(); top != &frontWindow && isEditorWindow (top))
                    others.emplace_back (modal);

        for (auto& modal : others)
        {
            if (modal != nullptr)
                modal->inputAttemptWhenModal();
            // A call-out hit at its own anchor goes only a moment later: its modal state must end now,
            // before the framework looks for a modal component to bring back to the front.
            if (modal != nullptr && modal->isCurrentlyModal (false))
                modal->exitModalState (0);
        }
    }

private:
    // A single editor needs no help, nor the framework's pointer polling that a global listener brings.
    void followPointerWhileSeveral()
    {
        const auto several = windows.size() > 1;
        if (several == followingPointer)
            return;
        followingPointer = several;
        if (several)
            juce::Desktop::getInstance().addGlobalMouseListener (this);
        else
            juce::Desktop::getInstance().removeGlobalMouseListener (this);
    }

    bool isEditorWindow (const juce::Component* component) const
    {
        return std::find (windows.begin(), windows.end(), component) != windows.end();
    }

    // Every event the framework hands out, to whichever window it chose: the first ones it sends to
    // another window than the one under the pointer tell that its order is wrong.
    void mouseEnter (const juce::MouseEvent& event) override { bringPointerWindowForward (event.source); }
    void mouseMove (const juce::MouseEvent& event) override { bringPointerWindowForward (event.source); }
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails&) override
    {
        bringPointerWindowForward (event.source);
    }

    void bringPointerWindowForward (juce::MouseInputSource source)
    {
        std::vector<juce::Component*> showing;
        std::vector<void*> handles;
        for (const auto& registered : windows)
            if (auto* peer = registered != nullptr && registered->isShowing() ? registered->getPeer() : nullptr)
            {
                showing.push_back (registered.getComponent());
                handles.push_back (peer->getNativeHandle());
            }
        if (showing.size() < 2)
            return;

        const auto under =
            std::find (handles.begin(), handles.end(), kesta::platform::findWindowUnderPointer (handles));
        if (under == handles.end())
            return;
        auto* pointerWindow = showing[(size_t) std::distance (handles.begin(), under)];
        if (frontmostOf (showing) == pointerWindow)
            return;

        // Only the framework's order changes, as when the window is clicked; the host keeps its stacking.
        pointerWindow->getPeer()->handleBroughtToFront();
        // The event that told went to the other window; the next one finds the right component.
        source.triggerFakeMove();
    }

    static juce::Component* frontmostOf (const std::vector<juce::Component*>& candidates)
    {
        // The desktop lists its windows from back to front.
        auto& desktop = juce::Desktop::getInstance();
        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (std::find (candidates.begin(), candidates.end(), desktop.getComponent (i)) != candidates.end())
                return desktop.getComponent (i);
        return nullptr;
    }

    std::vector<juce::Component::SafePointer<juce::Component>> windows;
    bool followingPointer = false;
};

WindowInputGuard::WindowInputGuard (juce::Component& editorToGuard) : editor (editorToGuard) {}

WindowInputGuard::~WindowInputGuard() { watch (nullptr); }

void WindowInputGuard::editorHierarchyChanged() { watch (editor.getTopLevelComponent()); }

void WindowInputGuard::watch (juce::Component* newWindow)
{
    if (newWindow == window.getComponent())
        return;

    if (auto* old = window.getComponent())
    {
        old->removeComponentListener (this);
        registry->remove (*old);
    }
    window = newWindow;
    if (newWindow != nullptr)
    {
        newWindow->addComponentListener (this);
        registry->add (*newWindow);
    }
}

// The framework tells a window's listeners that it came forward before it brings a modal component of
// another window back in front of it.
void WindowInputGuard::componentBroughtToFront (juce::Component& component)
{
    registry->releaseModalsOutside (component);
}

void WindowInputGuard::componentBeingDeleted (juce::Component& component)
{
    if (&component == window.getComponent())
        watch (nullptr);
}
} // namespace sarnRescale
