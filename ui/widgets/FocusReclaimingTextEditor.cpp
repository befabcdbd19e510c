// The text field that takes back a focus the framework handed elsewhere without telling it.
#include "ui/widgets/FocusReclaimingTextEditor.h"

namespace SarnUI
{
FocusReclaimingTextEditor::~FocusReclaimingTextEditor()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void FocusReclaimingTextEditor::focusGained (FocusChangeType cause)
{
    toldFocused = true;
    juce::Desktop::getInstance().addFocusChangeListener (this);
    juce::TextEditor::focusGained (cause);
}

void FocusReclaimingTextEditor::focusLost (FocusChangeType cause)
{
    toldFocused = false;
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    juce::TextEditor::focusLost (cause);
}

void FocusReclaimingTextEditor::globalFocusChanged (juce::Component* focusedComponent)
{
    // When a window gets the keyboard focus back, JUCE 7.0.5 hands it to whatever held it when the
    // window last lost it, without telling the component that took it since. Under a window manager
    // a host's window takes the focus at each click into an embedded editor, and the editor takes it
    // back while handling the click: a field that click opened loses the focus that way at once.
    // Only that silent hand-over is undone, and only while the window still has the focus; a focus
    // moved anywhere else tells this field first.
    if (! toldFocused || focusedComponent == nullptr || focusedComponent == this || ! isShowing())
        return;

    auto* window = getTopLevelComponent();
    auto* peer = getPeer();
    if ((window == focusedComponent || window->isParentOf (focusedComponent)) && peer != nullptr && peer->isFocused())
        grabKeyboardFocus();
}
} // namespace SarnUI
