// Releases a held mouse button through the framework's own event path, so that the pressed component
// hears its mouse-up and the module's mouse record drops the button.
#include "ui/rescale/HeldMouseRelease.h"

namespace sarnRescale
{
namespace
{
// Message thread only.
bool aReleaseFoundNoWindow = false;

bool isInside (juce::Component& editor, const juce::Component* component)
{
    return component != nullptr && (component == &editor || editor.isParentOf (component));
}

// At a point outside every window, so that only the component that took the press hears of it.
void releaseThrough (juce::ComponentPeer& window, const juce::MouseInputSource& source)
{
    window.handleMouseEvent (source.getType(), window.globalToLocal (juce::MouseInputSource::offscreenMousePos),
                             juce::ModifierKeys::currentModifiers.withoutMouseButtons(), source.getCurrentPressure(),
                             source.getCurrentOrientation(), juce::Time::currentTimeMillis(), {}, source.getIndex());
}

// The button state for the next event comes from the platform layer's record of it, which saw no
// release either.
void forgetHeldButtons()
{
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons();
}
} // namespace

void releaseMouseHeldIn (juce::Component& editor)
{
    for (const auto& source : juce::Desktop::getInstance().getMouseSources())
    {
        auto* pressed = source.getComponentUnderMouse();
        if (! source.isDragging() || ! isInside (editor, pressed))
            continue;

        // The editor's own window, or, where the plug-in client has taken it already (the Windows one
        // does so before it deletes the editor), any other window of the module.
        auto* window = editor.getPeer();
        if (window == nullptr && juce::ComponentPeer::getNumPeers() > 0)
            window = juce::ComponentPeer::getPeer (0);

        if (window != nullptr)
        {
            releaseThrough (*window, source);
        }
        else
        {
            const auto now = juce::Time::getCurrentTime();
            pressed->mouseUp (juce::MouseEvent (source, pressed->getLocalPoint (nullptr, source.getScreenPosition()),
                                                source.getCurrentModifiers(), source.getCurrentPressure(),
                                                source.getCurrentOrientation(), source.getCurrentRotation(),
                                                source.getCurrentTilt (true), source.getCurrentTilt (false), pressed,
                                                pressed, now, pressed->getLocalPoint (nullptr, source.getLastMouseDownPosition()),
                                                source.getLastMouseDownTime(), source.getNumberOfMultipleClicks(),
                                                source.isLongPressOrDrag()));
            aReleaseFoundNoWindow = true;
        }
        forgetHeldButtons();
    }
}

void passOnPendingMouseRelease (juce::Component& editor)
{
    auto* window = editor.getPeer();
    if (! aReleaseFoundNoWindow || window == nullptr)
        return;

    aReleaseFoundNoWindow = false;
    for (const auto& source : juce::Desktop::getInstance().getMouseSources())
        if (source.isDragging() && source.getComponentUnderMouse() == nullptr)
            releaseThrough (*window, source);
}
} // namespace sarnRescale
