// A text field that keeps the keyboard focus it was given when its window loses the focus and gets it
// back: embedded in a host's window, every click can send the window's focus through the host's own.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace SarnUI
{
class FocusReclaimingTextEditor : public juce::TextEditor, private juce::FocusChangeListener
{
public:
    FocusReclaimingTextEditor() = default;
    ~FocusReclaimingTextEditor() override;

    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;

private:
    void globalFocusChanged (juce::Component* focusedComponent) override;

    // Set while the framework has told this field that it has the focus and not yet that it lost it.
    bool toldFocused = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FocusReclaimingTextEditor)
};
} // namespace SarnUI
