// A list box that tracks the row under the mouse for its model to highlight.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace SarnDialog
{
class HoverListBox : public juce::ListBox
{
public:
    HoverListBox (const juce::String& listName, juce::ListBoxModel* listModel);
    ~HoverListBox() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void resized() override;

    int hoverRow = -1;

private:
    void listenToRows();
    void updateHoverRow (const juce::MouseEvent& e);
    juce::Component* getRowHolder() const;

    bool hoverListenerAdded = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HoverListBox)
};
} // namespace SarnDialog
